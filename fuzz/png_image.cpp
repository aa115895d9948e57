// PNG images from outside, reached past their CRCs and zlib: the input gives the header fields,
// optional palette and transparency chunks and the raw scan lines, and the image is packed here
// with valid chunk CRCs and a zlib stream, so mutations reach the image decoder (and its size
// limits) instead of failing the checksums. A decoded image has width * height RGBA pixels,
// encodes and decodes back to the same pixels, and a refused one leaves the texture unchanged.
// Input: width (2 bytes), height (2), bit depth, colour type, interlace, flags, then the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "support/FuzzEngine.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet();
    if (size < 8) return 0;
    // Sides: the low 12 bits unless the flags ask for the full 16 (claims past the limits).
    const uint8_t flags = data[7];
    uint32_t w = static_cast<uint32_t>(data[0] << 8 | data[1]);
    uint32_t h = static_cast<uint32_t>(data[2] << 8 | data[3]);
    if (!(flags & 0x80)) {
        w &= 0x3F;
        h &= 0x3F;
    }
    std::vector<uint8_t> ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    ihdr.push_back(data[4]);  // bit depth
    ihdr.push_back(data[5]);  // colour type
    ihdr.push_back(0);        // compression
    ihdr.push_back(0);        // filter
    ihdr.push_back(data[6] & 1 ? 1 : 0);
    const uint8_t* rest = data + 8;
    size_t left = size - 8;

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", ihdr.data(), ihdr.size());
    if (flags & 1 && left >= 1) {  // palette of n entries
        size_t n = std::min<size_t>(rest[0] + 1u, (left - 1) / 3);
        Chunk(png, "PLTE", rest + 1, 3 * n);
        rest += 1 + 3 * n;
        left -= 1 + 3 * n;
    }
    if (flags & 2 && left >= 1) {  // transparency of n bytes
        size_t n = std::min<size_t>(rest[0], left - 1);
        Chunk(png, "tRNS", rest + 1, n);
        rest += 1 + n;
        left -= 1 + n;
    }
    uLongf packed = compressBound(static_cast<uLong>(left));
    std::vector<uint8_t> z(packed);
    if (compress(z.data(), &packed, rest, static_cast<uLong>(left)) != Z_OK) return 0;
    z.resize(packed);
    if (flags & 4) {  // the stream split over two chunks
        size_t half = z.size() / 2;
        Chunk(png, "IDAT", z.data(), half);
        Chunk(png, "IDAT", z.data() + half, z.size() - half);
    } else {
        Chunk(png, "IDAT", z.data(), z.size());
    }
    Chunk(png, "IEND", nullptr, 0);
    if (flags & 8) png.resize(png.size() - 12);  // no end chunk

    engine::Texture2D tex(2, 3);
    const std::vector<uint8_t> before = tex.GetRawTextureData();
    if (!tex.LoadImage(png)) {
        if (tex.width() != 2 || tex.height() != 3 || tex.GetRawTextureData() != before) std::abort();
        return 0;
    }
    if (tex.width() != static_cast<int>(w) || tex.height() != static_cast<int>(h)) std::abort();
    if (tex.GetRawTextureData().size() != static_cast<size_t>(w) * h * 4) std::abort();
    engine::Texture2D back(1, 1);
    if (!back.LoadImage(tex.EncodeToPNG()) || back.GetRawTextureData() != tex.GetRawTextureData()) std::abort();
    return 0;
}
