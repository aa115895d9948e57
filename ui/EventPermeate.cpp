#include "ui/EventPermeate.h"

#include <vector>

#include "engine/Serialization.h"

namespace Guidence {

using namespace engine;

void EventPermeate::ExecuteLuaFuncCall(const std::string& pointerType) {
    if (!OnPointerEvent.empty()) OnPointerEvent.Invoke(pointerType);
}

template <class T>
bool EventPermeate::PassEvent(PointerEventData* data, EventFunction<T> fn) {
    EventSystem* es = EventSystem::current();
    GameObject* t = target_.get();
    if (!es || !data || !t) return false;
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    for (auto& hit : hits) {
        if (hit.gameObject.get() != t) continue;
        ExecuteEvents::Execute<T>(t, data, fn);
        return true;
    }
    return false;
}

void EventPermeate::OnPointerDown(PointerEventData* data) {
    if (target_.get() && PassEvent<IPointerDownHandler>(data, ExecuteEvents::pointerDownHandler))
        ExecuteLuaFuncCall("PointerDown");
}

void EventPermeate::OnPointerClick(PointerEventData* data) {
    if (target_.get() && PassEvent<IPointerClickHandler>(data, ExecuteEvents::pointerClickHandler))
        ExecuteLuaFuncCall("PointerClick");
}

void EventPermeate::OnPointerUp(PointerEventData* data) {
    if (GameObject* t = target_.get()) ExecuteEvents::Execute<IPointerUpHandler>(t, data, ExecuteEvents::pointerUpHandler);
    ExecuteLuaFuncCall("PointerUp");
}

void EventPermeate::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("target"); it != f.end()) SetTarget(ctx.ResolveObject(*it));
}

}  // namespace Guidence
