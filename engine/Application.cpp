// Application.h: screen, device information and the preference store (time and the application
// paths live with the frame loop, Engine.cpp).
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/detail/World.h"

namespace engine {

namespace {

// The defaults double as the state that ResetPlatformState restores. SetSize and SetResolution
// both write the two size pairs together, so they stay equal.
struct ScreenState {
    int width = 1080, height = 1920;
    int resW = 1080, resH = 1920;
    float dpi = 420;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};
ScreenState g_screen;

// A missing or unreadable file gives an empty string, which callers take as the sign to use their
// fallback.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The process's locale name ("en_US.UTF-8"), empty when none is set.
std::string LocaleName() {
    const char* lang = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as unset, so LANG decides then.
    if (!lang || !*lang) lang = std::getenv("LANG");
    return lang ? lang : "";
}

// Collects what the Linux system files offer. A source that cannot be read raises no error: its
// field keeps its default or gets a fallback text.
DeviceInfo ReadDevice() {
    DeviceInfo d;
    {
        std::ifstream in("/proc/meminfo");
        std::string key;
        long long kb = 0;
        std::string unit;
        // Reads key, number and unit as triples, and stops at MemTotal, which stands at the top of
        // the file. "MemTotal: 16384000 kB" gives 16000 megabytes.
        while (in >> key >> kb >> unit) {
            if (key == "MemTotal:") { d.systemMemorySize = static_cast<int>(kb / 1024); break; }
        }
    }
    {
        std::ifstream in("/proc/cpuinfo");
        std::string line;
        double best = 0;
        while (std::getline(in, line)) {
            // The match must be at the start of the line. Each core has its own line, and the
            // fastest one wins.
            if (line.rfind("cpu MHz", 0) == 0) {
                auto colon = line.find(':');
                if (colon != std::string::npos) best = std::max(best, std::atof(line.c_str() + colon + 1));
            }
        }
        // This file holds kilohertz, so 3600000 becomes 3600 MHz. Taking the larger value matters
        // because the speeds in cpuinfo can be those of cores that are clocked down at the moment.
        std::string maxFreq = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        if (!maxFreq.empty()) best = std::max(best, std::atof(maxFreq.c_str()) / 1000.0);
        d.processorFrequency = static_cast<int>(best);
    }
    // The standard library may return 0 here when the count is unknown.
    d.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    d.graphicsDeviceVendor = "glyphhost";
    d.graphicsDeviceName = "glyphhost headless renderer";
    d.graphicsMemorySize = 0;
    std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    d.deviceModel = model.empty() ? "Linux PC" : model;
    d.deviceUniqueIdentifier = ReadFirstLine("/etc/machine-id");
    struct utsname u {};
    if (uname(&u) == 0) d.operatingSystem = std::string(u.sysname) + " " + u.release;
    std::string l = LocaleName();
    auto us = l.find('_');
    // "en_US.UTF-8" has its underscore at 2, so the two letters from 3 on give "US". A locale
    // without a territory, such as "C", falls back to "US" as well.
    d.region = us != std::string::npos && l.size() >= us + 3 ? l.substr(us + 1, 2) : "US";
    return d;
}

// Guards the cached device record, its flag and the language below.
std::mutex g_devMutex;
bool g_devRead = false;
DeviceInfo g_device;
std::string g_language;

std::string LanguageFromLocale() {
    std::string l = LocaleName();
    // Cuts at the first separator: "pt_BR.UTF-8" gives "pt". Without a separator the whole name is
    // the code.
    std::string code = l.substr(0, l.find_first_of("_.@"));
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"},
        {"ja", "Japanese"}, {"ko", "Korean"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"nl", "Dutch"},
        {"pl", "Polish"}, {"tr", "Turkish"}, {"sv", "Swedish"}, {"ar", "Arabic"}, {"th", "Thai"},
        {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"uk", "Ukrainian"}, {"cs", "Czech"}, {"da", "Danish"},
        {"fi", "Finnish"}, {"el", "Greek"}, {"he", "Hebrew"}, {"hu", "Hungarian"}, {"no", "Norwegian"},
        {"nb", "Norwegian"}, {"ro", "Romanian"}};
    // Chinese is the one language here whose name depends on more than the code: "zh_TW" gives
    // ChineseTraditional, "zh_CN" ChineseSimplified.
    if (code == "zh") {
        return (l.find("TW") != std::string::npos || l.find("HK") != std::string::npos) ? "ChineseTraditional"
                                                                                        : "ChineseSimplified";
    }
    // An unset or neutral locale means English, while a real code outside the table gives
    // "Unknown".
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

// ---- preference store
// playerprefs.json: {"key": {"t": "i" | "f" | "s", "v": value}, ...}. Entries that cannot be read
// (wrong form, a number out of range) are kept as they were and written back unchanged; a file
// that is not readable at all is moved aside to playerprefs.json.bad. The file is written only
// when something changed.
using PrefValue = std::variant<int, float, std::string>;
// Guards all the preference state below. Functions ending in Locked expect the caller to hold it;
// the mutex is not recursive, so calling a public PlayerPrefs accessor from inside them would
// deadlock.
std::mutex g_prefMutex;
std::map<std::string, PrefValue> g_prefs;
// Raw JSON of the entries that could not be read. A key is in this map or in g_prefs, not in both:
// loading picks one, and SetPref erases it here.
std::map<std::string, nlohmann::json> g_prefsUnread;
bool g_prefsLoaded = false;
bool g_prefsDirty = false;
std::string g_prefsLoadedFrom;

// Why an entry cannot be read, or empty with out set.
std::string ReadPrefEntry(const nlohmann::json& e, PrefValue& out) {
    if (!e.is_object()) return "not an object";
    auto t = e.find("t");
    auto v = e.find("v");
    if (t == e.end() || !t->is_string()) return "no type";
    if (v == e.end()) return "no value";
    const std::string type = t->get<std::string>();
    if (type == "i") {
        if (!v->is_number_integer()) return "not a whole number";
        // The parser keeps non-negative numbers as unsigned, and these must be compared as such:
        // 18446744073709551615 read as int64_t would become -1 and pass the range test. 3000000000
        // is refused too, as it exceeds int.
        if (v->is_number_unsigned() ? v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                    : (v->get<int64_t>() < std::numeric_limits<int>::min() ||
                                       v->get<int64_t>() > std::numeric_limits<int>::max()))
            return "out of the range of a whole number";
        out = static_cast<int>(v->get<int64_t>());
    } else if (type == "f") {
        if (!v->is_number()) return "not a number";
        double d = v->get<double>();
        // The range is tested while the value is still a double, because converting one that float
        // cannot hold, such as 1e39, is undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "out of the range of a number";
        out = static_cast<float>(d);
    } else if (type == "s") {
        if (!v->is_string()) return "not text";
        out = v->get<std::string>();
    } else {
        return "unknown type";
    }
    return {};
}

// Overwrites an earlier .bad file, so only the latest damaged text is kept.
void KeepDamagedPrefs(const std::string& path, const std::string& text) {
    std::ofstream out(path + ".bad", std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first brings out write errors that would otherwise stay hidden in the buffer until
    // the stream closes.
    out.flush();
    if (!out) Debug::LogError("PlayerPrefs: could not keep a copy of the damaged " + path + " as " + path + ".bad");
}

void LoadPrefsLocked() {
    std::string path = PlayerPrefs::FilePath();
    // Loading happens once per path; when the data folder changes, the next access reads the file
    // of the new one.
    if (g_prefsLoaded && g_prefsLoadedFrom == path) return;
    // Marked as loaded before reading, so a missing or damaged file is not tried again on each
    // access.
    g_prefsLoaded = true;
    g_prefsLoadedFrom = path;
    g_prefs.clear();
    g_prefsUnread.clear();
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // With exceptions turned off, a syntax error comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::error_code ec;
        std::filesystem::rename(path, path + ".bad", ec);
        // When the file cannot be moved, the text already in memory is written out as the copy
        // instead.
        if (ec) KeepDamagedPrefs(path, text);
        Debug::LogError("PlayerPrefs: " + path + " is damaged (not a JSON object); it is kept as " + path +
                        ".bad and the preferences start empty");
        return;
    }
    std::string unread;
    for (auto& [k, v] : j.items()) {
        PrefValue value;
        std::string why = ReadPrefEntry(v, value);
        if (why.empty()) {
            g_prefs[k] = std::move(value);
        } else {
            g_prefsUnread[k] = v;
            // The size limit bounds only the log line; entries past it are still kept in
            // g_prefsUnread.
            if (unread.size() < 512) unread += (unread.empty() ? "'" : ", '") + k + "' (" + why + ")";
        }
    }
    if (!unread.empty()) {
        // The file itself stays in place here, and the copy preserves its exact text before a
        // later save rewrites it. Loading does not set the dirty flag, so reading alone never
        // causes a write.
        KeepDamagedPrefs(path, text);
        Debug::LogError("PlayerPrefs: entries of " + path + " that cannot be read are kept as they are: " + unread +
                        "; a copy of the file is kept as " + path + ".bad");
    }
}

void SavePrefsLocked() {
    std::string path = PlayerPrefs::FilePath();
    // Without a data folder the store lives in memory only, and clearing the flag ends the pending
    // save.
    if (path.empty()) { g_prefsDirty = false; return; }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : g_prefsUnread) j[k] = v;
    for (auto& [k, v] : g_prefs) {
        // Each value is stored with its type letter, so an int 5 becomes {"t": "i", "v": 5} and
        // loads as an int again.
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"t", "f"}, {"v", *f}};
        else j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the old file in one step. The process id keeps two running processes from writing
    // the same temporary file.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(1);
        out.flush();
        if (!out) {
            Debug::LogError("PlayerPrefs: could not write " + tmp);
            std::filesystem::remove(tmp, ec);
            // The dirty flag stays set on this path and after a failed rename, so the next save
            // tries again.
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: could not replace " + path + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return;
    }
    g_prefsDirty = false;
}

