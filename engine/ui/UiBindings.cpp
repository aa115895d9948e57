// Lua bindings of the engine UI (rectangle transforms, canvases and their scaler, cameras, graphics,
// controls with their events, the event system and its records) and of the physics queries.
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/Material.h"
#include "engine/Texture.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// A control's event as scripts see it (button.onClick:AddListener(fn)): a copy that reaches the
// event through its owner while the owner lives.
template <class Owner, class... A>
struct EventRef {
    // Weak link to the control: get() yields null once the owner is destroyed, so a script may
    // keep the event value longer than the control without holding a dangling pointer.
    Handle<Owner> owner;
    // Accessor that picks which event of the owner is meant. Because it is data and not part of
    // the type, one EventRef type can serve several events with the same signature, as InputField
    // does for onValueChanged and onEndEdit.
    UIEvent<A...>& (Owner::*get)() = nullptr;
    // Resolves the owner again on each call and caches nothing, since the control may be destroyed
    // between two script calls. A dead owner ends in a runtime_error, so callers can use the
    // result without a null check. The pointer is meant for immediate use within the calling
    // method and must not be stored, because it points into the owner.
    UIEvent<A...>* event() const {
        Owner* o = owner.get();
        if (!o) throw std::runtime_error("the event's owner has been destroyed");
        return &(o->*get)();
    }
    // Wraps the Lua function in a typed delegate, then in the std::function that the event stores.
    // The identity is passed along as a key because std::function objects can't be compared with
    // each other, and RemoveListener needs a way to find this entry again.
    void AddListener(const lua::Function& fn) {
        // This test comes before event(), so an invalid function is ignored quietly even when the
        // owner is already gone, a case where a valid function would raise the error.
        if (!fn.valid()) return;
        event()->AddListener(std::function<void(A...)>(lua::Delegate<void(A...)>{fn}), fn.identity());
    }
    // Looks the listener up by the same identity that AddListener stored, so a script has to keep
    // the function it added and pass that one back. A second function with the same body is a
    // different value in Lua and is no reliable key.
    void RemoveListener(const lua::Function& fn) { event()->RemoveListenerByKey(fn.identity()); }
    void RemoveAllListeners() { event()->RemoveAllListeners(); }
    // The parameter list follows the event's signature: for ClickRef the pack is empty and scripts
    // call Invoke with nothing, while SliderRef takes one float and ScrollRectRef one Vector2.
    void Invoke(A... args) { event()->Invoke(args...); }
    int GetPersistentEventCount() { return event()->GetPersistentEventCount(); }
};

// Registers one EventRef instantiation under its script name. All of them share the same set of
// methods, so a control with a new event signature needs a new alias and one more call of this
// function, not another class.
template <class R>
void BindEventRef(const char* name) {
    lua::Class<R>(name)
        .Method("AddListener", &R::AddListener)
        .Method("RemoveListener", &R::RemoveListener)
        .Method("RemoveAllListeners", &R::RemoveAllListeners)
        .Method("Invoke", &R::Invoke)
        .Method("GetPersistentEventCount", &R::GetPersistentEventCount);
}

using ClickRef = EventRef<Button>;
using ToggleRef = EventRef<Toggle, bool>;
using ScrollbarRef = EventRef<Scrollbar, float>;
using ScrollRectRef = EventRef<ScrollRect, Vector2>;
using SliderRef = EventRef<Slider, float>;
using InputChangeRef = EventRef<InputField, std::string>;
using DropdownRef = EventRef<Dropdown, int>;

// The value at i as T when it converts (nil and absent read as fallback).
template <class T>
bool Arg(lua_State* L, int i, T& out) {
    // The check runs before the read, and out is written only when it passes. A caller's initial
    // value therefore survives a failed conversion, and the false result lets each binding raise
    // an error that names its own function.
    if (!lua::Conv<T>::Check(L, i)) return false;
    out = lua::Conv<T>::Get(L, i);
    return true;
}

// Members with a value-type out parameter: the result, then the out value.
int ScreenPointToLocalPointInRectangle(lua_State* L) {
    // The guard is created before anything is pushed and is asked for the result count at the end.
    // Keep this frame in the raw functions: what they return tells Lua how many values on top of
    // the stack are results.
    lua::StackGuard guard(L);
    RectTransform* rt = nullptr;
    Vector2 sp;
    Camera* cam = nullptr;
    // The arguments are read left to right, and the first one that doesn't convert stops the
    // chain. luaL_error never returns to its caller; the return in front of it is the usual idiom
    // to show that control ends here.
    if (!Arg(L, 1, rt) || !Arg(L, 2, sp) || !Arg(L, 3, cam))
        return luaL_error(L, "invalid arguments to Engine.RectTransformUtility.ScreenPointToLocalPointInRectangle");
    Vector2 local;
    bool ok = RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, sp, cam, local);
    // Push order is result order: the boolean first, then the point, so a script writes local ok,
    // p = ... The point is pushed on failure too, which keeps the count at two, so scripts must
    // test ok before they use p.
    lua_pushboolean(L, ok);
    lua::Conv<Vector2>::Push(L, local);
    return guard.Results(2);
}

// Twin of the local version with the same arguments and checks. The difference is the result, a
// Vector3 in world space in place of a Vector2 in the rectangle's own space, so a change to the
// argument handling belongs in both.
int ScreenPointToWorldPointInRectangle(lua_State* L) {
    lua::StackGuard guard(L);
    RectTransform* rt = nullptr;
    Vector2 sp;
    Camera* cam = nullptr;
    if (!Arg(L, 1, rt) || !Arg(L, 2, sp) || !Arg(L, 3, cam))
        return luaL_error(L, "invalid arguments to Engine.RectTransformUtility.ScreenPointToWorldPointInRectangle");
    Vector3 world;
    bool ok = RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, sp, cam, world);
    lua_pushboolean(L, ok);
    lua::Conv<Vector3>::Push(L, world);
    return guard.Results(2);
}

