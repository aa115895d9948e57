// Rich text: the shown text, link vertex ranges, boxes and clicks, underlines, inline images and
// their pool, bad tags; and the drag relay.
#include <gtest/gtest.h>

#include "engine/Texture.h"
#include "tests/engine/ui_fixture.h"
#include "ui/Dragable.h"
#include "ui/UIRichText.h"

using namespace engine;

namespace {

// Feeds tagged strings to one rich text and checks each stage: the shown string, the link records,
// the mesh and what clicks raise. Setting the text strips link tags into m_OutputText and records
// each link's vertex range in m_HrefInfos; the laid-out mesh then gives links their boxes and
// inline images their places, and a click inside a box raises the link's name. The fixture
// collects clicked names and requested sprites in lists. The sprite loader is a static hook shared
// by rich texts, so it is set up and cleared around each test.
class RichText : public uitest::UiWorld {
protected:
    Canvas* canvas = nullptr;
    UIRichText* text = nullptr;
    std::vector<std::string> clicked;
    std::vector<std::string> loads;
    void SetUp() override {
        UiWorld::SetUp();
        canvas = MakeCanvas("Canvas");
        auto* go = GameObject::Create("Rich", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With 10-wide glyphs and 20-high lines, this square holds ten narrow glyphs per line and
        // five lines. Centred on (500, 500), it covers local coordinates -50 to 50, so a click at
        // screen (525, 540) is local (25, 40).
        rt->set_sizeDelta({100, 100});
        rt->set_position({500, 500, 0});
        text = go->AddComponent<UIRichText>();
        text->set_fontSize(20);  // narrow glyphs 10 wide, lines 20 high
        text->onHrefClick().AddListener([this](std::string n) { clicked.push_back(n); });
        // Notes each request so that tests can tell a reload from a reused sprite; the name
        // "missing" stands for a sprite that cannot be found.
        UIRichText::funLoadSprite = [this](const std::string& name) -> std::shared_ptr<Sprite> {
            loads.push_back(name);
            if (name == "missing") return nullptr;
            auto s = Sprite::Create(std::make_shared<Texture2D>(8, 8), Rect(0, 0, 8, 8));
            s->set_name(name);
            return s;
        };
    }
    // The loader captures this fixture, which is gone after the test, so the static hook must not
    // keep it.
    void TearDown() override { UIRichText::funLoadSprite = nullptr; }
    // Passing true includes inactive children, so images are counted whether or not their objects
    // are active.
    std::vector<Image*> Images() { return text->gameObject()->GetComponentsInChildren<Image>(true); }
    void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
        Frame();
    }
};

TEST_F(RichText, LinkTagsLeaveTheShownTextAndCountOnlyVisibleGlyphs) {
    text->set_text("ab <a href=shop>shop</a> <b>now</b>");
    EXPECT_EQ(text->m_OutputText, "ab shop <b>now</b>");
    ASSERT_EQ(text->m_HrefInfos.size(), 1u);
    EXPECT_EQ(text->m_HrefInfos[0].name, "shop");
    // Indices count vertices, four per visible glyph; spaces and tags have none. "ab" takes 0 to
    // 7, so the four glyphs of "shop" take 8 to 23.
    EXPECT_EQ(text->m_HrefInfos[0].startIndex, 8);
    EXPECT_EQ(text->m_HrefInfos[0].endIndex, 23);
    EXPECT_EQ(text->m_HrefInfos[0].lineColor, "");

    // After formatting tags, a line break and an inline image, the count still matches the mesh.
    text->set_text("<color=red>a</color>\n<quad name=s size=10 width=1 /> <a href=x>yz</a>");
    ASSERT_EQ(text->m_HrefInfos.size(), 1u);
    EXPECT_EQ(text->m_HrefInfos[0].startIndex, 8);
    EXPECT_EQ(text->m_HrefInfos[0].endIndex, 15);
    // "a", the image, "y" and "z" are four quads; the line break and the space add nothing.
    EXPECT_EQ(text->mesh().currentVertCount(), 16);
}

// Link ranges come from the glyphs of the shown text, so stray or nested link tags (dropped from
// the shown text) do not shift them off the mesh.
TEST_F(RichText, StrayLinkTagsLeaveLinkRangesOnTheirGlyphs) {
    struct Case {
        const char* text;
        const char* shown;
        int start, end, verts;
    } cases[] = {
        {"ab</a> <a href=x>cd</a>", "ab cd", 8, 15, 16},
        {"<a href=q>ab <a href=x>cd</a>", "ab cd", 0, 15, 16},  // the inner opener is part of the text
        {"<a href=a b>ab</a> <a href=x>cd</a>", "ab cd", 8, 15, 16},
        {"<b>x</b> <quad name=s size=10 width=1 /><a href=x>cd</a>", "<b>x</b> <quad name=s size=10 width=1 />cd", 8, 15, 16},
    };
    // The expected ranges follow from the shown glyphs: two of them before "cd" put it at 8 to 15.
    // An opener with a space in its name makes no link but is still dropped from the text.
    for (const Case& c : cases) {
        text->set_text(c.text);
        EXPECT_EQ(text->m_OutputText, c.shown) << c.text;
        ASSERT_EQ(text->m_HrefInfos.size(), 1u) << c.text;
        EXPECT_EQ(text->m_HrefInfos.back().startIndex, c.start) << c.text;
        EXPECT_EQ(text->m_HrefInfos.back().endIndex, c.end) << c.text;
        EXPECT_EQ(text->mesh().currentVertCount(), c.verts) << c.text;
    }
}

TEST_F(RichText, UnderlineColourAndNamesShorterThanTheirSuffix) {
    struct Case {
        const char* text;
        const char* name;
        const char* color;
    } cases[] = {
        {"<a href=shop|color=#00FF00>buy</a>", "shop", "#00FF00"},
        {"<a href=color=#00FF00>buy</a>", "", "#00FF00"},      // nothing before the colour: no throw
        {"<a href=s|color=red>buy</a>", "s", "red"},           // a colour name shorter than seven letters
        {"<a href=go>buy <color=#FF0000>now</color></a>", "go", ""},  // a colour tag in the text is no underline
    };
    // An empty lineColor means the link asked for no underline; the colour is taken from the href
    // value, never from tags inside the link's text.
    for (const Case& c : cases) {
        text->set_text(c.text);
        ASSERT_EQ(text->m_HrefInfos.size(), 1u) << c.text;
        EXPECT_EQ(text->m_HrefInfos[0].name, c.name) << c.text;
        EXPECT_EQ(text->m_HrefInfos[0].lineColor, c.color) << c.text;
    }
    text->set_text("<a href=shop|color=#00FF00>buy</a>");
    const VertexHelper& mesh = text->mesh();
    ASSERT_EQ(mesh.currentVertCount(), 16);  // three glyphs and one underline quad
    UIVertex v;
    mesh.PopulateUIVertex(v, 12);
    EXPECT_TRUE(v.color == Color(0, 1, 0, 1));
    // The box is read after mesh() has run, since boxes come from laid-out glyphs.
    const Rect box = text->m_HrefInfos[0].boxes.at(0);
    EXPECT_FLOAT_EQ(v.position.x, box.x);
    // The underline is 0.2 * 20 = 4 high and lowered by 4, so it reaches from box.y - 4 up to
    // box.y. Vertex 12 is its upper left corner and vertex 14 its lower right one.
    EXPECT_FLOAT_EQ(v.position.y, box.y + 0.2f * 20 - 4);
    mesh.PopulateUIVertex(v, 14);
    EXPECT_FLOAT_EQ(v.position.x, box.x + box.width);
    EXPECT_FLOAT_EQ(v.position.y, box.y - 4);
}

TEST_F(RichText, AWrappedLinkHasABoxPerLineAndEitherClickRaisesItOnce) {
    // "aaaa " and "bbbbb" fill the ten places of the first line, so "ccccc" wraps and the link is
    // split over two lines.
    text->set_text("aaaa <a href=deal>bbbbb ccccc</a>");
    Frame();
    ASSERT_EQ(text->m_HrefInfos.size(), 1u);
    const auto& boxes = text->m_HrefInfos[0].boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // The first box starts after five glyphs, at -50 + 50 = 0, on the top line from y 30 to 50.
    // The second starts at the left edge one line lower.
    EXPECT_EQ(boxes[0], Rect(0, 30, 50, 20));
    EXPECT_EQ(boxes[1], Rect(-50, 10, 50, 20));
    Click(525, 540);
    Click(475, 520);
    Click(480, 540);  // plain text
    Click(550, 540);  // the right edge belongs to no box
    EXPECT_EQ(clicked, (std::vector<std::string>{"deal", "deal"}));
}

TEST_F(RichText, LinksBeyondTheLaidOutGlyphsHaveNoBoxes) {
    text->set_text("a\nb\nc\nd\ne\n<a href=late>f</a>");  // the sixth line does not fit
    // Asks for the mesh so that the layout has been done; the link's record remains, but it has no
    // glyphs to make a box from.
    text->mesh();
    ASSERT_EQ(text->m_HrefInfos.size(), 1u);
    EXPECT_TRUE(text->m_HrefInfos[0].boxes.empty());
}

TEST_F(RichText, InlineImagesReuseAndGrowThePoolAndSitOnTheirGlyphs) {
    // An image child that exists before the text is set must be taken into the pool and used
    // first.
    auto* existing = GameObject::Create("Existing", text->transform());
    existing->AddComponent<RectTransform>();
    existing->AddComponent<Image>();
    text->set_text("x<quad name=star size=20 width=1 />y<quad name=coin size=16 width=1 />");
    auto images = Images();
    ASSERT_EQ(images.size(), 2u);
    // Two images are needed and one is there, so exactly one is created, under the text and named
    // "Image".
    EXPECT_EQ(images[0]->gameObject(), existing);
    EXPECT_EQ(images[1]->gameObject()->name(), "Image");
    EXPECT_EQ(images[1]->transform()->parent(), text->transform());
    EXPECT_EQ(images[0]->sprite()->name(), "star");
    EXPECT_EQ(images[1]->sprite()->name(), "coin");
    EXPECT_EQ(images[1]->rectTransform()->sizeDelta(), Vector2(16, 16));
    // Each entry is the last vertex of the image's glyph: "x" has 0 to 3 and the star 4 to 7, then
    // "y" 8 to 11 and the coin 12 to 15.
    EXPECT_EQ(text->m_ImagesVertexIndex, (std::vector<int>{7, 15}));

    const VertexHelper& mesh = text->mesh();
    // "x" takes 10, the star's glyph 20 from x = -40; the image's lower left is the glyph's.
    EXPECT_EQ(images[0]->rectTransform()->anchoredPosition(), Vector2(-40 + 10, 30 + 10));
    UIVertex a, b;
    mesh.PopulateUIVertex(a, 4);
    // With its four corners on one point the quad has no area, so no glyph is drawn beneath the
    // image.
    for (int i = 5; i < 8; ++i) {
        mesh.PopulateUIVertex(b, i);
        EXPECT_EQ(b.position, a.position);  // the placeholder collapsed
    }

    loads.clear();
    // One image is now enough for the two in the pool; the spare is disabled and kept for later
    // texts, not destroyed.
    text->set_text("<quad name=star size=50% width=1 />");
    images = Images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0]->enabled());
    EXPECT_FALSE(images[1]->enabled());
    EXPECT_TRUE(loads.empty());  // the same sprite stays
    EXPECT_EQ(images[0]->rectTransform()->sizeDelta(), Vector2(20, 20));  // "50%" keeps the size
}

