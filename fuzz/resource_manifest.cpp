// Resource manifest texts from outside (the server's "manifest.bytes"): a text that reads is
// written back and read again to the same text; a text that does not read leaves the manifest as
// it was; the reader, which reads as it parses, agrees with reading the whole document first; an
// entry name judged safe gives a path that stays inside the folder it is joined to.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "launch/PatchManifest.h"
#include "launch/ResourceInstall.h"
#include "support/FuzzEngine.h"

namespace {

using Doc = nlohmann::ordered_json;

std::optional<std::string> Text(const Doc& v) {
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

std::optional<int32_t> Size(const Doc& v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u <= static_cast<uint64_t>(hi) ? std::optional<int32_t>(static_cast<int32_t>(u)) : std::nullopt;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        return i >= lo && i <= hi ? std::optional<int32_t>(static_cast<int32_t>(i)) : std::nullopt;
    }
    if (v.is_number_float()) {
        double d = std::nearbyint(v.get<double>());
        return std::isfinite(d) && d >= lo && d <= hi ? std::optional<int32_t>(static_cast<int32_t>(d)) : std::nullopt;
    }
    if (v.is_string()) {
        // Decimal digits with an optional sign, white space around.
        const std::string& t = v.get_ref<const std::string&>();
        size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
        if (b == std::string::npos) return std::nullopt;
        std::string core = t.substr(b, e - b + 1);
        bool negative = core[0] == '-';
        if (core[0] == '-' || core[0] == '+') core.erase(0, 1);
        if (core.empty() || core.size() > 10 || core.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        int64_t n = std::stoll(core) * (negative ? -1 : 1);
        return n >= lo && n <= hi ? std::optional<int32_t>(static_cast<int32_t>(n)) : std::nullopt;
    }
    return std::nullopt;
}

// The manifest read from the whole document, as the text form defines it; nothing when it is not one.
std::optional<PatchManifest> ReadWhole(const std::string& text) {
    Doc root;
    try {
        root = Doc::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!root.is_object()) return std::nullopt;
    for (const char* k : {"build", "version", "svn", "assets"})
        if (!root.contains(k)) return std::nullopt;
    PatchManifest m;
    m.build = Text(root["build"]);
    m.version = Text(root["version"]);
    m.svnVersion = Text(root["svn"]);
    if (!root["assets"].is_object()) return std::nullopt;
    for (auto& [name, value] : root["assets"].items()) {
        if (!value.is_object() || !value.contains("size") || !value.contains("md5")) return std::nullopt;
        std::optional<int32_t> size = Size(value["size"]);
        if (!size) return std::nullopt;
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        p->size = *size;
        p->hash = Text(value["md5"]);
        m.patches.Put(name, p);
    }
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    PatchManifest m;
    m.version = std::string("before");
    const std::string before = m.ToJson();
    const bool read = m.FromJson(text);
    if (!text.empty()) {
        std::optional<PatchManifest> whole = ReadWhole(text);
        if (read != whole.has_value()) __builtin_trap();
        if (whole && whole->ToJson() != m.ToJson()) __builtin_trap();
    }
    if (!read) {
        if (m.ToJson() != before) __builtin_trap();
        return 0;
    }
    const std::string written = m.ToJson();
    for (unsigned char c : written)
        if (c < 0x20 || c > 0x7E) __builtin_trap();  // plain ASCII
    PatchManifest back;
    if (!back.FromJson(written) || back.ToJson() != written) __builtin_trap();

    const std::filesystem::path root("/cache/root");
    for (const auto& [name, patch] : m.patches) {
        if (!patch || patch->name != name) __builtin_trap();
        if (!ResourceInstall::IsSafeEntryName(name)) continue;
        if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) __builtin_trap();
        std::string joined = (root / ResourceInstall::EntryPath(name)).lexically_normal().generic_string();
        if (joined.rfind("/cache/root/", 0) != 0) __builtin_trap();
        std::string server = ResourceInstall::ServerPath(name, "0123456789abcdef0123456789abcdef");
        if (server.empty() || server[0] == '/') __builtin_trap();
    }
    return 0;
}