// Physics.Raycast(ray[, maxDistance[, layerMask]]) -> hit, hit record
int PhysicsRaycast(lua_State* L) {
    lua::StackGuard guard(L);
    Ray ray;
    // These initial values are the defaults for the optional arguments: they stay in place when
    // the script leaves out the distance or the mask, giving an unlimited ray against all layers.
    float dist = Physics::Infinity;
    int mask = Physics::AllLayers;
    // Nil and absent are tested first, so they skip the conversion and keep the default, while a
    // value of the wrong type is an error and not a silent default. Raycast(ray, nil, 5) runs with
    // dist at Infinity and mask 5; Raycast(ray, 20) runs with dist 20 and AllLayers.
    if (!Arg(L, 1, ray) || (!lua::IsNilOrNone(L, 2) && !Arg(L, 2, dist)) || (!lua::IsNilOrNone(L, 3) && !Arg(L, 3, mask)))
        return luaL_error(L, "invalid arguments to Engine.Physics.Raycast");
    RaycastHit hit;
    // The C++ call takes the hit record as its second argument, before distance and mask. Scripts
    // never pass it: for them distance comes second, and the record returns as the second result.
    bool ok = Physics::Raycast(ray, hit, dist, mask);
    lua_pushboolean(L, ok);
    // Pushed on a miss as well, so the script receives two values either way. The boolean decides
    // whether the record means anything.
    lua::Conv<RaycastHit>::Push(L, hit);
    return guard.Results(2);
}

// plane:Raycast(ray) -> hit, distance along the ray
int PlaneRaycast(lua_State* L) {
    // Scripts call this with a colon, which puts the plane itself in slot 1 and the ray in slot 2.
    // Both are read into local values, so the query works on copies.
    lua::StackGuard guard(L);
    Plane plane;
    Ray ray;
    if (!Arg(L, 1, plane) || !Arg(L, 2, ray)) return luaL_error(L, "invalid arguments to Engine.Plane.Raycast");
    // Starts at zero so that a defined number is pushed even if the query leaves it untouched.
    // Zero can't serve as a sign of a miss, which is what the boolean is for.
    float enter = 0;
    bool ok = plane.Raycast(ray, enter);
    lua_pushboolean(L, ok);
    lua::Conv<float>::Push(L, enter);
    return guard.Results(2);
}

// Bridges the C++ form, which fills a fixed array supplied by the caller, to a value that can be
// returned to Lua. The flag selects world or local space. Each call builds a new list, so a script
// holds a snapshot that does not follow later moves of the rectangle.
std::vector<Vector3> Corners(const RectTransform& rt, bool world) {
    std::array<Vector3, 4> c;
    if (world) rt.GetWorldCorners(c);
    else rt.GetLocalCorners(c);
    // The braces hold a pair of iterators, so the vector is built from the range and has four
    // elements, not two.
    return {c.begin(), c.end()};
}
}  // namespace

// Binds the rectangle on top of Transform. The layout values all go through getter and setter
// pairs, so a write from Lua runs the same code as a write from C++. The entry for rect has a
// getter only, which makes it read-only for scripts.
static void BindRectTransformClass() {
    lua::Class<RectTransform>("Engine.RectTransform")
        .Base<Transform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
        .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::set_anchoredPosition3D)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::set_offsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::set_offsetMax)
        .Property("rect", &RectTransform::rect)
        // Corners come back as a sequence of four points (bottom-left, top-left, top-right, bottom-right).
        .Method("GetWorldCorners", [](RectTransform& r) { return Corners(r, true); })
        .Method("GetLocalCorners", [](RectTransform& r) { return Corners(r, false); })
        .Method("SetSizeWithCurrentAnchors", [](RectTransform& r, int axis, float size) {
            // Scripts give the axis as a plain number. The cast accepts any int without a range
            // check, so callers must pass the value of an existing Axis enumerator.
            r.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
        })
        .Method("SetInsetAndSizeFromParentEdge", [](RectTransform& r, int edge, float inset, float size) {
            // The edge arrives as a number under the same rule as the axis above: it has to match
            // an Edge enumerator, since nothing here checks it.
            r.SetInsetAndSizeFromParentEdge(static_cast<RectTransform::Edge>(edge), inset, size);
        });
}

static void BindCanvasClass() {
    // The enumeration gets named values of its own, and the renderMode property below is bound
    // with its real type. Other enums in these bindings, such as Image::Type, cross the border as
    // plain ints instead.
    lua::Enum<RenderMode>("Engine.RenderMode")
        .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);

    // Shows the two ways a value is exposed. Property goes through member functions, so its setter
    // code runs on a write; Field binds a data member, so a write from a script lands there
    // without any setter. When a member gains a setter with side effects, its entry has to change
    // from Field to Property, or scripts will bypass it.
    lua::Class<Canvas>("Engine.Canvas")
        .Base<Behaviour>()
        .Property("renderMode", &Canvas::renderMode, &Canvas::set_renderMode)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::set_worldCamera)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::set_planeDistance)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::set_scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("targetDisplay", &Canvas::targetDisplay)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
        .Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::set_sortingLayerID)
        .Property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::set_sortingLayerName)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("rootCanvas", &Canvas::rootCanvas)
        .Property("renderOrder", &Canvas::renderOrder)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
}

