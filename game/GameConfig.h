#pragma once
// Local client configuration: a server list, a card and group table and a delay file, read from
// the packaged data folder when the component wakes.
//
//   "/netconfig.txt"   name,host,port;name,host,port;...      (line breaks ignored)
//   "/card.txt"        x,y,z;x,y,z;...|group;group;...
//   "/delayconfig.txt" read, not used
//
// A bad entry logs one error that names the file and is skipped; the entries around it are kept.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/Routine.h"

namespace game {

struct ServerData {
    std::string name;
    std::string ip;
    int port = 0;
};

struct CardEntry {
    int x = 0, y = 0, z = 0;
    bool operator==(const CardEntry&) const = default;
};

class GameConfig : public MonoSingleton<GameConfig> {
    GLYPH_OBJECT(GameConfig, MonoSingleton<GameConfig>)
public:
    using Handler = std::function<void(const std::string&)>;

    std::string ip;
    int port = 0;
    std::vector<CardEntry> cardList;
    std::vector<int> groupList;
    std::vector<ServerData> serverList;
    int delayTime = 1;
    int reconnected = 6;
    std::string deviceUniqueIdentifier;

    // Reads the text at a path (through the engine web request when it holds "://") and hands it
    // to the handler; a failed request logs one line and skips the handler.
    engine::Routine _loadLocalClientConfig(std::string kConfigPath, Handler func);
    // The parsers append to their lists; file names the source in error lines.
    void _parseFile(const std::string& kConfig, std::string_view file = "netconfig.txt");
    void _parseCardFile(const std::string& kConfig, std::string_view file = "card.txt");
    void _parseDelayFile(const std::string& kConfig);

protected:
    void Init() override;
};

}  // namespace game
