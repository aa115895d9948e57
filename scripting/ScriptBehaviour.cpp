/*
 * Forwards engine events to functions of a Lua table through numbered slots. Start looks up the
 * names from FunctionNames and stores the functions in that order; each Relay overload passes its
 * slot and argument to CallSlot, which calls the function with the table first. Before Start and
 * after OnDispose or OnDestroy the list is empty, so events are dropped.
 */
#include "scripting/ScriptBehaviour.h"

#include "engine/Serialization.h"
#include "scripting/ScriptSupport.h"
#include "binding/LuaEnv.h"

using namespace engine;


struct ScriptBehaviourBase::Held {
    lua::Table self;
    std::vector<lua::Function> fns;  // by slot; empty while unbound
};

ScriptBehaviourBase::ScriptBehaviourBase() : held_(std::make_unique<Held>()) {}
// Defaulted here because unique_ptr needs the complete Held to delete it.
ScriptBehaviourBase::~ScriptBehaviourBase() = default;

lua::Table ScriptBehaviourBase::self() const { return held_->self; }
// Functions already read by Start stay as they are; only the table passed to them changes.
void ScriptBehaviourBase::set_self(const lua::Table& t) { held_->self = t; }

void ScriptBehaviourBase::Start() {
    // Clearing first keeps slot numbers equal to name positions if Start runs again.
    held_->fns.clear();
    for (const char* name : FunctionNames()) held_->fns.push_back(held_->self.Get<lua::Function>(name));
}

void ScriptBehaviourBase::OnDispose() { held_->fns.clear(); }
void ScriptBehaviourBase::OnDestroy() { held_->fns.clear(); }

namespace {
template <class... A>
void CallSlot(const std::vector<lua::Function>& fns, const lua::Table& self, int slot, const A&... args) {
    // This range test is what makes an unbound component ignore events.
    if (slot < 0 || slot >= static_cast<int>(fns.size())) return;
    lua::Function fn = fns[slot];  // a copy: the call may dispose the relay
    if (!fn.valid() || !scripting::Live(fn)) return;
    // The delegate's signature follows from the argument types: a bool event becomes
    // void(lua::Table, bool).
    lua::Delegate<void(lua::Table, A...)>{fn}(self, args...);
}
}  // namespace

void ScriptBehaviourBase::Relay(int slot) { CallSlot(held_->fns, held_->self, slot); }
void ScriptBehaviourBase::Relay(int slot, bool state) { CallSlot(held_->fns, held_->self, slot, state); }
void ScriptBehaviourBase::Relay(int slot, const Collision& c) { CallSlot(held_->fns, held_->self, slot, c); }
void ScriptBehaviourBase::Relay(int slot, const Collision2D& c) { CallSlot(held_->fns, held_->self, slot, c); }
void ScriptBehaviourBase::Relay(int slot, Collider* other) { CallSlot(held_->fns, held_->self, slot, other); }
void ScriptBehaviourBase::Relay(int slot, Collider2D* other) { CallSlot(held_->fns, held_->self, slot, other); }

// The order here must match the slot numbers in the class's event handlers; swapping the two names
// would send focus changes to the pause function.
const std::vector<const char*>& ApplicationBehaviour::FunctionNames() const {
    static const std::vector<const char*> n{"OnApplicationFocus", "OnApplicationPause"};
    return n;
}
const std::vector<const char*>& CollisionBehaviour::FunctionNames() const {
    static const std::vector<const char*> n{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    return n;
}
const std::vector<const char*>& Collision2DBehaviour::FunctionNames() const {
    static const std::vector<const char*> n{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
    return n;
}
const std::vector<const char*>& TriggerBehaviour::FunctionNames() const {
    static const std::vector<const char*> n{"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    return n;
}
const std::vector<const char*>& Trigger2DBehaviour::FunctionNames() const {
    static const std::vector<const char*> n{"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
    return n;
}
// Seven names for slots 0 to 6, so Relay(6) reaches OnMouseUpAsButton.
const std::vector<const char*>& MouseBehaviour::FunctionNames() const {
    static const std::vector<const char*> n{"OnMouseEnter", "OnMouseOver", "OnMouseDown", "OnMouseDrag",
                                            "OnMouseUp", "OnMouseExit", "OnMouseUpAsButton"};
    return n;
}