static void BindCanvasScalerClass() {
    // Both scaler enums are nested types in C++, and their script names repeat that nesting, so
    // ScaleMode is reached through CanvasScaler and can't collide with another class's enum of the
    // same short name.
    lua::Enum<CanvasScaler::ScaleMode>("Engine.UI.CanvasScaler.ScaleMode")
        .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize)
        .Value("ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize);
    lua::Enum<CanvasScaler::ScreenMatchMode>("Engine.UI.CanvasScaler.ScreenMatchMode")
        .Value("MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", CanvasScaler::ScreenMatchMode::Expand)
        .Value("Shrink", CanvasScaler::ScreenMatchMode::Shrink);
    // The values that select and drive the scaling have setters and are bound as properties. The
    // two DPI values and dynamicPixelsPerUnit are plain data members, so writing them from a
    // script runs no scaler code at that moment.
    lua::Class<CanvasScaler>("Engine.UI.CanvasScaler")
        .Base<Behaviour>()
        .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::set_uiScaleMode)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::set_scaleFactor)
        .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit, &CanvasScaler::set_referencePixelsPerUnit)
        .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::set_referenceResolution)
        .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::set_screenMatchMode)
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::set_matchWidthOrHeight)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
        .Field("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

// The projection settings are plain members that scripts may write, whereas the pixel sizes and
// aspect have getters only. main and allCameras are static properties: they are read on the class,
// without a camera instance, and can't be assigned.
static void BindCameraClass() {
    lua::Class<Camera>("Engine.Camera")
        .Base<Behaviour>()
        .StaticProperty("main", &Camera::main)
        .StaticProperty("allCameras", &Camera::allCameras)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetDisplay", &Camera::targetDisplay)
        .Field("rect", &Camera::rect)
        .Property("pixelRect", &Camera::pixelRect)
        .Property("pixelWidth", &Camera::pixelWidth)
        .Property("pixelHeight", &Camera::pixelHeight)
        .Property("aspect", &Camera::aspect)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay);
}

static void BindRectTransformUtilityClass() {
    // Every entry is static, so scripts call these functions with a dot. The first two are
    // registered raw because they hand back two results, and the hand-written functions above push
    // both; the rest return a single value and use the typed form.
    lua::Class<RectTransformUtility>("Engine.RectTransformUtility")
        // (rect, screenPoint, camera) -> ok, point
        .StaticRaw("ScreenPointToLocalPointInRectangle", &ScreenPointToLocalPointInRectangle)
        .StaticRaw("ScreenPointToWorldPointInRectangle", &ScreenPointToWorldPointInRectangle)
        .Static("RectangleContainsScreenPoint", [](RectTransform* r, const Vector2& sp) {
            // The form with two arguments is the same test with a null camera. It is a separate
            // entry because a C++ default argument can't be seen through a binding; the entry
            // below shares the name and takes the camera as a third argument.
            return RectTransformUtility::RectangleContainsScreenPoint(r, sp, nullptr);
        })
        .Static("RectangleContainsScreenPoint", [](RectTransform* r, const Vector2& sp, Camera* cam) {
            return RectTransformUtility::RectangleContainsScreenPoint(r, sp, cam);
        })
        .Static("WorldToScreenPoint", [](Camera* cam, const Vector3& p) { return RectTransformUtility::WorldToScreenPoint(cam, p); })
        .Static("ScreenPointToRay", [](Camera* cam, const Vector2& sp) { return RectTransformUtility::ScreenPointToRay(cam, sp); });
}

// Common base of Image and Text: colour, material and the dirty calls are bound once here and
// reach both through Base. depth, canvas and rectTransform have no setter, so scripts can read
// them but not replace them.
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

static void BindImageClass() {
    // The sprite getters are lambdas, while the setters are bound directly. type is exchanged as a
    // number: reading casts the enum to int, and writing casts back without a range check, so a
    // script must pass the value of an Image::Type enumerator.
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

static void BindTextClass() {
    // The text getter is a lambda with a deduced return type, which means it returns a string by
    // value, so the script side never refers to the component's own buffer. fontStyle and
    // alignment are numbers written straight into their members; unlike text and fontSize, they
    // pass through no setter.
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

    // The event types of all the controls are registered here, not in the binders of their own
    // controls. Moving or dropping BindTextClass therefore also affects onClick, onValueChanged
    // and onEndEdit. InputChangeRef appears once although two events use it, because both have the
    // same type and differ only in the accessor they carry.
    BindEventRef<ClickRef>("Engine.UI.Button.ButtonClickedEvent");
    BindEventRef<ToggleRef>("Engine.UI.Toggle.ToggleEvent");
    BindEventRef<ScrollbarRef>("Engine.UI.Scrollbar.ScrollEvent");
    BindEventRef<ScrollRectRef>("Engine.UI.ScrollRect.ScrollRectEvent");
    BindEventRef<SliderRef>("Engine.UI.Slider.SliderEvent");
    BindEventRef<InputChangeRef>("Engine.UI.InputField.OnChangeEvent");
    BindEventRef<DropdownRef>("Engine.UI.Dropdown.DropdownEvent");
}

// Base of the controls that can be focused or disabled: Button, Toggle, Scrollbar, Slider,
// InputField and Dropdown inherit these entries. interactable is the setting that scripts may
// write; IsInteractable is a separate query without a counterpart for writing. ScrollRect and
// ToggleGroup derive from MonoBehaviour instead and have neither.
static void BindSelectableClass() {
    lua::Class<Selectable>("Engine.UI.Selectable")
        .Base<MonoBehaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::set_targetGraphic)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
}

