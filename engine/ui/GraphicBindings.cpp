// Lua bindings of graphics: the base graphic, images and texts.
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/Material.h"
#include "engine/Texture.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Properties given without a setter, such as depth and canvas, are read-only for scripts. Reading
// material yields the shared default when none is assigned. The dirty methods are virtual and are
// called through member pointers, so on a text SetVerticesDirty also invalidates the layout.
static void BindGraphicClass() {
    lua::Class<Graphic>("Engine.UI.Graphic")
        .Base<MonoBehaviour>()
        .Property("color", &Graphic::color, &Graphic::set_color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("material", &Graphic::material, &Graphic::set_material)
        .Property("depth", &Graphic::depth)
        .Property("canvas", &Graphic::canvas)
        .Property("rectTransform", &Graphic::rectTransform)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Method("SetAllDirty", &Graphic::SetAllDirty);
}

// The sprite getters are lambdas that return the shared_ptr by value, so the caller receives an
// owner of its own rather than a reference into the image. The type crosses as its number, for
// example 3 for Filled. fillAmount goes through its setter and is therefore clamped to 0..1.
static void BindImageClass() {
    lua::Class<Image>("Engine.UI.Image")
        .Base<Graphic>()
        .Property("sprite", [](Image& i) { return i.sprite(); }, &Image::set_sprite)
        .Property("overrideSprite", [](Image& i) { return i.overrideSprite(); }, &Image::set_overrideSprite)
        .Property("type", [](Image& i) { return static_cast<int>(i.type); }, [](Image& i, int t) { i.type = static_cast<Image::Type>(t); })
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Property("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

// Setting text goes through the virtual set_text, so an override in a derived class runs too.
// Style and alignment cross as their numbers. Reading preferredWidth or preferredHeight measures
// the text again each time, so a script should keep the value rather than read it in a loop.
static void BindTextClass() {
    lua::Class<Text>("Engine.UI.Text")
        .Base<Graphic>()
        .Property("text", [](Text& t) { return t.text(); }, [](Text& t, const std::string& s) { t.set_text(s); })
        .Property("fontSize", &Text::fontSize, &Text::set_fontSize)
        .Property("fontStyle", [](Text& t) { return static_cast<int>(t.fontStyle); }, [](Text& t, int s) { t.fontStyle = static_cast<FontStyle>(s); })
        .Property("alignment", [](Text& t) { return static_cast<int>(t.alignment); }, [](Text& t, int a) { t.alignment = static_cast<TextAnchor>(a); })
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Property("preferredWidth", &Text::preferredWidth)
        .Property("preferredHeight", &Text::preferredHeight);
}

// Graphic comes before the two classes that name it as their base.
void BindGraphicClasses() {
    BindGraphicClass();
    BindImageClass();
    BindTextClass();
}
