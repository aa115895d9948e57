// Resource manifest texts from outside (the server's "manifest.bytes"): a text that reads is
// written back and read again to the same text; a text that does not read leaves the manifest as
// it was; an entry name judged safe stays inside the folder it is joined to.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "launch/PatchManifest.h"
#include "launch/ResourceInstall.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    PatchManifest m;
    m.version = std::string("before");
    const std::string before = m.ToJson();
    if (!m.FromJson(text)) {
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
        std::string joined = (root / name).lexically_normal().generic_string();
        if (joined.rfind("/cache/root/", 0) != 0) __builtin_trap();
    }
    return 0;
}