// Each read of onClick builds a new ClickRef from a handle to the button and the accessor of the
// event. Two reads give two values that lead to the same event, so a listener added through one
// can be removed through the other. There is no setter, so a script can add and remove listeners
// but can't swap the event. Calls on a kept reference raise an error once the button is destroyed.
static void BindButtonClass() {
    lua::Class<Button>("Engine.UI.Button")
        .Base<Selectable>()
        .Property("onClick", [](Button& b) { return ClickRef{Handle<Button>(&b), &Button::onClick}; })
        .Method("OnPointerClick", &Button::OnPointerClick)
        .Method("OnSubmit", &Button::OnSubmit);
}

static void BindToggleGroupClass() {
    // SetAllTogglesOff and NotifyToggleOn are wrapped in lambdas that fix the call to the short
    // form, since a member pointer carries no default arguments. Scripts can pass no more than the
    // lambdas declare: nothing for the first, the toggle for the second.
    lua::Class<ToggleGroup>("Engine.UI.ToggleGroup")
        .Base<MonoBehaviour>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("ActiveToggles", &ToggleGroup::ActiveToggles)
        .Method("SetAllTogglesOff", [](ToggleGroup& g) { g.SetAllTogglesOff(); })
        .Method("NotifyToggleOn", [](ToggleGroup& g, Toggle* t) { g.NotifyToggleOn(t); })
        .Method("RegisterToggle", &ToggleGroup::RegisterToggle)
        .Method("UnregisterToggle", &ToggleGroup::UnregisterToggle);
}

static void BindToggleClass() {
    // Listeners of onValueChanged receive one bool, as set by the ToggleRef alias. Besides the
    // isOn setter, scripts get SetIsOnWithoutNotify as a second way to write the state, for
    // example when a listener itself has to set the toggle.
    lua::Class<Toggle>("Engine.UI.Toggle")
        .Base<Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::set_isOn)
        .Property("group", &Toggle::group, &Toggle::set_group)
        .Property("graphic", &Toggle::graphic, &Toggle::set_graphic)
        .Property("onValueChanged", [](Toggle& t) { return ToggleRef{Handle<Toggle>(&t), &Toggle::onValueChanged}; })
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

static void BindScrollbarClass() {
    // The listener receives a float. value and size have setters, while numberOfSteps is a plain
    // member, so writing it runs no scrollbar code by itself.
    lua::Class<Scrollbar>("Engine.UI.Scrollbar")
        .Base<Selectable>()
        .Property("value", &Scrollbar::value, &Scrollbar::set_value)
        .Property("size", &Scrollbar::size, &Scrollbar::set_size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::set_handleRect)
        .Property("onValueChanged", [](Scrollbar& s) { return ScrollbarRef{Handle<Scrollbar>(&s), &Scrollbar::onValueChanged}; })
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
}

static void BindSliderClass() {
    // The event type is fixed to a float, also when wholeNumbers is set, so listeners should not
    // expect a separate integer form. Limits, value and normalizedValue all pass through setters;
    // none of them is written directly into a member.
    lua::Class<Slider>("Engine.UI.Slider")
        .Base<Selectable>()
        .Property("minValue", &Slider::minValue, &Slider::set_minValue)
        .Property("maxValue", &Slider::maxValue, &Slider::set_maxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::set_wholeNumbers)
        .Property("value", &Slider::value, &Slider::set_value)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue)
        .Property("handleRect", &Slider::handleRect, &Slider::set_handleRect)
        .Property("onValueChanged", [](Slider& s) { return SliderRef{Handle<Slider>(&s), &Slider::onValueChanged}; })
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

static void BindInputFieldClass() {
    // onValueChanged and onEndEdit return the same reference type and differ only in the accessor
    // stored in it; exchanging the two pointers would still compile, so take care when copying
    // these entries. Both hand the listener a string. characterLimit is a plain member, so a write
    // to it runs no field code at that point.
    lua::Class<InputField>("Engine.UI.InputField")
        .Base<Selectable>()
        .Property("text", [](InputField& i) { return i.text(); }, [](InputField& i, const std::string& t) { i.set_text(t); })
        .Field("characterLimit", &InputField::characterLimit)
        .Property("textComponent", &InputField::textComponent, &InputField::set_textComponent)
        .Property("onValueChanged", [](InputField& i) { return InputChangeRef{Handle<InputField>(&i), &InputField::onValueChanged}; })
        .Property("onEndEdit", [](InputField& i) { return InputChangeRef{Handle<InputField>(&i), &InputField::onEndEdit}; })
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
}

static void BindDropdownOptionDataClass() {
    // Scripts can create an option empty or from its text alone. The second form passes a null
    // image, and since both members are writable, a script can set the picture afterwards.
    lua::Class<Dropdown::OptionData>("Engine.UI.Dropdown.OptionData")
        .Ctor<>()
        .CtorFn([](const std::string& text) { return Dropdown::OptionData{text, nullptr}; })
        .Field("text", &Dropdown::OptionData::text)
        .Field("image", &Dropdown::OptionData::image);
}

static void BindDropdownClass() {
    // options is a data member, so assigning it runs none of the dropdown's methods; AddOptions,
    // ClearOptions and RefreshShownValue are bound for changes that go through the control.
    // AddOptions has two entries that both take a Lua table, one with OptionData elements and one
    // with strings, so the element type is what tells them apart. Listeners receive an int.
    lua::Class<Dropdown>("Engine.UI.Dropdown")
        .Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Property("value", &Dropdown::value, &Dropdown::set_value)
        .Property("captionText", &Dropdown::captionText, &Dropdown::set_captionText)
        .Property("onValueChanged", [](Dropdown& d) { return DropdownRef{Handle<Dropdown>(&d), &Dropdown::onValueChanged}; })
        .Method("AddOptions", [](Dropdown& d, const std::vector<Dropdown::OptionData>& o) { d.AddOptions(o); })
        .Method("AddOptions", [](Dropdown& d, const std::vector<std::string>& t) { d.AddOptions(t); })
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
}