template <class T>
T GetPref(const std::string& key, T def) {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    LoadPrefsLocked();
    auto it = g_prefs.find(key);
    if (it == g_prefs.end()) return def;
    // No conversion between types takes place: a key stored with SetFloat and read with GetInt
    // gives the default.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

template <class T>
void SetPref(const std::string& key, T v) {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    LoadPrefsLocked();
    // A new value takes the place of an unreadable entry, which would otherwise be written back
    // under the same key.
    g_prefsUnread.erase(key);
    g_prefs[key] = std::move(v);
    g_prefsDirty = true;
}

}  // namespace

// Drops preference changes that were not saved; the next access loads the file again. Device
// information and language are left as they are.
void ResetPlatformState() {
    {
        std::lock_guard<std::mutex> lock(g_prefMutex);
        g_prefs.clear();
        g_prefsUnread.clear();
        g_prefsLoaded = false;
        g_prefsDirty = false;
    }
    g_screen = ScreenState{};
}

void SavePrefsIfDirty() {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    if (g_prefsDirty) SavePrefsLocked();
}

std::string Application::systemLanguage() {
    std::lock_guard<std::mutex> lock(g_devMutex);
    // An empty string means not determined yet, so SetSystemLanguage with an empty text makes the
    // next call derive the language from the locale again.
    if (g_language.empty()) g_language = LanguageFromLocale();
    return g_language;
}
void Application::SetSystemLanguage(std::string lang) {
    std::lock_guard<std::mutex> lock(g_devMutex);
    g_language = std::move(lang);
}

