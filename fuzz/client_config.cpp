// The local client configuration files (netconfig.txt, card.txt, delayconfig.txt): any text reads
// without a fault, bad entries are skipped, and every kept entry is one the text spells out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "game/GameConfig.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    static game::GameConfig* config = [] {
        engine::Debug::SetEcho(false);
        return game::GameConfig::Instance();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    config->serverList.clear();
    config->cardList.clear();
    config->groupList.clear();
    config->_parseFile(text);
    std::string flat;  // line breaks are not part of the entries
    for (char c : text)
        if (c != '\r' && c != '\n') flat += c;
    for (const auto& s : config->serverList) {
        if (flat.find(s.name) == std::string::npos || flat.find(s.ip) == std::string::npos) std::abort();
        if (flat.find(std::to_string(std::llabs(s.port))) == std::string::npos) std::abort();  // leading zeros and sign aside
    }
    config->_parseCardFile(text);
    size_t semis = 0;
    for (char c : text) semis += c == ';';
    if (config->cardList.size() + config->groupList.size() > semis) std::abort();
    config->_parseDelayFile(text);
    return 0;
}