static void BindScrollRectClass() {
    // A MonoBehaviour, not a Selectable, so it has no interactable switch. movementType is a
    // number cast without a check, like the other enum values passed as ints. onValueChanged hands
    // listeners a Vector2, one component for each axis. The drag handlers are bound so that a
    // script can pass pointer data on to the rectangle, for instance from an element that received
    // the drag in its place.
    lua::Class<ScrollRect>("Engine.UI.ScrollRect")
        .Base<MonoBehaviour>()
        .Property("content", &ScrollRect::content, &ScrollRect::set_content)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::set_viewport)
        .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar, &ScrollRect::set_horizontalScrollbar)
        .Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::set_verticalScrollbar)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Property("movementType", [](ScrollRect& s) { return static_cast<int>(s.movementType); },
                  [](ScrollRect& s, int m) { s.movementType = static_cast<ScrollRect::MovementType>(m); })
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("velocity", &ScrollRect::velocity)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::set_normalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition, &ScrollRect::set_horizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition, &ScrollRect::set_verticalNormalizedPosition)
        .Property("onValueChanged", [](ScrollRect& s) { return ScrollRectRef{Handle<ScrollRect>(&s), &ScrollRect::onValueChanged}; })
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Method("OnBeginDrag", &ScrollRect::OnBeginDrag)
        .Method("OnDrag", &ScrollRect::OnDrag)
        .Method("OnEndDrag", &ScrollRect::OnEndDrag);
}

// The looping scroll lists: a scroll rectangle over totalCount cells along one axis.
static void BindLoopScrollRectClasses() {
    // Everything bound for ScrollRect applies here too. The inherited onValueChanged getter takes
    // a ScrollRect, so the reference it builds holds a Handle<ScrollRect> and no event type of its
    // own is needed. totalCount is a plain member: setting it runs no list code by itself.
    // scrollingToCell has a getter only, so scripts can poll it after ScrollToCell but not set it.
    lua::Class<LoopScrollRect>("Engine.UI.LoopScrollRect")
        .Base<ScrollRect>()
        .Field("totalCount", &LoopScrollRect::totalCount)
        .Method("ScrollToCell", &LoopScrollRect::ScrollToCell)
        .Method("CellPosition", &LoopScrollRect::CellPosition)
        .Property("scrollingToCell", &LoopScrollRect::scrollingToCell);
    // The two directions add no members for scripts. They are registered so that each concrete
    // type has its own name while its whole interface comes from LoopScrollRect.
    lua::Class<LoopHorizontalScrollRect>("Engine.UI.LoopHorizontalScrollRect").Base<LoopScrollRect>();
    lua::Class<LoopVerticalScrollRect>("Engine.UI.LoopVerticalScrollRect").Base<LoopScrollRect>();
}

static void BindRectOffsetClass() {
    // The four ints are passed on in the order in which the script gives them, so swapping two of
    // them compiles and runs but changes the offsets. The sides are writable fields; horizontal
    // and vertical have getters only.
    lua::Class<RectOffset>("Engine.RectOffset")
        .Ctor<>()
        .CtorFn([](int l, int r, int t, int b) { return RectOffset{l, r, t, b}; })
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom)
        .Property("horizontal", &RectOffset::horizontal)
        .Property("vertical", &RectOffset::vertical);
}

static void BindLayoutGroupClass() {
    // Shared base of the row, column and grid layouts. childAlignment is a number cast to
    // TextAnchor, the same enum that Text uses for alignment, so the same values fit both. The two
    // SetLayout methods are bound here once and inherited by all the groups below.
    lua::Class<LayoutGroup>("Engine.UI.LayoutGroup")
        .Base<MonoBehaviour>()
        .Field("padding", &LayoutGroup::padding)
        .Property("childAlignment", [](LayoutGroup& g) { return static_cast<int>(g.childAlignment); },
                  [](LayoutGroup& g, int a) { g.childAlignment = static_cast<TextAnchor>(a); })
        .Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical);
}

