#pragma once
// Textures on the CPU: readable 2D textures with PNG load and encode, render textures with the
// active target and a pool of temporaries, and sprites (a texture, a rectangle and a pivot).
// Pixel rows run from the bottom (y = 0) to the top, as the renderer addresses them; PNG files
// are written and read top row first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// 8-bit colour, channels 0..255.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color32() = default;
    Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static Color32 FromColor(const Color& c);
    Color ToColor() const;
};

// Pixel layouts of 2D textures (values as the engine numbers them).
enum class TextureFormat { RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
// Bytes per pixel of a format.
int BytesPerPixel(TextureFormat f);

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7 };

class Texture : public Object {
    GLYPH_OBJECT(Texture, Object)
public:
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    int width_ = 0;
    int height_ = 0;
};

class Texture2D : public Texture {
    GLYPH_OBJECT(Texture2D, Texture)
public:
    // A zero-filled texture of w by h pixels.
    Texture2D(int w, int h, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipChain_ ? MipCount(width_, height_) : 1; }

    // Pixels outside the texture are clamped to the edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, const Color32& c);
    std::vector<Color32> GetPixels32() const;
    bool SetPixels32(const std::vector<Color32>& pixels);

    // Pixel bytes in the texture's own format, rows from the bottom, tightly packed.
    const std::vector<uint8_t>& GetRawTextureData() const { return data_; }

    // Uploads the pixels (counted; the headless renderer keeps no copy).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return applyCount_; }

    // Replaces size and pixels with the PNG image; the texture becomes RGBA32. False when the bytes
    // are not a PNG image (the texture is then unchanged).
    // An image beyond the build's limits is refused with an error line before anything is allocated
    // (cmake/settings.cmake: GLYPH_MAX_IMAGE_SIDE pixels a side, GLYPH_MAX_IMAGE_MIB decoded).
    bool LoadImage(const std::vector<uint8_t>& png);
    std::vector<uint8_t> EncodeToPNG() const;

    // Copies source (pixels of the active render texture) to (destX, destY). The part of the
    // rectangle that lies outside the render texture or this texture is not copied. False when
    // no render texture is active.
    bool ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

private:
    static int MipCount(int w, int h);
    size_t Offset(int x, int y) const;
    TextureFormat format_;
    bool mipChain_;
    std::vector<uint8_t> data_;
    int applyCount_ = 0;
};

// PNG bytes of raw pixel data (rows from the bottom, tightly packed) in the given format.
// Empty when the sizes do not fit the data.
std::vector<uint8_t> EncodeArrayToPNG(const std::vector<uint8_t>& raw, TextureFormat format, int width, int height);

// A render target on the CPU, RGBA 8 bits per channel whatever its nominal format.
class RenderTexture : public Texture {
    GLYPH_OBJECT(RenderTexture, Texture)
public:
    RenderTexture(int w, int h, int depth = 0, RenderTextureFormat format = RenderTextureFormat::Default);

    RenderTextureFormat format() const { return format_; }
    int depth() const { return depth_; }

    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, const Color32& c);
    void Fill(const Color32& c);
    // Every pixel, rows from the bottom (what blits read and write).
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& mutablePixels() { return pixels_; }
    // Marks the contents undefined (cleared to zero here).
    void DiscardContents();

    // The target that rendering and ReadPixels use; none means the screen.
    static std::shared_ptr<RenderTexture> active();
    static void set_active(std::shared_ptr<RenderTexture> rt);

    // A pooled target of that size and format (a released one when there is one).
    static std::shared_ptr<RenderTexture> GetTemporary(int w, int h, int depth = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    // Whether rt is a temporary that has been released to the pool (and may be handed out again).
    static bool IsReleasedTemporary(const std::shared_ptr<RenderTexture>& rt);
    // Targets handed out and not yet released, and targets kept for reuse.
    static int temporariesInUse();
    static int temporariesPooled();
    // Drops every pooled target and the active one (fresh worlds in tests).
    static void ResetAll();

private:
    int depth_;
    RenderTextureFormat format_;
    std::vector<Color32> pixels_;
};

class Sprite : public Object {
    GLYPH_OBJECT(Sprite, Object)
public:
    // rect in texture pixels; pivot relative to the rectangle (0..1, (0.5, 0.5) is the centre).
    // Null when the texture is missing or the rectangle does not lie inside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    // The pivot in pixels from the rectangle's lower-left corner.
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    const Vector2& normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
