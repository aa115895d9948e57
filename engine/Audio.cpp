/*
 * Keeps one process-wide list of requested sound ids behind a mutex: playing refuses an empty id,
 * appends under the lock and logs after releasing it, and reading returns a copy that later plays
 * leave alone.
 */
#include "engine/Audio.h"

#include <mutex>

#include "engine/Log.h"

namespace engine {

namespace {
struct Played {
    std::mutex mu;
    std::vector<std::string> ids;
};
Played& P() {
    static Played p;
    return p;
}
}  // namespace

bool Audio::Play(const std::string& id) {
    if (id.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(P().mu);
        P().ids.push_back(id);
    }
    Debug::Log("[Audio] play " + id);
    return true;
}

std::vector<std::string> Audio::played() {
    std::lock_guard<std::mutex> lock(P().mu);
    return P().ids;
}

void Audio::ClearPlayed() {
    std::lock_guard<std::mutex> lock(P().mu);
    P().ids.clear();
}

}  // namespace engine
