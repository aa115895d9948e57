// The preference store's file (playerprefs.json) from outside: reading any file never throws into
// the caller, reading alone never rewrites it, and a save after one change keeps every value that
// could be read and every entry that could not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "support/FuzzEngine.h"

namespace engine {
void ResetPlatformState();  // what a fresh world does to the store: forget what was read
}

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Seen {
    bool has;
    int i;
    float f;
    std::string s;
    bool operator==(const Seen& o) const {
        return has == o.has && i == o.i && s == o.s && (f == o.f || (std::isnan(f) && std::isnan(o.f)));
    }
};

Seen Read(const std::string& key) {
    using engine::PlayerPrefs;
    return {PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, -7), PlayerPrefs::GetFloat(key, -7.5f),
            PlayerPrefs::GetString(key, "none")};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    FuzzQuiet();
    using engine::PlayerPrefs;
    const std::filesystem::path file = PlayerPrefs::FilePath();
    std::error_code ec;
    std::filesystem::remove(file.string() + ".bad", ec);
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    engine::ResetPlatformState();

    std::vector<std::string> keys = {"", "quality", "Localization.CurrentLanguage"};
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object())
        for (auto& [k, v] : j.items())
            if (keys.size() < 40) keys.push_back(k);
    std::vector<Seen> before;
    for (const auto& k : keys) before.push_back(Read(k));
    PlayerPrefs::Save();
    if (std::filesystem::exists(file) && Slurp(file) != text) std::abort();  // nothing changed, nothing written

    PlayerPrefs::SetInt("fuzz.count", 7);
    PlayerPrefs::Save();
    engine::ResetPlatformState();
    if (PlayerPrefs::GetInt("fuzz.count") != 7) std::abort();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != "fuzz.count" && !(Read(keys[i]) == before[i])) std::abort();
    // Entries that could not be read are still in the file as they were.
    auto after = nlohmann::json::parse(Slurp(file), nullptr, false);
    if (after.is_discarded() || !after.is_object()) std::abort();
    if (j.is_object())
        for (auto& [k, v] : j.items())
            if (k != "fuzz.count" && !PlayerPrefs::HasKey(k) && (!after.contains(k) || after[k] != v)) std::abort();
    return 0;
}
