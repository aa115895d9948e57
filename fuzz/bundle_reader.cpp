// Bundle files from outside: the table reader, every entry's decoder, the manifest record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "engine/AssetBundle.h"
#include "engine/Log.h"
#include "support/FuzzEngine.h"

namespace {

void Exercise(std::vector<uint8_t> bytes) {
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), &error);
    if (!bundle) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    for (const auto& name : bundle->GetAllAssetNames()) {
        if (!bundle->Contains(name)) __builtin_trap();
        auto asset = bundle->LoadAsset(name);
        // An entry gives the same object each time.
        if (asset && bundle->LoadAsset(name) != asset) __builtin_trap();
        if (auto m = std::dynamic_pointer_cast<engine::AssetBundleManifest>(asset))
            for (const auto& b : m->GetAllAssetBundles()) m->GetAllDependencies(b);
    }
    bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet();
    std::vector<uint8_t> bytes(data, data + size);
    Exercise(bytes);
    // The same bytes with a matching checksum, so that mutations reach the table and the decoders.
    if (bytes.size() >= 20) {
        uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data() + 20, static_cast<uInt>(bytes.size() - 20)));
        for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<uint8_t>(crc >> (8 * i));
        Exercise(std::move(bytes));
    }
    return 0;
}
