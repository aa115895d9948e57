#include "ui/EventPermeate.h"

#include <vector>

#include "engine/Lifetime.h"
#include "engine/Serialization.h"

namespace Guidence {

using namespace engine;

void EventPermeate::ExecuteLuaFuncCall(const std::string& pointerType) {
    if (!OnPointerEvent.empty()) OnPointerEvent.Invoke(pointerType);
}

bool EventPermeate::PassesTo(const GameObject* t) const {
    const Transform* self = transform();
    return t && self && !self->IsChildOf(t->transform());
}

template <class T>
bool EventPermeate::PassEvent(PointerEventData* data, EventFunction<T> fn) {
    EventSystem* es = EventSystem::current();
    GameObject* t = target_.get();
    if (!es || !data || !PassesTo(t)) return false;
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    for (auto& hit : hits) {
        if (hit.gameObject.get() != t) continue;
        Pass(t, data, fn);
        return true;
    }
    return false;
}

template <class T>
void EventPermeate::Pass(GameObject* t, PointerEventData* data, EventFunction<T> fn) {
    passing_ = true;
    ExecuteEvents::Execute<T>(t, data, fn);
    passing_ = false;
}

// Each handler keeps the blocker's memory while the target's handlers run (they may destroy the
// blocker, the usual end of a tutorial step); a destroyed blocker raises nothing more. An event
// that comes back to the blocker while it passes one on is dropped.
void EventPermeate::OnPointerDown(PointerEventData* data) {
    if (passing_) return;
    CallOutScope scope;
    if (target_.get() && PassEvent<IPointerDownHandler>(data, ExecuteEvents::pointerDownHandler) && !IsDestroyed())
        ExecuteLuaFuncCall("PointerDown");
}

void EventPermeate::OnPointerClick(PointerEventData* data) {
    if (passing_) return;
    CallOutScope scope;
    if (target_.get() && PassEvent<IPointerClickHandler>(data, ExecuteEvents::pointerClickHandler) && !IsDestroyed())
        ExecuteLuaFuncCall("PointerClick");
}

void EventPermeate::OnPointerUp(PointerEventData* data) {
    if (passing_) return;
    CallOutScope scope;
    if (GameObject* t = target_.get(); PassesTo(t)) Pass<IPointerUpHandler>(t, data, ExecuteEvents::pointerUpHandler);
    if (!IsDestroyed()) ExecuteLuaFuncCall("PointerUp");
}

void EventPermeate::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("target"); it != f.end()) SetTarget(ctx.ResolveObject(*it));
}

}  // namespace Guidence