int Screen::width() { return g_screen.width; }
int Screen::height() { return g_screen.height; }
float Screen::dpi() { return g_screen.dpi; }
void Screen::SetSize(int w, int h) {
    g_screen.width = w;
    g_screen.height = h;
    g_screen.resW = w;
    g_screen.resH = h;
}
// The unnamed third argument has no effect.
void Screen::SetResolution(int w, int h, bool) {
    g_screen.resW = w;
    g_screen.resH = h;
    g_screen.width = w;
    g_screen.height = h;
}
ScreenOrientation Screen::orientation() { return g_screen.orientation; }
void Screen::set_orientation(ScreenOrientation o) { g_screen.orientation = o; }
int Screen::resolutionWidth() { return g_screen.resW; }
int Screen::resolutionHeight() { return g_screen.resH; }

// The lock covers only the lookup. The reference points to the one global record, so a later
// Override shows through references handed out before.
const DeviceInfo& SystemInfo::info() {
    std::lock_guard<std::mutex> lock(g_devMutex);
    if (!g_devRead) {
        g_device = ReadDevice();
        g_devRead = true;
    }
    return g_device;
}

void SystemInfo::Override(const DeviceInfo& d) {
    std::lock_guard<std::mutex> lock(g_devMutex);
    g_device = d;
    // Marks the record as read, so the real device data never replaces the override.
    g_devRead = true;
}

long long SystemInfo::usedHeapBytes() {
    struct mallinfo2 mi = mallinfo2();
    // Large blocks that malloc maps separately are missing from uordblks, so hblkhd is added to
    // count them.
    return static_cast<long long>(mi.uordblks + mi.hblkhd);
}

int PlayerPrefs::GetInt(const std::string& key, int def) { return GetPref<int>(key, def); }
void PlayerPrefs::SetInt(const std::string& key, int v) { SetPref<int>(key, v); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return GetPref<float>(key, def); }
void PlayerPrefs::SetFloat(const std::string& key, float v) {
    // The file holds JSON numbers, which have no infinity or NaN.
    if (!std::isfinite(v)) {
        // Returning here leaves a value stored earlier under the key unchanged.
        Debug::LogError("PlayerPrefs.SetFloat: refused a value that is not a finite number for '" + key + "'");
        return;
    }
    SetPref<float>(key, v);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) { return GetPref<std::string>(key, def); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { SetPref<std::string>(key, v); }
bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    LoadPrefsLocked();
    // Unreadable entries do not count, which agrees with the getters returning the default for
    // them.
    return g_prefs.count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    LoadPrefsLocked();
    // The sum makes both erasures run; a logical or would skip the second after a hit in the
    // first.
    if (g_prefs.erase(key) + g_prefsUnread.erase(key)) g_prefsDirty = true;
}
void PlayerPrefs::DeleteAll() {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    // Loading first matters even though everything is cleared: otherwise the next access would
    // load the file and bring the deleted entries back.
    LoadPrefsLocked();
    g_prefs.clear();
    g_prefsUnread.clear();
    g_prefsDirty = true;
}
void PlayerPrefs::Save() {
    std::lock_guard<std::mutex> lock(g_prefMutex);
    if (!g_prefsLoaded || !g_prefsDirty) return;
    SavePrefsLocked();
}
std::string PlayerPrefs::FilePath() {
    const std::string& p = detail::TheWorld().cfg.persistentDataPath;
    // An empty result tells loading and saving that there is no file to use.
    return p.empty() ? std::string() : p + "/playerprefs.json";
}

}  // namespace engine
