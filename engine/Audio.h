#pragma once
// The audio toolkit stand-in: sounds are started by their id. Headless: nothing is heard; each
// request is kept in order (what was played, readable by tests and tools) and logged.
#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    // Starts the sound with that id; an empty id is refused (false).
    static bool Play(const std::string& audioId);
    // The ids played since the last clear, in order.
    static std::vector<std::string> played();
    static void ClearPlayed();
};

}  // namespace engine
