#pragma once
// The tutorial's click-through blocker: on the full-screen overlay image it swallows every press
// and click except those over the chosen target object, hands the allowed ones to the target, and
// tells the scripts of each press, release and click by name.
#include <string>

#include "engine/HostEvent.h"
#include "engine/ui/EventSystem.h"

namespace Guidence {

class EventPermeate : public engine::MonoBehaviour,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
    GLYPH_OBJECT(EventPermeate, engine::MonoBehaviour)
public:
    // The scripts subscribe with a function taking the pointer event's name.
    using TouchEventForLua = HostEvent<std::string>;
    TouchEventForLua OnPointerEvent;

    engine::GameObject* target() const { return target_.get(); }
    void SetTarget(engine::GameObject* t) { target_ = engine::Handle<engine::GameObject>(t); }
    void ExecuteLuaFuncCall(const std::string& pointerType);

    void OnPointerClick(engine::PointerEventData* eventData) override;
    void OnPointerDown(engine::PointerEventData* eventData) override;
    void OnPointerUp(engine::PointerEventData* eventData) override;

    // Fields: target (reference).
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

private:
    engine::Handle<engine::GameObject> target_;
    bool passing_ = false;  // an event is being passed to the target
    // Whether events may be passed to t: not to the blocker's own object or one of its ancestors
    // (the event would come back to the blocker without end).
    bool PassesTo(const engine::GameObject* t) const;
    // Runs the event on the target alone when the target itself is among the UI hits under the
    // pointer; false otherwise (also without a current event system).
    template <class T>
    bool PassEvent(engine::PointerEventData* data, engine::EventFunction<T> fn);
    template <class T>
    void Pass(engine::GameObject* t, engine::PointerEventData* data, engine::EventFunction<T> fn);
};

}  // namespace Guidence
