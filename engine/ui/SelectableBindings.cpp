// Lua bindings of the controls (selectables, buttons, toggles, scrollbars, sliders, input fields,
// dropdowns, scroll rectangles) and their events.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/Texture.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// A control's event as scripts see it (button.onClick:AddListener(fn)): a copy that reaches the
// event through its owner while the owner lives.
template <class Owner, class... A>
struct EventRef {
    Handle<Owner> owner;
    UIEvent<A...>& (Owner::*get)() = nullptr;
    UIEvent<A...>* event() const {
        Owner* o = owner.get();
        if (!o) throw std::runtime_error("the event's owner has been destroyed");
        return &(o->*get)();
    }
    void AddListener(const lua::Function& fn) {
        if (!fn.valid()) return;
        event()->AddListener(std::function<void(A...)>(lua::Delegate<void(A...)>{fn}), fn.identity());
    }
    void RemoveListener(const lua::Function& fn) { event()->RemoveListenerByKey(fn.identity()); }
    void RemoveAllListeners() { event()->RemoveAllListeners(); }
    void Invoke(A... args) { event()->Invoke(args...); }
    int GetPersistentEventCount() { return event()->GetPersistentEventCount(); }
};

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
}  // namespace

// The controls' events as scripts see them.
static void BindControlEventClasses() {
    BindEventRef<ClickRef>("Engine.UI.Button.ButtonClickedEvent");
    BindEventRef<ToggleRef>("Engine.UI.Toggle.ToggleEvent");
    BindEventRef<ScrollbarRef>("Engine.UI.Scrollbar.ScrollEvent");
    BindEventRef<ScrollRectRef>("Engine.UI.ScrollRect.ScrollRectEvent");
    BindEventRef<SliderRef>("Engine.UI.Slider.SliderEvent");
    BindEventRef<InputChangeRef>("Engine.UI.InputField.OnChangeEvent");
    BindEventRef<DropdownRef>("Engine.UI.Dropdown.DropdownEvent");
}

static void BindSelectableClass() {
    lua::Class<Selectable>("Engine.UI.Selectable")
        .Base<MonoBehaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::set_targetGraphic)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
}

static void BindButtonClass() {
    lua::Class<Button>("Engine.UI.Button")
        .Base<Selectable>()
        .Property("onClick", [](Button& b) { return ClickRef{Handle<Button>(&b), &Button::onClick}; })
        .Method("OnPointerClick", &Button::OnPointerClick)
        .Method("OnSubmit", &Button::OnSubmit);
}

static void BindToggleGroupClass() {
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
    lua::Class<Toggle>("Engine.UI.Toggle")
        .Base<Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::set_isOn)
        .Property("group", &Toggle::group, &Toggle::set_group)
        .Property("graphic", &Toggle::graphic, &Toggle::set_graphic)
        .Property("onValueChanged", [](Toggle& t) { return ToggleRef{Handle<Toggle>(&t), &Toggle::onValueChanged}; })
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

static void BindScrollbarClass() {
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
    lua::Class<Dropdown::OptionData>("Engine.UI.Dropdown.OptionData")
        .Ctor<>()
        .CtorFn([](const std::string& text) { return Dropdown::OptionData{text, nullptr}; })
        .Field("text", &Dropdown::OptionData::text)
        .Field("image", &Dropdown::OptionData::image);
}

static void BindDropdownClass() {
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

void BindSelectableClasses() {
    BindControlEventClasses();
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
}
