// The quality tier, effects, helpers and rich text as the scripts reach them.
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Texture.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/support/LuaTest.h"
#include "ui/BlurIterator.h"
#include "ui/Dragable.h"
#include "ui/PlayBtnScale.h"
#include "ui/Rotation.h"
#include "ui/TMP_EventHandle.h"
#include "ui/Tab.h"
#include "ui/SetParticleColor.h"
#include "ui/SpriteBehaviour.h"
#include "ui/UIRichText.h"

using namespace engine;

namespace {

// Fixture for everything below. funLoadSprite is a static member, so a loader installed by one
// test would still be set when the next one starts. It is cleared before the base teardown, so
// that nothing running in or after that step can call a script function through it.
class UiEffectsLua : public glyph_test::LuaTest {
protected:
    void TearDown() override {
        UIRichText::funLoadSprite = nullptr;
        LuaTest::TearDown();
    }
};

TEST_F(UiEffectsLua, StaticHelpersAndTheQualityTier) {
    // Stored before the chunk runs, so the preference is already in place when the script asks for
    // the tier and expects MIDDLE_QUALITY.
    PlayerPrefs::SetInt("quality", 300);
    // The expectations sit in the chunk as Lua asserts, so the calls go through the script
    // bindings and not straight to the C++ functions. The text length works out at half the font
    // size per character: two characters at size 20 give 20.
    env->DoString(R"(
        assert(CS.UIUtil.IsHasSpecialChar("a b") == true)
        assert(CS.UIUtil.IsHasSpecialChar("abc") == false)
        assert(CS.UIUtil.hasNotch() == false and CS.UIUtil.IsNotchInitDone() == false)
        assert(CS.UIUtil.GetNotchHeight() == 0)
        local t = CS.Engine.GameObject("T"):AddComponent(typeof(CS.Engine.UI.Text))
        t.fontSize = 20
        assert(CS.UIUtil.CalculateLengthOfText("ab", t) == 20)
        assert(CS.CollisionUtil.RectAndCircleReflect(0, 0, 1, 1, 0, 0, 1, 1) == "")
        assert(CS.CollisionUtil.CircleAndCircleReflect(0, 0, 1, 1, 1, 1, 1, 1) == "")
        assert(CS.PerformanceSettings.GetQualityConfig() == CS.Quality.MIDDLE_QUALITY)
        assert(type(CS.PerformanceSettings._matchCPU_Android()) == "number")
    )");
    // The name differs from the bound IsHasSpecialChar only in its lower-case c. The call has to
    // fail, and the error text has to contain the name as the script spelled it.
    EXPECT_NE(Fails("CS.UIUtil.IsHasSpecialchar('x')").find("IsHasSpecialchar"), std::string::npos);
}

TEST_F(UiEffectsLua, ComponentsCalledByScripts) {
    auto* go = GameObject::Create("Fx");
    auto* sprites = go->AddComponent<SpriteBehaviour>();
    auto tex = std::make_shared<Texture2D>(4, 2);
    // One sprite covering the whole 4 x 2 texture. The list and the image share it, so the lookups
    // by name and the blur start from the same object.
    sprites->sprites.push_back(Sprite::Create(tex, Rect(0, 0, 4, 2)));
    sprites->sprites.back()->set_name("star");
    auto* image = go->AddComponent<Image>();
    image->set_sprite(sprites->sprites.back());
    auto* blur = go->AddComponent<BlurIterator>();
    blur->m_RawImage = image;
    blur->m_Material = std::make_shared<Material>(shaders::kBlur);
    go->AddComponent<ParticleSystem>();
    go->AddComponent<SetParticleColor>();
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* target = GameObject::Create("Target");
    // The camera keeps its default place at the origin, so a target at z 10 lies straight ahead of
    // it, on the ray through the middle of the screen.
    target->transform()->set_position({0, 0, 10});
    target->AddComponent<BoxCollider>();
    // Has to come before the chunk: (400, 300) is the screen centre only at 800 x 600, and the
    // raycast and the world point both rely on that.
    Screen::SetSize(800, 600);
    // Indices count from 0 here. With a single sprite, index 1 is past the end and gives nil,
    // while -1 raises an error that pcall catches. The world point is asked for at depth 3 from a
    // camera at z 0, hence z 3.
    env->DoString(R"(
        local go = CS.Engine.GameObject.Find("Fx")
        local list = go:GetComponent(typeof(CS.SpriteBehaviour))
        assert(list:ContainsSpriteName("star"))
        assert(list:Get("star").name == "star")
        assert(list:GetByIndex(1) == nil)
        local ok = pcall(function() return list:GetByIndex(-1) end)
        assert(not ok)
        go:GetComponent(typeof(CS.BlurIterator)):Blur()
        go:GetComponent(typeof(CS.SetParticleColor)):setColor(CS.Engine.Color(1, 0, 0, 1))
        local cam = CS.Engine.GameObject.Find("Camera"):GetComponent(typeof(CS.Engine.Camera))
        local hit = CS.PhysicsRaycastX.Raycast(cam, CS.Engine.Vector3(400, 300, 0), -1)
        assert(hit.name == "Target")
        local p = CS.ReLoadMethodUseTool.ScreenToWorldPoint(cam, CS.Engine.Vector3(400, 300, 3))
        assert(math.abs(p.z - 3) < 1e-4)
    )");
    // One Blur() call halves each side of the image's sprite: 4 x 2 becomes 2 x 1.
    EXPECT_EQ(image->sprite()->rect(), Rect(0, 0, 2, 1));
    EXPECT_TRUE(go->GetComponent<ParticleSystem>()->main.startColor.Evaluate(0) == Color(1, 0, 0, 1));
}

TEST_F(UiEffectsLua, RichTextLinksSpritesAndTheDragRelay) {
    auto* go = GameObject::Create("Rich");
    go->AddComponent<RectTransform>()->set_sizeDelta({200, 100});
    auto* rich = go->AddComponent<UIRichText>();
    auto* drag = GameObject::Create("Drag")->AddComponent<Dragable>();
    // The tables and the result variables are globals on purpose: the later DoString and GetGlobal
    // calls read them after this chunk and its locals have ended.
    env->DoString(R"(
        clicked = {}
        loaded = {}
        CS.UIRichText.funLoadSprite = function(name)
            loaded[#loaded + 1] = name
            return nil
        end
        local rich = CS.Engine.GameObject.Find("Rich"):GetComponent(typeof(CS.UIRichText))
        rich.onHrefClick:AddListener(function(name) clicked[#clicked + 1] = name end)
        rich.text = "go <a href=shop>shop</a> <quad name=gem size=10 width=1 />"
        rich:SetVerticesDirty()
        local drag = CS.Engine.GameObject.Find("Drag"):GetComponent(typeof(CS.Dragable))
        drag.onDragBegin = function(pos) began = pos.x end
        drag.onDragging = function(pos, data) dragged = pos.x end
        drag.onTouchBegin = function(pos, data) touched = data ~= nil end
    )");
    // The link markup is removed and its caption stays, while the quad tag is kept whole in the
    // output.
    EXPECT_EQ(rich->m_OutputText, "go shop <quad name=gem size=10 width=1 />");
    env->DoString("nloaded = #loaded");
    // Only a lower bound, because the chunk both assigns the text and calls SetVerticesDirty, and
    // the loader may run for either.
    EXPECT_GE(env->GetGlobal<int>("nloaded"), 1);
    // The event is raised directly, so this covers the path from the event to the Lua listener,
    // not the hit test on the link's area.
    rich->onHrefClick().Invoke("shop");
    env->DoString("firstClick = clicked[1]");
    EXPECT_EQ(env->GetGlobal<std::string>("firstClick"), "shop");
    // The handlers are called by hand, so the data needs no event system. Its x of 12 is what the
    // begin and drag callbacks must pass on.
    PointerEventData data(nullptr);
    data.position = {12, 34};
    drag->OnBeginDrag(&data);
    drag->OnDrag(&data);
    drag->OnPointerDown(&data);
    EXPECT_EQ(env->GetGlobal<int>("began"), 12);
    EXPECT_EQ(env->GetGlobal<int>("dragged"), 12);
    EXPECT_TRUE(env->GetGlobal<bool>("touched"));
}

// The sprite loader may destroy the text it loads for (or the text's object), or replace itself,
// while the inline images are refreshed: the refresh stops at the destroyed text and makes nothing more.
TEST_F(UiEffectsLua, TheSpriteLoaderMayDestroyTheTextOrReplaceItself) {
    // Each row is a statement run inside the loader, with two images in the text. Destroying the
    // object or the component at once stops after the first call; the object takes its image with
    // it, the component leaves that one behind. A replacement loader gets the second call and
    // counts it too. The deferred Destroy changes nothing during the refresh, so both images are
    // made.
    struct Row {
        const char* inLoader;
        int loads;         // loader calls for the two images
        size_t images;     // image objects left under the text's object
    } rows[] = {
        {"CS.Engine.Object.DestroyImmediate(rich.gameObject)", 1, 0},
        {"CS.Engine.Object.DestroyImmediate(rich)", 1, 1},
        {"CS.UIRichText.funLoadSprite = function(name) loads = loads + 1 return nil end", 2, 2},
        {"CS.Engine.Object.Destroy(rich.gameObject)", 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inLoader);
        auto* go = GameObject::Create("Rich");
        go->AddComponent<RectTransform>()->set_sizeDelta({200, 100});
        go->AddComponent<UIRichText>();
        // Some rows destroy the object inside the chunk, which leaves the raw pointer dangling.
        // The cleanup below goes through this handle instead.
        Handle<GameObject> object(go);
        // The text is assigned last because the assignment itself runs the refresh. The loader and
        // the globals it uses must be in place by then.
        env->DoString(std::string(R"(
            loads = 0
            rich = CS.Engine.GameObject.Find("Rich"):GetComponent(typeof(CS.UIRichText))
            CS.UIRichText.funLoadSprite = function(name)
                loads = loads + 1
                )") + row.inLoader + R"(
                return nil
            end
            rich.text = "<quad name=a size=10 width=1 /> and <quad name=b size=10 width=1 />"
        )");
        EXPECT_EQ(env->GetGlobal<int>("loads"), row.loads);
        size_t images = 0;
        // Looks through the objects of the whole scene, not just the children of this text, so
        // images left over from an earlier row would be counted as well.
        for (GameObject* g : AllGameObjects()) images += g->name() == "Image" && g->activeInHierarchy();
        EXPECT_EQ(images, row.images);
        // Lets the deferred Destroy of the last row take effect. Rows whose object is still alive
        // are cleaned up by hand, so that the next Find("Rich") meets only the new object.
        eng.Frames(1);
        if (GameObject* g = object.get()) Object::DestroyImmediate(g);
        env->DoString("rich = nil");
    }
}

// The authored components, set up from a script, behave as their fields say.
TEST_F(UiEffectsLua, ComponentFieldsSetFromScriptsTakeEffect) {
    auto* go = GameObject::Create("Comp");
    go->AddComponent<RectTransform>();
    auto* hook = go->AddComponent<TMP_EventHandle>();
    auto* press = go->AddComponent<PlayBtnScale>();
    auto* spin = GameObject::Create("Spin")->AddComponent<Rotation>();
    auto* tab = GameObject::Create("Tab")->AddComponent<Tab>();
    // The pointer is kept from here because the page is switched off by the script, and Find does
    // not return inactive objects.
    GameObject* page = GameObject::Create("Page");
    // ValueChange(false) is called after the page is connected, so it has an object to switch off.
    // The closing asserts check only that those types are visible to scripts, not what they do.
    env->DoString(R"(
        local go = CS.Engine.GameObject.Find("Comp")
        links = 0
        go:GetComponent(typeof(CS.TMP_EventHandle)).OnClickedOnLinkEvent = function() links = links + 1 end
        go:GetComponent(typeof(CS.PlayBtnScale)).Scale = 0.5
        local spin = CS.Engine.GameObject.Find("Spin"):GetComponent(typeof(CS.Rotation))
        spin.angle = 60
        spin.axis = CS.Engine.Vector3(0, 0, 1)
        local tab = CS.Engine.GameObject.Find("Tab"):GetComponent(typeof(CS.Tab))
        tab.m_connectGameobj = CS.Engine.GameObject.Find("Page")
        tab:ValueChange(false)
        assert(CS.ScreenFit.STANDARD_WIDTH == 1136 and CS.ScreenFit.STANDARD_HEIGHT == 640)
        assert(CS.Fps ~= nil and CS.SimpleBlur ~= nil and CS.SimpleBlurTex ~= nil and CS.SetTexture ~= nil)
        assert(CS.EdgeCheker ~= nil and CS.GroundRandom ~= nil and CS.TrailClear ~= nil and CS.PlayBtnSFX ~= nil)
        assert(CS.AutoUpdateTransRectHeight ~= nil and CS.EditorParticalSystemTools ~= nil)
    )");
    PointerEventData data(nullptr);
    hook->OnPointerClick(&data);
    EXPECT_EQ(env->GetGlobal<int>("links"), 1);
    press->OnPointerDown(&data);
    // Checked before any frame has run, so the press has to apply the scale at once and on all
    // three axes.
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(page->activeSelf());
    eng.Frames(30, 0.05f);  // 1.5 s at 60 degrees per second about z
    // Thirty steps of 3 degrees add up to 90; the tolerance leaves room for rounding along the
    // way.
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 90, 0.05);
    EXPECT_EQ(tab->m_connectGameobj.get(), page);
}

}  // namespace