static void BindHorizontalOrVerticalLayoutGroupClass() {
    // Holds everything that the row and column layouts have in common, so both are registered
    // below with nothing but a name and this base. An option added here reaches both of them. The
    // preferred sizes are read-only.
    lua::Class<HorizontalOrVerticalLayoutGroup>("Engine.UI.HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Property("preferredWidth", &HorizontalOrVerticalLayoutGroup::preferredWidth)
        .Property("preferredHeight", &HorizontalOrVerticalLayoutGroup::preferredHeight);
}

static void BindHorizontalLayoutGroupClass() {
    lua::Class<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

static void BindVerticalLayoutGroupClass() {
    lua::Class<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

static void BindGridLayoutGroupClass() {
    // The grid's enums are bound with their real types, and the fields below use them directly.
    // This differs from the inherited childAlignment, which a script reads and writes as an int.
    lua::Enum<GridLayoutGroup::Corner>("Engine.UI.GridLayoutGroup.Corner")
        .Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
        .Value("UpperRight", GridLayoutGroup::Corner::UpperRight)
        .Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
        .Value("LowerRight", GridLayoutGroup::Corner::LowerRight);
    lua::Enum<GridLayoutGroup::Axis>("Engine.UI.GridLayoutGroup.Axis")
        .Value("Horizontal", GridLayoutGroup::Axis::Horizontal)
        .Value("Vertical", GridLayoutGroup::Axis::Vertical);
    lua::Enum<GridLayoutGroup::Constraint>("Engine.UI.GridLayoutGroup.Constraint")
        .Value("Flexible", GridLayoutGroup::Constraint::Flexible)
        .Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
        .Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount);
    // Derives from LayoutGroup and not from the row and column base, so the childControl and
    // childForceExpand switches do not exist here, and spacing has to be bound again for this
    // class. constraint and constraintCount are separate fields, so a script that changes the one
    // usually has to set the other as well.
    lua::Class<GridLayoutGroup>("Engine.UI.GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Property("preferredWidth", &GridLayoutGroup::preferredWidth)
        .Property("preferredHeight", &GridLayoutGroup::preferredHeight);
}

static void BindContentSizeFitterClass() {
    lua::Enum<ContentSizeFitter::FitMode>("Engine.UI.ContentSizeFitter.FitMode")
        .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
        .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
        .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
    // Not a LayoutGroup, although it has the same two SetLayout methods; that is why they are
    // bound again here instead of being inherited.
    lua::Class<ContentSizeFitter>("Engine.UI.ContentSizeFitter")
        .Base<MonoBehaviour>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit)
        .Method("SetLayoutHorizontal", &ContentSizeFitter::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &ContentSizeFitter::SetLayoutVertical);
}

static void BindLayoutRebuilderClass() {
    // Static functions only: scripts call them on the class with a dot, and no constructor is
    // bound.
    lua::Class<LayoutRebuilder>("Engine.UI.LayoutRebuilder")
        .Static("ForceRebuildLayoutImmediate", &LayoutRebuilder::ForceRebuildLayoutImmediate)
        .Static("MarkLayoutForRebuild", &LayoutRebuilder::MarkLayoutForRebuild);
}

static void BindBaseRaycasterClass() {
    // Gives scripts a read-only view of any raycaster: the camera and the two priorities have
    // getters and no setters. RaycastResult.module returns objects of this family.
    lua::Class<BaseRaycaster>("Engine.EventSystems.BaseRaycaster")
        .Base<MonoBehaviour>()
        .Property("eventCamera", &BaseRaycaster::eventCamera)
        .Property("sortOrderPriority", &BaseRaycaster::sortOrderPriority)
        .Property("renderOrderPriority", &BaseRaycaster::renderOrderPriority);
}

static void BindGraphicRaycasterClass() {
    lua::Class<GraphicRaycaster>("Engine.UI.GraphicRaycaster")
        .Base<BaseRaycaster>()
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
        .Field("blockingMask", &GraphicRaycaster::blockingMask);
}

static void BindBaseEventDataClass() {
    // Event records are plain data and not components, so this class names no base. It is itself
    // the base of the pointer and axis records, which gives both the used flag with Use and Reset,
    // and selectedObject.
    lua::Class<BaseEventData>("Engine.EventSystems.BaseEventData")
        .Property("used", &BaseEventData::used)
        .Method("Use", &BaseEventData::Use)
        .Method("Reset", &BaseEventData::Reset)
        .Property("selectedObject", &BaseEventData::selectedObject, &BaseEventData::set_selectedObject);
}

static void BindRaycastResultClass() {
    // gameObject and module are held in wrappers, and get() unwraps them on each read, so a script
    // receives the object itself. Both are read-only, while the measured values beside them are
    // writable fields.
    lua::Class<RaycastResult>("Engine.EventSystems.RaycastResult")
        .Property("gameObject", [](RaycastResult& r) { return r.gameObject.get(); })
        .Property("module", [](RaycastResult& r) { return r.module.get(); })
        .Field("distance", &RaycastResult::distance)
        .Field("index", &RaycastResult::index)
        .Field("depth", &RaycastResult::depth)
        .Field("sortingLayer", &RaycastResult::sortingLayer)
        .Field("sortingOrder", &RaycastResult::sortingOrder)
        .Field("worldPosition", &RaycastResult::worldPosition)
        .Field("screenPosition", &RaycastResult::screenPosition)
        .Property("isValid", &RaycastResult::isValid);
}

static void BindPointerEventDataClass() {
    lua::Enum<PointerEventData::InputButton>("Engine.EventSystems.PointerEventData.InputButton")
        .Value("Left", PointerEventData::InputButton::Left)
        .Value("Right", PointerEventData::InputButton::Right)
        .Value("Middle", PointerEventData::InputButton::Middle);
    // The state of one pointer. Positions, counters and flags are plain fields, whereas the
    // objects under or held by the pointer go through setters. button is read-only and arrives as
    // an int although its enum is registered above, so the getter casts it explicitly. lastPress
    // and the two cameras can be read but not written.
    lua::Class<PointerEventData>("Engine.EventSystems.PointerEventData")
        .Base<BaseEventData>()
        .Field("pointerId", &PointerEventData::pointerId)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("clickTime", &PointerEventData::clickTime)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("scrollDelta", &PointerEventData::scrollDelta)
        .Field("useDragThreshold", &PointerEventData::useDragThreshold)
        .Field("dragging", &PointerEventData::dragging)
        .Field("eligibleForClick", &PointerEventData::eligibleForClick)
        .Property("button", [](PointerEventData& d) { return static_cast<int>(d.button); })
        .Field("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
        .Field("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
        .Property("pointerEnter", &PointerEventData::pointerEnter, &PointerEventData::set_pointerEnter)
        .Property("pointerPress", &PointerEventData::pointerPress, &PointerEventData::set_pointerPress)
        .Property("rawPointerPress", &PointerEventData::rawPointerPress, &PointerEventData::set_rawPointerPress)
        .Property("pointerDrag", &PointerEventData::pointerDrag, &PointerEventData::set_pointerDrag)
        .Property("lastPress", &PointerEventData::lastPress)
        .Property("enterEventCamera", &PointerEventData::enterEventCamera)
        .Property("pressEventCamera", &PointerEventData::pressEventCamera)
        .Method("IsPointerMoving", &PointerEventData::IsPointerMoving)
        .Method("IsScrolling", &PointerEventData::IsScrolling);
}

static void BindAxisEventDataClass() {
    // moveDir is cast to an int and has no setter; moveVector stays a writable field. Writing the
    // vector from a script does not touch the direction.
    lua::Class<AxisEventData>("Engine.EventSystems.AxisEventData")
        .Base<BaseEventData>()
        .Field("moveVector", &AxisEventData::moveVector)
        .Property("moveDir", [](AxisEventData& d) { return static_cast<int>(d.moveDir); });
}

static void BindEventSystemClass() {
    // current is static and read-only, and is the usual way for a script to reach the system.
    // IsPointerOverGameObject has two entries: the lambda makes the call without arguments,
    // relying on the C++ default, and the member pointer takes the argument from the script,
    // because a pointer to a member does not carry that default.
    lua::Class<EventSystem>("Engine.EventSystems.EventSystem")
        .Base<MonoBehaviour>()
        .StaticProperty("current", &EventSystem::current)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .Property("firstSelectedGameObject", &EventSystem::firstSelectedGameObject, &EventSystem::set_firstSelectedGameObject)
        .Property("alreadySelecting", &EventSystem::alreadySelecting)
        .Method("SetSelectedGameObject", [](EventSystem& es, GameObject* go) { es.SetSelectedGameObject(go); })
        .Method("IsPointerOverGameObject", [](EventSystem& es) { return es.IsPointerOverGameObject(); })
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject)
        .Method("RaycastAll", [](EventSystem& es, PointerEventData* d) {
            // The C++ call fills a list supplied by its caller; the binding returns that list
            // instead, so a script passes only the event data. A new vector for each call keeps
            // earlier results from piling up, and when nothing is added the script gets an empty
            // list.
            std::vector<RaycastResult> out;
            es.RaycastAll(d, out);
            return out;
        });
}

static void BindRayClass() {
    // Physics
    lua::Class<Ray>("Engine.Ray")
        .Ctor<Vector3, Vector3>()
        .Field("origin", &Ray::origin)
        .Field("direction", &Ray::direction)
        .Method("GetPoint", &Ray::GetPoint);
}

static void BindPlaneClass() {
    // Raycast is registered raw because it answers with two values, the boolean and the distance.
    // The function behind it reads the plane from slot 1, so scripts must use the colon form,
    // plane:Raycast(ray).
    lua::Class<Plane>("Engine.Plane")
        .Ctor<>()
        .Ctor<Vector3, Vector3>()
        .Field("normal", &Plane::normal)
        .Field("distance", &Plane::distance)
        .Method("GetDistanceToPoint", &Plane::GetDistanceToPoint)
        .Raw("Raycast", &PlaneRaycast);
}

static void BindRay2DClass() {
    // A type apart from Ray, built from two Vector2 values. The 3D queries and
    // Physics2D.GetRayIntersection take a Ray, not this one.
    lua::Class<Ray2D>("Engine.Ray2D")
        .Ctor<Vector2, Vector2>()
        .Field("origin", &Ray2D::origin)
        .Field("direction", &Ray2D::direction)
        .Method("GetPoint", &Ray2D::GetPoint);
}

static void BindBoundsClass() {
    // No constructor is bound, so scripts obtain boxes from other calls, such as a collider's
    // bounds. center and extents are the writable fields; size, min and max have getters only, so
    // a script changes a box through the first two.
    lua::Class<Bounds>("Engine.Bounds")
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("size", &Bounds::size)
        .Property("min", &Bounds::min)
        .Property("max", &Bounds::max)
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects);
}

static void BindColliderClass() {
    // Base of the 3D shapes. bounds has no setter: a script changes the shape's own center, size
    // or radius instead.
    lua::Class<Collider>("Engine.Collider")
        .Base<Behaviour>()
        .Field("isTrigger", &Collider::isTrigger)
        .Property("bounds", &Collider::bounds);
}

static void BindBoxColliderClass() {
    lua::Class<BoxCollider>("Engine.BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

static void BindSphereColliderClass() {
    lua::Class<SphereCollider>("Engine.SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

static void BindCollider2DClass() {
    // Not related to Collider in the binding, so the 2D shapes form a family of their own, and
    // isTrigger is bound a second time. The offset sits in this base and is shared by box and
    // circle, whereas each 3D shape binds its own center.
    lua::Class<Collider2D>("Engine.Collider2D")
        .Base<Behaviour>()
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Method("OverlapPoint", &Collider2D::OverlapPoint);
}

static void BindBoxCollider2DClass() {
    lua::Class<BoxCollider2D>("Engine.BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

static void BindCircleCollider2DClass() {
    lua::Class<CircleCollider2D>("Engine.CircleCollider2D").Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

static void BindContactPointClass() {
    lua::Class<ContactPoint>("Engine.ContactPoint").Field("point", &ContactPoint::point).Field("normal", &ContactPoint::normal);
}

static void BindCollisionClass() {
    // A plain record without a base. The collider is unwrapped with get() when read, and together
    // with gameObject and transform it can't be assigned; contacts and relativeVelocity are
    // fields.
    lua::Class<Collision>("Engine.Collision")
        .Property("collider", [](Collision& c) { return c.collider.get(); })
        .Property("gameObject", &Collision::gameObject)
        .Property("transform", &Collision::transform)
        .Field("relativeVelocity", &Collision::relativeVelocity)
        .Field("contacts", &Collision::contacts);
}

static void BindCollision2DClass() {
    // Differs from the 3D record by otherCollider, which gives scripts the second collider of the
    // pair; both are unwrapped in the same way.
    lua::Class<Collision2D>("Engine.Collision2D")
        .Property("collider", [](Collision2D& c) { return c.collider.get(); })
        .Property("otherCollider", [](Collision2D& c) { return c.otherCollider.get(); })
        .Property("gameObject", &Collision2D::gameObject)
        .Property("transform", &Collision2D::transform)
        .Field("relativeVelocity", &Collision2D::relativeVelocity)
        .Field("contacts", &Collision2D::contacts);
}

static void BindRaycastHitClass() {
    // The record that Physics.Raycast returns as its second result, even on a miss, so scripts
    // look at the boolean before they read these values.
    lua::Class<RaycastHit>("Engine.RaycastHit")
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance)
        .Property("collider", [](RaycastHit& h) { return h.collider.get(); })
        .Property("transform", &RaycastHit::transform);
}

static void BindRaycastHit2DClass() {
    // The 2D query is bound without a separate boolean result, so unlike in 3D a script has only
    // this record to tell a hit from a miss. fraction exists here and not in the 3D record.
    lua::Class<RaycastHit2D>("Engine.RaycastHit2D")
        .Field("point", &RaycastHit2D::point)
        .Field("normal", &RaycastHit2D::normal)
        .Field("distance", &RaycastHit2D::distance)
        .Field("fraction", &RaycastHit2D::fraction)
        .Property("collider", [](RaycastHit2D& h) { return h.collider.get(); })
        .Property("transform", &RaycastHit2D::transform);
}

static void BindPhysicsClass() {
    // Raycast handles its optional arguments by hand because it returns two values. RaycastAll is
    // typed and comes with either one argument or three, so a script that limits the distance has
    // to give the mask as well.
    lua::Class<Physics>("Engine.Physics")
        .StaticRaw("Raycast", &PhysicsRaycast)
        .Static("RaycastAll", [](const Ray& r) { return Physics::RaycastAll(r); })
        .Static("RaycastAll", [](const Ray& r, float d, int mask) { return Physics::RaycastAll(r, d, mask); });
}

static void BindPhysics2DClass() {
    // Each lambda spells out one argument count, since default arguments are lost in a binding:
    // Raycast takes two, three or four, and GetRayIntersection one or three. Where arguments are
    // left out, the defaults of the C++ functions apply, so a change of those defaults reaches
    // scripts without an edit here.
    lua::Class<Physics2D>("Engine.Physics2D")
        .Static("Raycast", [](const Vector2& o, const Vector2& d) { return Physics2D::Raycast(o, d); })
        .Static("Raycast", [](const Vector2& o, const Vector2& d, float dist) { return Physics2D::Raycast(o, d, dist); })
        .Static("Raycast", [](const Vector2& o, const Vector2& d, float dist, int mask) { return Physics2D::Raycast(o, d, dist, mask); })
        .Static("GetRayIntersection", [](const Ray& r) { return Physics2D::GetRayIntersection(r); })
        .Static("GetRayIntersection", [](const Ray& r, float d, int mask) { return Physics2D::GetRayIntersection(r, d, mask); });
}

// The single entry point; the binders it calls are local to this source. Bases are registered
// before the classes that name them: Graphic before Image and Text, Selectable before its
// controls, ScrollRect before the looping lists, LayoutGroup before the concrete layouts,
// BaseEventData before the pointer and axis records. Keep that order when adding a class, and add
// its call here, or scripts will not see it.
void BindUiClasses() {
    BindRectTransformClass();
    BindCanvasClass();
    BindCanvasScalerClass();
    BindCameraClass();
    BindRectTransformUtilityClass();
    BindGraphicClass();
    BindImageClass();
    // Must stay ahead of the controls if their event types are to be registered first, because
    // this call also binds those types.
    BindTextClass();
    BindSelectableClass();
    BindButtonClass();
    BindToggleGroupClass();
    BindToggleClass();
    BindScrollbarClass();
    BindSliderClass();
    BindInputFieldClass();
    BindDropdownOptionDataClass();
    BindDropdownClass();
    BindScrollRectClass();
    BindLoopScrollRectClasses();
    BindRectOffsetClass();
    BindLayoutGroupClass();
    BindHorizontalOrVerticalLayoutGroupClass();
    BindHorizontalLayoutGroupClass();
    BindVerticalLayoutGroupClass();
    BindGridLayoutGroupClass();
    BindContentSizeFitterClass();
    BindLayoutRebuilderClass();
    BindBaseRaycasterClass();
    BindGraphicRaycasterClass();
    BindBaseEventDataClass();
    BindRaycastResultClass();
    BindPointerEventDataClass();
    BindAxisEventDataClass();
    BindEventSystemClass();
    // The physics part starts here. The value types and hit records come before the query classes
    // at the end, which take or return them.
    BindRayClass();
    BindPlaneClass();
    BindRay2DClass();
    BindBoundsClass();
    BindColliderClass();
    BindBoxColliderClass();
    BindSphereColliderClass();
    BindCollider2DClass();
    BindBoxCollider2DClass();
    BindCircleCollider2DClass();
    BindContactPointClass();
    BindCollisionClass();
    BindCollision2DClass();
    BindRaycastHitClass();
    BindRaycastHit2DClass();
    BindPhysicsClass();
    BindPhysics2DClass();
}
