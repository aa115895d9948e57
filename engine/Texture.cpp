// CPU textures, render textures and sprites; PNG through libpng's simplified interface.
#include "engine/Texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

// Build settings (cmake/settings.cmake).
constexpr uint32_t kMaxImageSide = GLYPH_MAX_IMAGE_SIDE;
constexpr uint64_t kMaxImageBytes = static_cast<uint64_t>(GLYPH_MAX_IMAGE_MIB) << 20;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

png_uint_32 PngFormat(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGB24: return PNG_FORMAT_RGB;
        case TextureFormat::ARGB32: return PNG_FORMAT_ARGB;
        case TextureFormat::RGBA32: break;
    }
    return PNG_FORMAT_RGBA;
}

// A temporary sits in used while handed out and in free once released, never in both; active is
// independent of the two lists. mu guards all three and is not recursive, so code holding it must
// not call a RenderTexture function that locks it.
struct TemporaryPool {
    std::mutex mu;
    std::vector<std::shared_ptr<RenderTexture>> free;
    std::vector<std::shared_ptr<RenderTexture>> used;
    std::shared_ptr<RenderTexture> active;
};
TemporaryPool& Pool() {
    static TemporaryPool p;
    return p;
}

}  // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

int BytesPerPixel(TextureFormat f) { return f == TextureFormat::RGB24 ? 3 : 4; }

// ---- Texture2D ----

Texture2D::Texture2D(int w, int h, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    // Negative sizes become 0 and leave data_ empty, which the pixel accessors test before
    // computing an offset.
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    data_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(format_), 0);
}

// Counts the halvings of the longer side down to 1, plus the full level: 5 by 3 gives 3 (5, 2, 1),
// and an empty texture gives 1.
int Texture2D::MipCount(int w, int h) {
    int n = 1;
    for (int s = std::max(w, h); s > 1; s >>= 1) ++n;
    return n;
}

// Needs at least one pixel, since std::clamp requires that its lower bound not exceed the upper.
// Rows have no padding: (1, 2) in a 4 by 4 RGBA32 texture starts at (2 * 4 + 1) * 4 = 36.
size_t Texture2D::Offset(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_);
}

// Offset clamps, so (9, -1) on a 4 by 4 texture reads (3, 0). RGB24 stores no alpha and answers
// 255; an empty texture answers zeros.
Color32 Texture2D::GetPixel32(int x, int y) const {
    if (data_.empty()) return {};
    const uint8_t* p = &data_[Offset(x, y)];
    switch (format_) {
        case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
        case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
        case TextureFormat::RGBA32: break;
    }
    return {p[0], p[1], p[2], p[3]};
}

// Writes outside are dropped, not clamped; the test must come before Offset, which would move them
// onto an edge pixel.
void Texture2D::SetPixel32(int x, int y, const Color32& c) {
    if (data_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &data_[Offset(x, y)];
    switch (format_) {
        case TextureFormat::RGB24: p[0] = c.r; p[1] = c.g; p[2] = c.b; return;
        case TextureFormat::ARGB32: p[0] = c.a; p[1] = c.r; p[2] = c.g; p[3] = c.b; return;
        case TextureFormat::RGBA32: break;
    }
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::FromColor(c)); }

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel32(x, y));
    return out;
}

// Expects the order of GetPixels32, and refuses a wrong count before writing anything.
bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * height_) return false;
    size_t i = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel32(x, y, pixels[i++]);
    return true;
}

void Texture2D::Apply(bool, bool) { ++applyCount_; }

