// The small UI behaviours and the helpers scripts call.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Texture.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "tests/engine/ui_fixture.h"
#include "ui/AutoUpdateTransRectHeight.h"
#include "ui/PhysicsRaycastX.h"
#include "ui/PlayBtnSFX.h"
#include "ui/PlayBtnScale.h"
#include "ui/ReLoadMethodUseTool.h"
#include "ui/SpriteBehaviour.h"
#include "ui/TMP_EventHandle.h"
#include "ui/Tab.h"
#include "ui/UIUtil.h"

using namespace engine;

namespace {

// Drives small UI components through simulated pointer input and direct setters, then checks what
// they leave behind: scale, played sounds, active objects, rect sizes, looked-up sprites. The
// fixture adds one canvas to the UI world, and the pointer tests place square images on it at
// known screen points, press there, and step a frame before reading the result. The text and
// picking tests at the end use no fixture and open their own ScopedEngine, because they need no
// canvas. Audio's played list is static state, so the sound test clears it before and after
// itself.
class Helpers : public uitest::UiWorld {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiWorld::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // Press and release share one point and one frame, so nothing can be observed in between. A
    // test that needs the held state calls Press and Frame itself.
    void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
        Frame();
    }
};

TEST_F(Helpers, PressShrinksTheButtonAndReleaseRestoresIt) {
    GameObject* button = MakeImage("Play", canvas->transform(), 500, 500, 100, 100);
    button->AddComponent<PlayBtnScale>();
    Press(500, 500);
    Frame();
    // The shrink covers z as well as x, and 0.8 has no exact float form, hence the tolerance. The
    // restored scale is compared exactly, so a release has to put back 1 and not multiply its way
    // there.
    EXPECT_NEAR(button->transform()->localScale().x, 0.8f, 1e-6);
    EXPECT_NEAR(button->transform()->localScale().z, 0.8f, 1e-6);
    Release(500, 500);
    Frame();
    EXPECT_EQ(button->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(Helpers, ClickSoundsAndLinkHookFireOnClicks) {
    // The list of played clips outlives a test, so sounds from earlier ones must go before this
    // one compares the whole list.
    Audio::ClearPlayed();
    GameObject* a = MakeImage("Sound", canvas->transform(), 200, 200, 100, 100);
    a->AddComponent<PlayBtnSFX>()->m_AudioClipID = "ui_click";
    GameObject* silent = MakeImage("Silent", canvas->transform(), 600, 200, 100, 100);
    // The clip id is left as it is by default; a click here must add no entry to the played list.
    silent->AddComponent<PlayBtnSFX>();
    GameObject* link = MakeImage("Link", canvas->transform(), 200, 600, 100, 100);
    int linkClicks = 0;
    link->AddComponent<TMP_EventHandle>()->OnClickedOnLinkEvent = [&] { ++linkClicks; };
    GameObject* bare = MakeImage("Bare", canvas->transform(), 600, 600, 100, 100);
    // With the hook unset, the click must pass without calling anything.
    bare->AddComponent<TMP_EventHandle>();
    Click(200, 200);
    Click(600, 200);
    Click(200, 600);
    Click(600, 600);
    // Comparing the complete list shows two things at once: "ui_click" was played exactly once,
    // and the button without a clip added nothing.
    EXPECT_EQ(Audio::played(), std::vector<std::string>{"ui_click"});
    EXPECT_EQ(linkClicks, 1);
    Audio::ClearPlayed();
}

TEST_F(Helpers, TabShowsItsObjectWhileOn) {
    GameObject* page = GameObject::Create("Page");
    // The page starts hidden so that a visible page can be put down to the tab.
    page->SetActive(false);
    GameObject* tabGo = MakeImage("Tab", canvas->transform(), 500, 500, 100, 100);
    auto* tab = tabGo->AddComponent<Tab>();
    tab->m_connectGameobj = page;
    // Setting the state without notification raises no change event, so the page can appear
    // through the start step alone.
    tab->SetIsOnWithoutNotify(true);
    Frame();  // start applies the current state
    EXPECT_TRUE(page->activeSelf());
    tab->set_isOn(false);
    EXPECT_FALSE(page->activeSelf());
    // This time the state changes through the pointer instead of the setter; the tab is off, so
    // the click turns it on.
    Click(500, 500);
    EXPECT_TRUE(tab->isOn());
    EXPECT_TRUE(page->activeSelf());
    tab->m_connectGameobj = nullptr;
    tab->set_isOn(false);  // no linked object: nothing to do
}

TEST_F(Helpers, ParentFollowsTheChildHeightOnceItChangesByTwo) {
    auto* parentGo = GameObject::Create("Parent", canvas->transform());
    auto* parent = parentGo->AddComponent<RectTransform>();
    parent->set_sizeDelta({300, 50});
    auto* childGo = GameObject::Create("Child", parentGo->transform());
    auto* child = childGo->AddComponent<RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the child's real size. With stretched
    // anchors, resizing the parent would change the child's height again.
    child->set_anchorMin({0.5f, 0.5f});
    child->set_anchorMax({0.5f, 0.5f});
    child->set_sizeDelta({200, 100});
    auto* follow = childGo->AddComponent<AutoUpdateTransRectHeight>();
    follow->baseFixedHeight = 20;
    // The compared height is the child's height plus baseFixedHeight: 100 + 20 = 120. Starting
    // oldHeight there means the first resize is measured from no difference.
    follow->oldHeight = 120;
    logs.clear();
    // 101 + 20 = 121 is one away from 120, too little to resize the parent, yet the log line is
    // still written.
    child->set_sizeDelta({200, 101});
    EXPECT_EQ(parent->sizeDelta(), Vector2(300, 50));
    EXPECT_TRUE(logs.contains("AutoUpdateTransRectHeight    Child old = 120 cur:121"));
    // 103 + 20 = 123 is far enough from 120: the parent takes that height and the child's width of
    // 210, and 123 becomes the new oldHeight.
    child->set_sizeDelta({210, 103});
    EXPECT_EQ(parent->sizeDelta(), Vector2(210, 123));
    EXPECT_FLOAT_EQ(follow->oldHeight, 123);
    follow->isModifyWidth = false;
    // 110.5 + 20 = 130.5 is applied, but with isModifyWidth off the child's width of 50 is ignored
    // and the parent keeps 210.
    child->set_sizeDelta({50, 110.5f});
    EXPECT_EQ(parent->sizeDelta(), Vector2(210, 130.5f));
    EXPECT_TRUE(logs.contains("old = 123 cur:130.5"));
}

TEST_F(Helpers, SpriteListLooksUpByNameAndIndex) {
    auto* list = GameObject::Create("Sprites")->AddComponent<SpriteBehaviour>();
    auto tex = std::make_shared<Texture2D>(4, 4);
    // The repeated name is there to fix which of two equal entries a lookup returns.
    for (const char* n : {"star", "coin", "star"}) {
        list->sprites.push_back(Sprite::Create(tex, Rect(0, 0, 4, 4)));
        list->sprites.back()->set_name(n);
    }
    list->sprites.insert(list->sprites.begin(), nullptr);  // an empty slot in the authored list
    EXPECT_TRUE(list->ContainsSpriteName("coin"));
    EXPECT_FALSE(list->ContainsSpriteName("Coin"));
    // The list is now null, star, coin, star. The lookup has to step over the empty slot and stop
    // at the first match, index 1.
    EXPECT_EQ(list->Get("star"), list->sprites[1]);
    EXPECT_EQ(list->Get("gem"), nullptr);
    EXPECT_EQ(list->GetByIndex(2), list->sprites[2]);
    // Index 4 equals the list's size and gives null, while a negative index throws; callers get
    // two different answers for the two ends.
    EXPECT_EQ(list->GetByIndex(4), nullptr);
    EXPECT_THROW(list->GetByIndex(-1), std::out_of_range);
    Object::DestroyImmediate(list->gameObject());
}

TEST(UIUtilTest, SpecialCharactersAndTextWidth) {
    struct Case {
        const char* text;
        bool special;
    } cases[] = {
        {"abc", false},         {"", false},
        {"a b", true},          {"a,b", true},
        {"ok\xF0\x9F\x98\x80", true},  // U+1F600, a pair in UTF-16
        {"\xE2\x9C\x82", true},        // U+2702, first of the dingbats
        {"\xE2\x9E\xB1", false},       // U+27B1, past them
        {"a\xE3\x80\x82", true},       // U+3002 ideographic full stop
        {"a+b=c$", false},             // symbols are no punctuation
        {"a\xC2\xA0", true},           // no-break space
        {"\xFF\xFE", false},           // invalid bytes read as U+FFFD
    };
    for (const Case& c : cases) EXPECT_EQ(UIUtil::IsHasSpecialChar(c.text), c.special) << c.text;

    engine::testing::ScopedEngine env;
    auto* text = GameObject::Create("T")->AddComponent<Text>();
    text->set_fontSize(20);
    // At size 20 a narrow glyph is 10 wide, so "abc" gives 3 * 10 = 30.
    text->fontStyle = FontStyle::Bold;  // widths are measured in the normal style
    EXPECT_EQ(UIUtil::CalculateLengthOfText("abc", text), 30);
    // 20 for the wide character plus 10 for the narrow one. The literal is split because a hex
    // escape takes in as many hex digits as follow, and the "a" would become part of it.
    EXPECT_EQ(UIUtil::CalculateLengthOfText("\xE4\xB8\xAD" "a", text), 30);  // a wide character and a narrow one
    // A character outside the 16-bit range adds no width, and a missing text component gives 0
    // instead of failing.
    EXPECT_EQ(UIUtil::CalculateLengthOfText("\xF0\x9F\x98\x80", text), 0);
    EXPECT_EQ(UIUtil::CalculateLengthOfText("abc", nullptr), 0);
    EXPECT_FALSE(UIUtil::hasNotch());
    EXPECT_FALSE(UIUtil::IsNotchInitDone());
    EXPECT_EQ(UIUtil::GetNotchHeight(), 0);
}

TEST(PhysicsPick, FirstColliderUnderTheScreenPointOnTheMaskedLayers) {
    engine::testing::ScopedEngine env;
    // Fixes the screen size so that (400, 300) is its middle, where the camera's ray runs straight
    // along z through both boxes.
    Screen::SetSize(800, 600);
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    auto* near = GameObject::Create("Near");
    near->transform()->set_position({0, 0, 10});
    near->AddComponent<BoxCollider>();
    near->set_layer(3);
    auto* far = GameObject::Create("Far");
    far->transform()->set_position({0, 0, 20});
    far->AddComponent<BoxCollider>()->size = {5, 5, 1};
    Vector3 centre(400, 300, 0);
    EXPECT_EQ(PhysicsRaycastX::Raycast(cam, centre, -1), near->transform());
    // The mask has each bit set except bit 3, so the ray passes through the nearer box on layer 3
    // and reaches the one behind it.
    EXPECT_EQ(PhysicsRaycastX::Raycast(cam, centre, ~(1 << 3)), far->transform());
    EXPECT_EQ(PhysicsRaycastX::Raycast(cam, Vector3(0, 0, 0), -1), nullptr);
    EXPECT_EQ(PhysicsRaycastX::Raycast(nullptr, centre, -1), nullptr);

    // The point's z is the distance in front of the camera. The camera stands at the origin, so
    // the middle of the screen at distance 5 is (0, 0, 5).
    Vector3 world = ReLoadMethodUseTool::ScreenToWorldPoint(cam, Vector3(400, 300, 5));
    EXPECT_NEAR(world.z, 5, 1e-4);
    EXPECT_NEAR(world.x, 0, 1e-4);
    // Unlike the raycast, which returns null without a camera, this helper throws.
    EXPECT_THROW(ReLoadMethodUseTool::ScreenToWorldPoint(nullptr, centre), std::invalid_argument);
}

}  // namespace
