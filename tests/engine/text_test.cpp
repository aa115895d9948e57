// The text generator's fixed-advance layout: wrapping, alignment, glyph quads and truncation.
#include <gtest/gtest.h>

#include "tests/support/Testing.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

TextGenerationSettings Settings(float w, float h, TextAnchor a = TextAnchor::UpperLeft) {
    TextGenerationSettings s;
    s.fontSize = 20;  // narrow glyphs advance 10, wide ones 20; lines are 20 high
    s.generationExtents = {w, h};
    s.pivot = {0, 1};  // origin at the top-left corner
    s.textAnchor = a;
    return s;
}

TEST(TextGeneratorTest, WrapsBeforeTheOverflowingWordAndBreaksLongWords) {
    TextGenerator g;
    g.Populate("ab cd efghijkl", Settings(60, 200));
    // "ab cd" fits in 60 (50 wide); "efghijkl" (80) breaks after six letters.
    ASSERT_EQ(g.lineCount(), 3);
    EXPECT_EQ(g.lines()[0].startCharIdx, 0);
    EXPECT_EQ(g.lines()[1].startCharIdx, 6);
    EXPECT_EQ(g.lines()[2].startCharIdx, 12);
    EXPECT_EQ(g.vertexCount(), 12 * 4);  // spaces make no glyph
    const auto& v = g.verts();
    EXPECT_EQ(v[0].position, (Vector3{0, 0, 0}));     // 'a' top-left
    EXPECT_EQ(v[2].position, (Vector3{10, -20, 0}));  // 'a' bottom-right
    EXPECT_EQ(v[3].position, (Vector3{0, -20, 0}));   // 'a' bottom-left
    EXPECT_EQ(v[4 * 2].position, (Vector3{30, 0, 0}));  // 'c' after the space
    EXPECT_EQ(v[4 * 4].position, (Vector3{0, -20, 0}));  // 'e' starts line two
    EXPECT_EQ(v[4 * 10].position, (Vector3{0, -40, 0}));  // 'k' starts line three
}

TEST(TextGeneratorTest, AlignmentTagsWideCharactersAndTruncation) {
    TextGenerator g;
    g.Populate("<b>ab</b>", Settings(100, 100, TextAnchor::MiddleCenter));
    ASSERT_EQ(g.vertexCount(), 8);
    EXPECT_EQ(g.verts()[0].position, (Vector3{40, -40, 0}));
    TextGenerationSettings plain = Settings(100, 100);
    plain.richText = false;
    g.Populate("<b>ab</b>", plain);
    EXPECT_EQ(g.vertexCount(), 9 * 4);

    g.Populate("字a", Settings(100, 100, TextAnchor::LowerRight));
    ASSERT_EQ(g.vertexCount(), 8);
    EXPECT_EQ(g.verts()[0].position, (Vector3{70, -80, 0}));
    EXPECT_EQ(g.verts()[5].position, (Vector3{100, -80, 0}));

    g.Populate("a\nb\nc", Settings(100, 45));
    EXPECT_EQ(g.lineCount(), 2);
    EXPECT_EQ(g.vertexCount(), 8);
    TextGenerationSettings over = Settings(100, 45);
    over.verticalOverflow = VerticalWrapMode::Overflow;
    g.Populate("a\nb\nc", over);
    EXPECT_EQ(g.lineCount(), 3);

    EXPECT_EQ(g.GetPreferredWidth("ab\n字字字", Settings(0, 0)), 60);
    EXPECT_EQ(g.GetPreferredHeight("ab cd", Settings(30, 0)), 40);
}

TEST(TextGeneratorTest, TextComponentLaysOutInItsRectangle) {
    engine::testing::ScopedEngine env;
    auto* go = GameObject::Create("Label");
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta({40, 100});
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text("abcdef");
    EXPECT_EQ(text->cachedTextGenerator().lineCount(), 2);
    EXPECT_EQ(text->preferredWidth(), 60);
    rt->set_sizeDelta({80, 100});
    EXPECT_EQ(text->cachedTextGenerator().lineCount(), 1);
    // centred pivot: the rectangle's top-left corner is (-40, 50)
    EXPECT_EQ(text->cachedTextGenerator().verts()[0].position, (Vector3{-40, 50, 0}));
}

}  // namespace

namespace {

// The glyphs before each byte agree with the generator's vertices, tags read whole wherever the
// offset falls: a tag cut in two by the offset is still no glyph, a quad one glyph.
TEST(TextGeneratorTest, GlyphsBeforeEachByteMatchTheLayout) {
    const std::string text = "a <b>c</b>\n\xE4\xB8\xAD<quad name=s size=10 width=1 />\xFF";
    const std::vector<int> before = GlyphsBefore(text);
    ASSERT_EQ(before.size(), text.size() + 1);
    TextGenerator gen;
    TextGenerationSettings s = Settings(1000, 1000);
    s.richText = true;
    gen.Populate(text, s);
    EXPECT_EQ(before.back() * 4, gen.vertexCount());
    EXPECT_EQ(before.back(), CountGlyphs(text));
    const size_t tag = text.find("<b>"), wide = text.find("\xE4"), quad = text.find("<quad");
    EXPECT_EQ(before[tag], 1);
    EXPECT_EQ(before[tag + 2], 1);  // inside "<b>": the tag makes no glyph
    EXPECT_EQ(before[wide], 2);
    EXPECT_EQ(before[wide + 1], 3);  // the wide character's glyph is counted from its first byte
    EXPECT_EQ(before[quad], 3);
    EXPECT_EQ(before[quad + 5], 4);
    EXPECT_EQ(before.back(), 5);  // the invalid byte lays out as one replacement glyph
    EXPECT_EQ(GlyphsBefore("").size(), 1u);
}

TEST(GraphicMeshTest, ImagesAndTextsMakeTheirMeshesWhenDirty) {
    engine::testing::ScopedEngine env;
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* go = GameObject::Create("Img", canvasGo->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta({100, 40});
    auto* img = go->AddComponent<Image>();
    img->set_color({1, 0, 0, 1});
    const VertexHelper& m = img->mesh();
    ASSERT_EQ(m.currentVertCount(), 4);
    EXPECT_EQ(m.currentIndexCount(), 6);
    EXPECT_EQ(m.vertices()[0].position, (Vector3{-50, -20, 0}));
    EXPECT_EQ(m.vertices()[2].position, (Vector3{50, 20, 0}));
    EXPECT_EQ(m.vertices()[1].color, (Color{1, 0, 0, 1}));
    img->type = Image::Type::Filled;
    img->set_fillAmount(0.25f);
    EXPECT_EQ(img->mesh().vertices()[2].position.x, -25);
    // Resizing the rectangle makes the mesh again at the next canvas update.
    rt->set_sizeDelta({200, 40});
    EXPECT_TRUE(img->verticesDirty());
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(img->verticesDirty());
    EXPECT_EQ(img->mesh().vertices()[0].position.x, -100);

    auto* label = GameObject::Create("Label", canvasGo->transform());
    label->AddComponent<RectTransform>()->set_sizeDelta({200, 100});
    auto* text = label->AddComponent<Text>();
    text->set_text("ab c");
    EXPECT_EQ(text->mesh().currentVertCount(), 12);
    text->set_text("<b>x</b>");
    EXPECT_EQ(text->mesh().currentVertCount(), 4);
}

}  // namespace
