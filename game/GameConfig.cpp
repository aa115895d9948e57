/*
 * Loads three text files and turns their entries into the server, card and group lists. Init
 * starts one coroutine per file; each gets the text, from disk or by web request, and gives it to
 * its own parser. The parsers share no list, so the order in which the loads finish does not
 * matter. A malformed number costs only its own entry.
 */
#include "game/GameConfig.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/WebRequest.h"

namespace game {

namespace {

// Keeps empty pieces, so n separators give n + 1 pieces and the result has at least one: "a;b;"
// gives "a", "b" and "". The parsers below count on both.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find(sep, start);
        if (end == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
}

std::string WithoutLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A decimal 32-bit integer with optional sign and surrounding white space.
bool ParseInt(std::string_view s, int& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    bool neg = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after every digit, so v cannot overflow however long the text is. The limit is
        // one above INT_MAX because the sign comes later: 2147483648 must pass here to become
        // INT_MIN, and without a minus the range check below refuses it.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

void EntryError(std::string_view file, std::string_view what, std::size_t index, std::string_view entry) {
    engine::Debug::LogError("GameConfig: bad " + std::string(what) + " " + std::to_string(index) + " \"" + std::string(entry) +
                            "\" in " + std::string(file) + ", skipped");
}

// Removes a UTF-8 byte order mark, which would otherwise stick to the first field and, in the card
// file, make its first number unreadable.
std::string StripBom(std::string s) {
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
}

std::string ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not find file \"" + path + "\"");
    std::ostringstream ss;
    ss << in.rdbuf();
    return StripBom(ss.str());
}

}  // namespace

void GameConfig::Init() {
    deviceUniqueIdentifier = engine::SystemInfo::deviceUniqueIdentifier();
    const std::string& dir = engine::Application::streamingAssetsPath();
    std::string net = dir + "/netconfig.txt", card = dir + "/card.txt", delay = dir + "/delayconfig.txt";
    StartCoroutine(_loadLocalClientConfig(net, [this, net](const std::string& t) { _parseFile(t, net); }));
    StartCoroutine(_loadLocalClientConfig(card, [this, card](const std::string& t) { _parseCardFile(t, card); }));
    StartCoroutine(_loadLocalClientConfig(delay, [this](const std::string& t) { _parseDelayFile(t); }));
}

// Path and handler are taken by value, so the coroutine owns them; references to the caller's
// locals would dangle after the first suspension.
engine::Routine GameConfig::_loadLocalClientConfig(std::string kConfigPath, Handler func) {
    if (kConfigPath.find("://") != std::string::npos) {
        std::shared_ptr<engine::WebRequest> req = engine::WebRequest::Get(kConfigPath);
        req->Send();
        engine::WaitUntil done{[req] { return req->isDone(); }};
        co_await std::move(done);
        if (!req->error().empty()) {
            engine::Debug::Log("[Load 'netconfig.txt' error,error message:" + req->error());
            co_return;
        }
        std::string text = StripBom(req->text());
        req.reset();
        if (func) func(text);
        co_return;
    }
    std::string text = ReadAllText(kConfigPath);
    if (func) func(text);
}

void GameConfig::_parseFile(const std::string& kConfig, std::string_view file) {
    std::vector<std::string> entries = Split(WithoutLineBreaks(kConfig), ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string> f = Split(entries[i], ',');
        // Also drops the empty piece after a closing semicolon, without a message. Fields beyond
        // the third are ignored.
        if (f.size() < 3) continue;
        int port = 0;
        if (!ParseInt(f[2], port)) {
            EntryError(file, "server entry", i, entries[i]);
            continue;
        }
        serverList.push_back({std::move(f[0]), std::move(f[1]), port});
    }
}

void GameConfig::_parseCardFile(const std::string& kConfig, std::string_view file) {
    if (kConfig.empty()) return;
    std::vector<std::string> parts = Split(kConfig, '|');
    std::vector<std::string> cards = Split(WithoutLineBreaks(parts[0]), ';');
    // The last piece is not read, so every entry must end in a semicolon: "1,2,3;4,5,6;" splits
    // into three pieces, of which the first two are cards.
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
        std::vector<std::string> f = Split(cards[i], ',');
        if (f.size() != 3) {
            engine::Debug::LogError("第" + std::to_string(i) + "行配置错误: " + std::string(file));
            continue;
        }
        CardEntry c;
        if (!ParseInt(f[0], c.x) || !ParseInt(f[1], c.y) || !ParseInt(f[2], c.z)) {
            EntryError(file, "card entry", i, cards[i]);
            continue;
        }
        cardList.push_back(c);
    }
    // The cards read so far stay in cardList; only the groups are absent.
    if (parts.size() < 2) {
        engine::Debug::LogError("GameConfig: no group part (after \"|\") in " + std::string(file));
        return;
    }
    std::vector<std::string> groups = Split(parts[1], ';');
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        int g = 0;
        // Line breaks were not removed from this part, but ParseInt trims white space around each
        // number, so groups may stand on separate lines.
        if (!ParseInt(groups[i], g)) {
            EntryError(file, "group entry", i, groups[i]);
            continue;
        }
        groupList.push_back(g);
    }
}

void GameConfig::_parseDelayFile(const std::string&) {}


}  // namespace game
