// CPU textures: pixel formats, PNG round trips, read-back from the active render texture, sprites.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include "engine/Texture.h"

using namespace engine;

namespace {

// Gives each pixel its own colour, so a swapped row, column or channel shows up. The values fit a
// byte up to 7 by 6 pixels; at x = 7, 280 would wrap to 24. RGB24 stores no alpha and reads back
// 255, so the pattern uses 255 there.
std::shared_ptr<Texture2D> Pattern(int w, int h, TextureFormat f) {
    auto t = std::make_shared<Texture2D>(w, h, f, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, {uint8_t(x * 40), uint8_t(y * 50), uint8_t(x + y), uint8_t(f == TextureFormat::RGB24 ? 255 : 200 - x)});
    return t;
}

}  // namespace

TEST(TextureTest, FormatsStoreChannelsInTheirOwnOrder) {
    struct Case { TextureFormat f; std::vector<uint8_t> raw; };
    const Case cases[] = {
        {TextureFormat::RGBA32, {10, 20, 30, 40}},
        {TextureFormat::ARGB32, {40, 10, 20, 30}},
        {TextureFormat::RGB24, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        // A single pixel keeps the raw data down to one group of channel bytes.
        Texture2D t(1, 1, c.f);
        t.SetPixel32(0, 0, {10, 20, 30, 40});
        EXPECT_EQ(t.GetRawTextureData(), c.raw) << int(c.f);
        EXPECT_EQ(t.GetPixel32(0, 0).a, c.f == TextureFormat::RGB24 ? 255 : 40);
    }
    Texture2D t(2, 2);
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(0, 0, 0, 0)) << "a new texture starts zero-filled";
    // A 2 by 2 texture needs four pixels; three are refused.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3))) << "wrong pixel count";
    // The levels are 2 by 2 and 1 by 1.
    EXPECT_EQ(t.mipmapCount(), 2);
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndRowOrder) {
    for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB24}) {
        // Unequal sides make a mix-up of width and height visible.
        auto src = Pattern(5, 3, f);
        std::vector<uint8_t> png = src->EncodeToPNG();
        // The PNG signature alone takes eight bytes, and its second byte is the letter P.
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        // Starts with a different size on purpose: loading has to resize it, and always ends in
        // RGBA32 whatever the source format was.
        Texture2D back(1, 1);
        ASSERT_TRUE(back.LoadImage(png));
        EXPECT_EQ(back.width(), 5);
        EXPECT_EQ(back.height(), 3);
        EXPECT_EQ(back.format(), TextureFormat::RGBA32);
        EXPECT_EQ(back.GetPixels32(), src->GetPixels32()) << int(f);
    }
    Texture2D t(2, 2);
    // Long enough for a signature but not a PNG.
    EXPECT_FALSE(t.LoadImage({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(t.width(), 2) << "a failed load leaves the texture as it was";
    EXPECT_TRUE(EncodeArrayToPNG({1, 2, 3}, TextureFormat::RGBA32, 1, 1).empty()) << "data shorter than the size";
}

// Row 0 of a texture is the bottom one, while a PNG stores the top row first. The file is decoded
// with libpng directly, since LoadImage turns the rows back and would hide a missing flip in the
// encoder.
TEST(TextureTest, PngFileStartsWithTheTopRow) {
    Texture2D t(1, 2, TextureFormat::RGB24);
    t.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom
    t.SetPixel32(0, 1, {0, 0, 255, 255});  // top
    std::vector<uint8_t> png = t.EncodeToPNG();
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which depends on it: 1 by 2 pixels of 3 bytes give 6.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST(TextureTest, ReadPixelsCopiesFromTheActiveTargetAndSkipsWhatLiesOutside) {
    // The active target is shared state, so it is cleared before the test and again at its end.
    RenderTexture::ResetAll();
    Texture2D t(4, 4);
    EXPECT_FALSE(t.ReadPixels({0, 0, 2, 2}, 0, 0)) << "no active target";
    auto rt = std::make_shared<RenderTexture>(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) rt->SetPixel32(x, y, {uint8_t(x + 1), uint8_t(y + 1), 9, 255});
    RenderTexture::set_active(rt);
    // The area starts at (1, 1) and reaches past the 3 by 3 target, so only 2 by 2 pixels are
    // copied and the call still succeeds. Pixel (1, 1) comes from (2, 2), which holds 3, 3. Pixel
    // (2, 0) would come from (3, 1), which doesn't exist, and stays zero.
    ASSERT_TRUE(t.ReadPixels({1, 1, 4, 4}, 0, 0));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(2, 2, 9, 255));
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(3, 3, 9, 255));
    EXPECT_EQ(t.GetPixel32(2, 0), Color32(0, 0, 0, 0)) << "past the render texture's edge";
    RenderTexture::ResetAll();
}

TEST(TextureTest, TemporariesAreReusedBySizeAndFormat) {
    RenderTexture::ResetAll();
    auto a = RenderTexture::GetTemporary(8, 8);
    auto b = RenderTexture::GetTemporary(8, 8);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(a);  // twice: no second pool entry
    EXPECT_EQ(RenderTexture::temporariesPooled(), 1);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8), a);
    EXPECT_NE(RenderTexture::GetTemporary(8, 8, 0, RenderTextureFormat::ARGB32), a);
    // The three are the first texture, handed out again from the pool, the second, never released,
    // and the one in the other format.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 3);
    RenderTexture::ResetAll();
}

TEST(TextureTest, SpriteCreateChecksItsRectangle) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    auto s = Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture(), tex);
    // The pivot goes in as a fraction of the rectangle and comes out in pixels: half of 64 and
    // half of 32.
    EXPECT_EQ(s->pivot(), Vector2(32, 16));
    // Starting at 1 with a width of 64 ends at 65, one past the edge.
    EXPECT_FALSE(Sprite::Create(tex, {1, 0, 64, 32}, {0, 0})) << "reaches past the texture";
    EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0}));
}
