// Decoders of outside bytes: UTF-8 text, Base64, PNG images.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DataUtils.h"
#include "core/GameUtility.h"
#include "engine/Texture.h"

// Puts the same input through three independent checks and traps when a result breaks its rule;
// input that is not Base64, or does not load as an image, skips that check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string utf8 = DataUtils::DecodeUtf8(data, size);
    // Decoded text is well-formed: decoding it again changes nothing.
    if (DataUtils::DecodeUtf8(utf8) != utf8) __builtin_trap();
    const std::string trimmed = DataUtils::TrimWhiteSpace(utf8);
    if (trimmed.size() > utf8.size()) __builtin_trap();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (GameUtility::IsBase64(text)) {
        const GameUtility::Bytes bytes = GameUtility::FromBase64(text);
        // Compares bytes, not text, so the encoder may spell them differently from the input.
        if (GameUtility::FromBase64(GameUtility::ToBase64(bytes)) != bytes) __builtin_trap();
    }

    engine::Texture2D tex(1, 1);
    if (tex.LoadImage(GameUtility::Bytes(data, data + size))) {
        // Four bytes per pixel, so 2 by 3 needs 24; casting the width first makes the whole
        // product size_t.
        if (tex.GetRawTextureData().size() != static_cast<size_t>(tex.width()) * tex.height() * 4) __builtin_trap();
    }
    return 0;
}