// Decodes into locals and replaces the members only after success, so each false return leaves the
// texture unchanged. Once begin has succeeded, an exit before finish must call png_image_free, or
// libpng's read state leaks.
bool Texture2D::LoadImage(const std::vector<uint8_t>& png) {
    if (png.empty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    // The header's size is checked before anything is allocated for the pixels.
    const uint64_t decoded = static_cast<uint64_t>(image.width) * image.height * 4;
    // The product is 64-bit because 65536 by 65536 at 4 bytes is 17179869184, which 32 bits would
    // cut to 0.
    if (image.width > kMaxImageSide || image.height > kMaxImageSide || decoded > kMaxImageBytes) {
        Debug::LogError("LoadImage: refused a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                        " image (the limit is " + std::to_string(kMaxImageSide) + " pixels a side and " +
                        std::to_string(kMaxImageBytes >> 20) + " MiB decoded)");
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::exception&) {  // dimensions beyond what memory holds
        png_image_free(&image);
        return false;
    }
    // A negative stride stores the top row last, so rows end up bottom first.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    format_ = TextureFormat::RGBA32;
    data_ = std::move(pixels);
    return true;
}

// raw must hold exactly width * height pixels in the given format, for example 12 bytes for 2 by 2
// RGB24; another length or a libpng failure gives an empty vector.
std::vector<uint8_t> EncodeArrayToPNG(const std::vector<uint8_t>& raw, TextureFormat format, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (raw.size() != static_cast<size_t>(width) * height * BytesPerPixel(format)) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PngFormat(format);
    // The negative stride makes libpng begin with the last stored row, the top of the picture,
    // mirroring LoadImage.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer this call only measures and puts the needed byte count in size; the
    // second call writes into a buffer of that length.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodeArrayToPNG(data_, format_, width_, height_); }

// Clips pixel by pixel, so both sides stay aligned: with source.x -1, width 3 and destX 0, the
// first column is skipped and source column 0 lands in column 1. The answer is true whenever a
// target was active, even if nothing was left to copy.
bool Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool) {
    std::shared_ptr<RenderTexture> rt = RenderTexture::active();
    if (!rt) return false;
    // Floor and a plain cast differ below zero: -0.5 floors to -1 but casts to 0. Sizes just drop
    // their fraction, so a width of 2.7 copies 2 columns.
    const int sx = static_cast<int>(std::floor(source.x));
    const int sy = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(source.width);
    const int h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        const int ry = sy + y, ty = destY + y;
        if (ry < 0 || ry >= rt->height() || ty < 0 || ty >= height_) continue;
        for (int x = 0; x < w; ++x) {
            const int rx = sx + x, tx = destX + x;
            if (rx < 0 || rx >= rt->width() || tx < 0 || tx >= width_) continue;
            SetPixel32(tx, ty, rt->GetPixel32(rx, ry));
        }
    }
    return true;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int w, int h, int depth, RenderTextureFormat format) : depth_(depth), format_(format) {
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
}

// Reads outside answer zeros here, not the edge pixel as in Texture2D.
Color32 RenderTexture::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void RenderTexture::SetPixel32(int x, int y, const Color32& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void RenderTexture::Fill(const Color32& c) { std::fill(pixels_.begin(), pixels_.end(), c); }
void RenderTexture::DiscardContents() { Fill(Color32{}); }

// Answers a copy taken under the lock, so the caller's target stays alive after set_active
// replaces it.
std::shared_ptr<RenderTexture> RenderTexture::active() {
    std::lock_guard<std::mutex> lock(Pool().mu);
    return Pool().active;
}

void RenderTexture::set_active(std::shared_ptr<RenderTexture> rt) {
    std::lock_guard<std::mutex> lock(Pool().mu);
    Pool().active = std::move(rt);
}

// Reuses a released target only when size, depth and format all match. A new target is
// zero-filled, but a reused one still holds its last user's pixels, so callers that need a blank
// one must clear it.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int w, int h, int depth, RenderTextureFormat format) {
    TemporaryPool& p = Pool();
    std::lock_guard<std::mutex> lock(p.mu);
    for (auto it = p.free.begin(); it != p.free.end(); ++it) {
        if ((*it)->width() == w && (*it)->height() == h && (*it)->depth() == depth && (*it)->format() == format) {
            auto rt = *it;
            p.free.erase(it);
            p.used.push_back(rt);
            return rt;
        }
    }
    auto rt = std::make_shared<RenderTexture>(w, h, depth, format);
    p.used.push_back(rt);
    return rt;
}

// Only a target found in used moves to free, so a second release cannot list it twice and hand it
// to two users.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    TemporaryPool& p = Pool();
    std::lock_guard<std::mutex> lock(p.mu);
    auto it = std::find(p.used.begin(), p.used.end(), rt);
    if (it == p.used.end()) return;  // not a temporary, or released already
    p.used.erase(it);
    p.free.push_back(rt);
}

bool RenderTexture::IsReleasedTemporary(const std::shared_ptr<RenderTexture>& rt) {
    TemporaryPool& p = Pool();
    std::lock_guard<std::mutex> lock(p.mu);
    return rt && std::find(p.free.begin(), p.free.end(), rt) != p.free.end();
}

int RenderTexture::temporariesInUse() {
    std::lock_guard<std::mutex> lock(Pool().mu);
    return static_cast<int>(Pool().used.size());
}

int RenderTexture::temporariesPooled() {
    std::lock_guard<std::mutex> lock(Pool().mu);
    return static_cast<int>(Pool().free.size());
}

// Targets that callers still hold stay valid but no longer count as temporaries; releasing one
// afterwards does nothing.
void RenderTexture::ResetAll() {
    TemporaryPool& p = Pool();
    std::lock_guard<std::mutex> lock(p.mu);
    p.free.clear();
    p.used.clear();
    p.active.reset();
}

// ---- Sprite ----

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    // Edges may touch: on a texture 64 pixels wide, x 0 with width 64 passes, while x 1 reaches 65
    // and gives null.
    if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height())
        return nullptr;
    std::shared_ptr<Sprite> s(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

}  // namespace engine
