// Lua bindings of textures, render textures and sprites.
#include "engine/Texture.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

static void BindTextureClass() {
    lua::Class<Texture>("Engine.Texture")
        .Base<Object>()
        .Property("width", &Texture::width)
        .Property("height", &Texture::height);
}

// Textures constructed from Lua take the C++ defaults, RGBA32 with a mip chain. Apply is wrapped
// in a lambda because a member pointer does not carry default arguments; the ReadPixels wrapper
// drops the bool result.
static void BindTexture2DClass() {
    lua::Class<Texture2D>("Engine.Texture2D")
        .Base<Texture>()
        .CtorFn([](int w, int h) { return std::make_shared<Texture2D>(w, h); })
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("Apply", [](Texture2D& t) { t.Apply(); })
        .Method("LoadImage", &Texture2D::LoadImage)
        .Method("EncodeToPNG", &Texture2D::EncodeToPNG)
        .Method("ReadPixels", [](Texture2D& t, const Rect& r, int x, int y) { t.ReadPixels(r, x, y); });
}

// The two GetTemporary entries differ in argument count and stand in for the C++ default depth of
// 0; the format is Default in both, as it is in the constructor.
static void BindRenderTextureClass() {
    lua::Class<RenderTexture>("Engine.RenderTexture")
        .Base<Texture>()
        .CtorFn([](int w, int h, int depth) { return std::make_shared<RenderTexture>(w, h, depth); })
        .Method("DiscardContents", &RenderTexture::DiscardContents)
        .StaticProperty("active", &RenderTexture::active, &RenderTexture::set_active)
        .Static("GetTemporary", [](int w, int h) { return RenderTexture::GetTemporary(w, h); })
        .Static("GetTemporary", [](int w, int h, int depth) { return RenderTexture::GetTemporary(w, h, depth); })
        .Static("ReleaseTemporary", &RenderTexture::ReleaseTemporary);
}

// Create takes a normalized pivot, but the pivot property answers pixels: (0.5, 0.5) on a 64 by 32
// rectangle reads back as (32, 16). The shorter Create uses 100 pixels per unit.
static void BindSpriteClass() {
    lua::Class<Sprite>("Engine.Sprite")
        .Base<Object>()
        .Property("texture", &Sprite::texture)
        .Property("rect", &Sprite::rect)
        .Property("pivot", &Sprite::pivot)
        .Property("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Static("Create", [](std::shared_ptr<Texture2D> t, const Rect& r, const Vector2& pivot) { return Sprite::Create(std::move(t), r, pivot); })
        .Static("Create", [](std::shared_ptr<Texture2D> t, const Rect& r, const Vector2& pivot, float ppu) {
            return Sprite::Create(std::move(t), r, pivot, ppu);
        });
}

// Registers Texture before the two classes that name it as their base.
void BindTextureClasses() {
    BindTextureClass();
    BindTexture2DClass();
    BindRenderTextureClass();
    BindSpriteClass();
}