TEST_F(RichText, BadTagsShowPlainTextWithOneLineAndNeverCrash) {
    text->set_text("<quad name=missing size=10 width=1 /><quad name=missing size=10 width=1 />");
    // Marks the text for another pass. Neither the second tag nor this repeat may log the missing
    // name again.
    text->SetVerticesDirty();
    EXPECT_EQ(logs.count(LogType::Warning, "no sprite named missing"), 1);
    EXPECT_EQ(Images()[0]->sprite(), nullptr);

    struct Case {
        const char* text;
        const char* shown;
        size_t links;
    } cases[] = {
        {"<a href=x>no end", "no end", 0},
        {"stray </a>close", "stray close", 0},
        {"<a href=>nameless</a>", "<a href=>nameless", 0},  // [^>]+ takes no empty name: the opener stays
        {"x<a href=>y</a>z", "x<a href=>yz", 0},
        {"<a href=a>one</a><a href=b>two", "onetwo", 1},
        {"<quad name=q size=1", "<quad name=q size=1", 0},
        {"<color=red>open", "<color=red>open", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        text->set_text(c.text);
        EXPECT_EQ(text->m_OutputText, c.shown) << c.text;
        EXPECT_EQ(text->m_HrefInfos.size(), c.links) << c.text;
        // Building the mesh matters here even without a check on it: the malformed tags must
        // survive layout as well as parsing.
        text->mesh();
    }
    // The count includes the line from the missing sprite above, so one means that the whole table
    // logged nothing.
    EXPECT_EQ(logs.count(LogType::Warning, "UIRichText"), 1) << "only the missing sprite's line";
    // An area of zero leaves no room for glyphs, and the click arrives without event data; no link
    // may be raised.
    text->rectTransform()->set_sizeDelta({0, 0});
    text->set_text("<a href=x>zero</a>");
    text->mesh();
    text->OnPointerClick(nullptr);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(RichText, DragRelayHandsPositionsToDelegatesThenRunsTheTrigger) {
    GameObject* go = MakeImage("Drag", canvas->transform(), 300, 300, 100, 100);
    auto* drag = go->AddComponent<Dragable>();
    std::vector<std::string> seen;
    // The "?" would show up if the event data were missing, so the plain "down 300" expected below
    // also proves that it was passed on.
    drag->onTouchBegin = [&](Vector2 p, PointerEventData* d) { seen.push_back("down " + std::to_string(int(p.x)) + (d ? "" : "?")); };
    drag->onDragBegin = [&](Vector2 p) { seen.push_back("begin " + std::to_string(int(p.x))); };
    drag->onDragging = [&](Vector2 p, PointerEventData*) { seen.push_back("drag " + std::to_string(int(p.x))); };
    drag->onDragEnd = [&](Vector2 p, PointerEventData*) { seen.push_back("end " + std::to_string(int(p.x))); };
    drag->onTouchEnd = [&](Vector2 p, PointerEventData*) { seen.push_back("up " + std::to_string(int(p.x))); };
    int triggered = 0;
    EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerDown;
    entry.callback.AddListener([&](BaseEventData*) { ++triggered; });
    // The relay has its own delegates, but entries in the trigger list must keep working beside
    // them.
    drag->triggers.push_back(entry);
    Press(300, 300);
    Frame();
    // Moves 40 pixels while pressed, which is enough to start a drag.
    Move(340, 300);
    Frame();
    Release(340, 300);
    Frame();
    // The drag begins at the place the pointer has reached, 340, not where it was pressed, and the
    // touch end comes before the drag end.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 300", "begin 340", "drag 340", "up 340", "end 340"}));
    EXPECT_EQ(triggered, 1);
    drag->onDragBegin = nullptr;
    drag->OnBeginDrag(nullptr);  // unset delegates are skipped
}

}  // namespace
