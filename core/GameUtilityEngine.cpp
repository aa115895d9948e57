// Engine-side helpers of GameUtility: canvas match, transform setters, clock, angle, Java class
// helpers and texture read-back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "core/GameUtility.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "platform/AndroidInterop.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Wraps common engine calls so that callers pass plain numbers and objects. The transform setters
// reach the transform through one null-checked lookup, and the single-coordinate ones read the
// vector, change one component and write it back. Null game objects, textures and Java classes
// raise std::invalid_argument, whereas a null canvas scaler is ignored. The texture read-back
// swaps the engine's active render texture and puts the former one back at the end.
Transform* TransformOf(GameObject* go) {
    if (!go) throw std::invalid_argument("Value cannot be null. (Parameter 'go')");
    return go->transform();
}

// Replaces one coordinate (0 x, 1 y, 2 z) of the world or local position.
void SetCoordinate(GameObject* go, bool world, int axis, float v) {
    Transform* t = TransformOf(go);
    // The setters take a whole vector, so the current one is read first and its other two
    // coordinates go back unchanged. Reading and writing must stay in the same space, or the
    // untouched coordinates would shift under a moved parent.
    Vector3 p = world ? t->position() : t->localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    if (world) t->set_position(p);
    else t->set_localPosition(p);
}

template <class T>
void Require(const T& p, const char* name) {
    if (!p) throw std::invalid_argument(std::string("Value cannot be null. (Parameter '") + name + "')");
}

}  // namespace

int GameUtility::ScreenOrientation() { return static_cast<int>(engine::Screen::orientation()); }

void GameUtility::InitScreenMacthMode(engine::CanvasScaler* scaler, const engine::Vector2& resolution) {
    if (!scaler) return;
    // A 1920x1080 design gives 1.78. A 2400x1080 screen (2.22) is wider, so the height is matched
    // with 1; a 1024x768 screen (1.33) is narrower, so the width is matched with 0. Equal ratios
    // match the height.
    const float design = resolution.x / resolution.y;
    const float screen = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // A design wider than the screen keeps its width; otherwise its height.
    scaler->set_matchWidthOrHeight(design > screen ? 0.0f : 1.0f);
}

void GameUtility::SetPosition(GameObject* go, float x, float y, float z) { TransformOf(go)->set_position({x, y, z}); }
void GameUtility::SetLocalPosition(GameObject* go, float x, float y, float z) { TransformOf(go)->set_localPosition({x, y, z}); }

void GameUtility::SetPositionX(GameObject* go, float x) { SetCoordinate(go, true, 0, x); }
void GameUtility::SetPositionY(GameObject* go, float y) { SetCoordinate(go, true, 1, y); }
void GameUtility::SetPositionZ(GameObject* go, float z) { SetCoordinate(go, true, 2, z); }
void GameUtility::SetLocalPositionX(GameObject* go, float x) { SetCoordinate(go, false, 0, x); }
void GameUtility::SetLocalPositionY(GameObject* go, float y) { SetCoordinate(go, false, 1, y); }
void GameUtility::SetLocalPositionZ(GameObject* go, float z) { SetCoordinate(go, false, 2, z); }

void GameUtility::SetRotation(GameObject* go, float x, float y, float z, float w) { TransformOf(go)->set_rotation({x, y, z, w}); }
void GameUtility::SetLocalRotation(GameObject* go, float x, float y, float z, float w) {
    TransformOf(go)->set_localRotation({x, y, z, w});
}
void GameUtility::SetLocalScale(GameObject* go, float x, float y, float z) { TransformOf(go)->set_localScale({x, y, z}); }

int64_t GameUtility::GetTimeStamp() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The result is in degrees and negative on the side of positive x: (1, 0) gives -90, (-1, 0) gives
// 90 and (0, -1) gives -180, since an x of zero counts as positive.
float GameUtility::GetAngle(float x, float y) {
    // Angle between (x, 0, y) and the forward axis (0, 0, 1), signed by the side of x.
    const float d = static_cast<float>(std::sqrt(static_cast<double>((x * x + y * y) * 1.0f)));
    float theta = 0.0f;
    // A vector of almost no length has no direction, and dividing by zero would give NaN; theta
    // then stays 0.
    if (d >= 1e-15f) {
        // Rounding can push the quotient just past 1 in size, where acos returns NaN.
        const float c = std::clamp(y / d, -1.0f, 1.0f);
        theta = static_cast<float>(std::acos(static_cast<double>(c))) * 57.29578f;
    }
    const float s = x >= 0.0f ? 1.0f : -1.0f;
    return -(s * theta);
}

std::shared_ptr<platform::AndroidJavaObject> GameUtility::getJavaObjecOfJavaClass(
    const std::shared_ptr<platform::AndroidJavaClass>& javaClass, std::string_view objectName) {
    Require(javaClass, "javaClass");
    platform::JavaValue v = javaClass->GetStatic(objectName);
    // An empty value is a valid answer and becomes null; a value that is neither empty nor an
    // object throws.
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    if (auto* o = std::get_if<platform::JavaObjectPtr>(&v)) return *o;
    throw platform::AndroidJavaException("java.lang.NoSuchFieldError: field " + std::string(objectName) + " of " +
                                         javaClass->className() + " does not hold an object");
}

void GameUtility::callJaveStaticMethod(const std::shared_ptr<platform::AndroidJavaClass>& javaClass,
                                       std::string_view methodName) {
    Require(javaClass, "javaClass");
    javaClass->CallStatic(methodName);
}

std::shared_ptr<engine::Texture2D> GameUtility::rt2Tex2D(const std::shared_ptr<engine::RenderTexture>& rTex,
                                                         const engine::Rect& rect) {
    Require(rTex, "rTex");
    // A new texture is zero-filled: whatever lies outside the rectangle stays zero.
    auto tex = std::make_shared<engine::Texture2D>(rTex->width(), rTex->height(), engine::TextureFormat::RGB24, false);
    const float x0 = std::clamp(rect.x, 0.0f, static_cast<float>(rTex->width()));
    const float y0 = std::clamp(rect.y, 0.0f, static_cast<float>(rTex->height()));
    // The lower bound x0 keeps the width from going negative. With a texture 100 wide, a rectangle
    // from -10 to 40 is cut to x0 = 0 and x1 = 40, and one from 120 to 150 collapses to a width of
    // 0 at 100.
    const float x1 = std::clamp(rect.xMax(), x0, static_cast<float>(rTex->width()));
    const float y1 = std::clamp(rect.yMax(), y0, static_cast<float>(rTex->height()));
    std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
    // ReadPixels is given no source, so the render texture has to be the active one while it runs.
    // The pixels land at the texture's origin, not at the rectangle's own offset.
    engine::RenderTexture::set_active(rTex);
    tex->ReadPixels({x0, y0, x1 - x0, y1 - y0}, 0, 0);
    tex->Apply();
    engine::RenderTexture::set_active(previous);
    return tex;
}

GameUtility::Bytes GameUtility::EncodeTextureToPng(const std::shared_ptr<engine::Texture2D>& tex) {
    Require(tex, "tex");
    return engine::EncodeArrayToPNG(tex->GetRawTextureData(), tex->format(), tex->width(), tex->height());
}
