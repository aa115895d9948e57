#pragma once
// UI event relays: ButtonEventInterceptor lets a script observe a UI object's pointer, selection
// and submit events without changing where they go; TouchEventCallLua hands pointer and drag
// events to a script (absorbing, bubbling, passing below, or handing a drag over to the object
// underneath); TouchEventPass passes presses, releases and clicks to everything under an overlay.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/EventSystem.h"

namespace lua {
class Table;
class Ref;
}

class ButtonEventInterceptor : public engine::MonoBehaviour,
                               public engine::IMoveHandler, public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler, public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler, public engine::ISelectHandler,
                               public engine::IDeselectHandler, public engine::IPointerClickHandler,
                               public engine::ISubmitHandler {
    GLYPH_OBJECT(ButtonEventInterceptor, engine::MonoBehaviour)
public:
    enum class Events : int32_t {
        OnPointerEnter = 0, OnPointerExit = 1, OnMove = 2, OnPointerClick = 3, OnPointerUp = 4,
        OnPointerDown = 5, OnSelect = 6, OnDeselect = 7, OnSubmit = 8, Unkown = 9
    };
    // The events' script names in the enumeration's order: what handlers receive and what
    // CS.ButtonEventInterceptor.Events lists.
    static constexpr std::array<const char*, 10> kEventNames = {
        "OnPointerEnter", "OnPointerExit", "OnMove", "OnPointerClick", "OnPointerUp",
        "OnPointerDown", "OnSelect", "OnDeselect", "OnSubmit", "Unkown"};
    static const char* EventName(Events e);

    ButtonEventInterceptor();
    ~ButtonEventInterceptor() override;
    // Binds the table and its handler (under handlerName, "OnEventHandler" when none is given).
    void Injection(const lua::Table& self, const std::optional<std::string>& handlerName = std::nullopt);

    void OnMove(engine::AxisEventData* eventData) override;
    void OnPointerDown(engine::PointerEventData* eventData) override;
    void OnPointerUp(engine::PointerEventData* eventData) override;
    void OnPointerEnter(engine::PointerEventData* eventData) override;
    void OnPointerExit(engine::PointerEventData* eventData) override;
    void OnSelect(engine::BaseEventData* eventData) override;
    void OnDeselect(engine::BaseEventData* eventData) override;
    void OnPointerClick(engine::PointerEventData* eventData) override;
    void OnSubmit(engine::BaseEventData* eventData) override;

private:
    struct Held;
    std::unique_ptr<Held> held_;
    template <class H, class D>
    void Process(Events kind, D* data, engine::EventFunction<H> fn);
};

class TouchEventCallLua : public engine::EventTrigger {
    GLYPH_OBJECT(TouchEventCallLua, engine::EventTrigger)
public:
    enum class Events : int32_t {
        OnPointerEnter = 0, OnPointerExit = 1, OnDrag = 2, OnBeginDrag = 3, OnEndDrag = 4,
        OnInitializePotentialDrag = 5, OnMove = 6, OnPointerClick = 7, OnPointerUp = 8, OnPointerDown = 9, Unkown = 10
    };
    // The events' script names in the enumeration's order (handlers and CS.TouchEventCallLua.Events).
    static constexpr std::array<const char*, 11> kEventNames = {
        "OnPointerEnter", "OnPointerExit", "OnDrag", "OnBeginDrag", "OnEndDrag",
        "OnInitializePotentialDrag", "OnMove", "OnPointerClick", "OnPointerUp", "OnPointerDown", "Unkown"};
    static const char* EventName(Events e);

    TouchEventCallLua();
    ~TouchEventCallLua() override;

    // Bubble events to the parents when no other component of the object handles them (this also
    // switches the drag hand-off off).
    bool isDefaultHandling = false;
    // False: pointer events (not drags, not move) also go to the first object underneath.
    bool isSwallow = true;

    void Injection(const lua::Table& self, const std::optional<std::string>& handlerName = std::nullopt,
                   bool isDefaultHandling = false);
    void InjectionClickCallback(const lua::Table& self, const std::optional<std::string>& luafuncName, bool isSwallow);
    // The object underneath that took over the current drag, or null.
    engine::GameObject* dragObj() const { return dragObj_.get(); }

    void OnPointerEnter(engine::PointerEventData* d) override;
    void OnPointerExit(engine::PointerEventData* d) override;
    void OnPointerDown(engine::PointerEventData* d) override;
    void OnPointerUp(engine::PointerEventData* d) override;
    void OnPointerClick(engine::PointerEventData* d) override;
    void OnInitializePotentialDrag(engine::PointerEventData* d) override;
    void OnBeginDrag(engine::PointerEventData* d) override;
    void OnDrag(engine::PointerEventData* d) override;
    void OnEndDrag(engine::PointerEventData* d) override;
    void OnMove(engine::AxisEventData* d) override;

    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

private:
    struct Held;
    std::unique_ptr<Held> held_;
    engine::Handle<engine::GameObject> dragObj_;
    // Runs the handling steps of one event; true when the general handler's first result was true.
    template <class H, class D>
    bool Process(Events kind, D* data, engine::EventFunction<H> fn);
    // The first object below this one (in hit order) that handles the event; null when none did.
    template <class H>
    engine::GameObject* PassEvent(engine::PointerEventData* data, engine::EventFunction<H> fn);
};

class TouchEventPass : public engine::MonoBehaviour,
                       public engine::IPointerClickHandler, public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
    GLYPH_OBJECT(TouchEventPass, engine::MonoBehaviour)
public:
    void OnPointerClick(engine::PointerEventData* eventData) override;
    void OnPointerDown(engine::PointerEventData* eventData) override;
    void OnPointerUp(engine::PointerEventData* eventData) override;

private:
    template <class H>
    void PassToAllOthers(engine::PointerEventData* data, engine::EventFunction<H> fn);
};
