/*
 * Keeps a process-wide table of listener chains by event name and builds, shrinks and invokes
 * those chains. Combine and Remove return a delegate rather than edit one, so a holder of the old
 * chain still sees it whole. The accessors go through Touch, which makes sure a live helper object
 * exists; its scene-load callback leads to Cleanup. OnListenerAdding goes before a chain is stored
 * and OnListenerRemoved after one is shortened.
 */
#include "scripting/Messenger.h"

#include <algorithm>

#include "engine/SceneManager.h"

using hosttypes::Boxed;

// ---------------------------------------------------------------- delegates

std::shared_ptr<HostDelegate> HostDelegate::Combine(const std::shared_ptr<HostDelegate>& a, const std::shared_ptr<HostDelegate>& b) {
    if (!a) return b;
    if (!b) return a;
    if (!hosttypes::SameType(a->type_, b->type_)) throw std::invalid_argument("Delegates must be of the same type.");
    auto list = a->list_;
    list.insert(list.end(), b->list_.begin(), b->list_.end());
    return std::make_shared<HostDelegate>(a->type_, std::move(list));
}

std::shared_ptr<HostDelegate> HostDelegate::Remove(const std::shared_ptr<HostDelegate>& a, const std::shared_ptr<HostDelegate>& b) {
    if (!a || !b || b->list_.empty()) return a;
    auto& from = a->list_;
    auto& what = b->list_;
    // The size test also keeps the unsigned subtraction below from wrapping around.
    if (what.size() > from.size() || !hosttypes::SameType(a->type_, b->type_)) return a;
    // The last place where b's invocations stand in a row.
    for (size_t start = from.size() - what.size() + 1; start-- > 0;) {
        // With a = [A, B, A, B] and b = [A, B], start is first 2 and matches at once, leaving [A,
        // B]; identities are compared since std::function has no equality.
        bool match = true;
        for (size_t k = 0; k < what.size() && match; ++k) match = from[start + k].identity == what[k].identity;
        if (!match) continue;
        std::vector<Invocation> rest(from.begin(), from.begin() + static_cast<long>(start));
        rest.insert(rest.end(), from.begin() + static_cast<long>(start + what.size()), from.end());
        if (rest.empty()) return nullptr;
        return std::make_shared<HostDelegate>(a->type_, std::move(rest));
    }
    return a;
}

void HostDelegate::DynamicInvoke(const std::vector<Boxed>& args) const {
    const auto& params = type_->args();
    if (args.size() != params.size()) throw std::invalid_argument("Parameter count mismatch.");
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& p = params[i];
        const Boxed& a = args[i];
        // Null passes for every parameter type, and System.Object takes any value.
        if (a.IsNull() || p->FullName() == "System.Object") continue;
        // Primitives and value types need the exact type name, so no numeric widening takes place.
        bool primitive = p->kind() == hosttypes::RuntimeType::Kind::Plain && p->code() != hosttypes::TypeCode::Object;
        bool fits = primitive || p->IsValueType() ? a.typeName == p->FullName() : a.kind == Boxed::Kind::Object;
        if (!fits)
            throw std::invalid_argument("Object of type '" + a.typeName + "' cannot be converted to type '" + p->FullName() + "'.");
    }
    // The copy also keeps the functions and their keep pointers alive if an invocation releases
    // this delegate.
    auto list = list_;  // an invocation may change the bus
    for (auto& inv : list) {
        try {
            if (inv.fn) inv.fn(args);
        } catch (...) {
            // The first failure ends the chain: later invocations do not run, and the original
            // error is not passed on.
            throw std::runtime_error("Exception has been thrown by the target of an invocation.");
        }
    }
}

// ---------------------------------------------------------------- the bus

namespace {
struct Bus {
    Messenger::Table table;
    std::vector<std::string> permanent;
    engine::Handle<MessengerHelper> helper;
};
Bus& B() {
    static Bus b;
    return b;
}
}  // namespace

void MessengerHelper::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    sceneLoadedId_ = engine::SceneManager::AddSceneLoaded([](engine::Scene, engine::LoadSceneMode) { Messenger::Cleanup(); });
}

void MessengerHelper::OnDestroy() {
    if (sceneLoadedId_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = -1;
}

void Messenger::Touch() {
    // The handle is tested on each use, so a helper that has gone is replaced while table and
    // permanent names stay.
    if (B().helper.get()) return;
    auto* go = engine::GameObject::Create("MessengerHelper");
    B().helper = engine::Handle<MessengerHelper>(go->AddComponent<MessengerHelper>());
}

Messenger::Table& Messenger::eventTable() {
    Touch();
    return B().table;
}

std::vector<std::string>& Messenger::permanentMessages() {
    Touch();
    return B().permanent;
}

MessengerHelper* Messenger::messengerHelper() {
    Touch();
    return B().helper.get();
}

void Messenger::OnListenerAdding(const std::string& eventType, const HostDelegate& listener) {
    auto& t = eventTable();
    auto it = t.find(eventType);
    if (it == t.end()) {
        // The null entry is a placeholder; Combine with a null first chain simply returns the
        // second.
        t[eventType] = nullptr;
        return;
    }
    const auto& d = it->second;
    if (d && !hosttypes::SameType(d->type(), listener.type()))
        throw ListenerException("Attempting to add listener with inconsistent signature for event type " + eventType +
                                ". Current listeners have type " + d->type()->Name() + " and listener being added has type " +
                                listener.type()->Name());
}

void Messenger::OnListenerRemoved(const std::string& eventType) {
    auto& t = eventTable();
    auto it = t.find(eventType);
    if (it != t.end() && !it->second) t.erase(it);
}

void Messenger::Cleanup() {
    // Uses B() directly, so a scene load never creates a helper.
    auto& b = B();
    for (auto it = b.table.begin(); it != b.table.end();) {
        bool keep = std::find(b.permanent.begin(), b.permanent.end(), it->first) != b.permanent.end();
        // erase returns the following entry, which keeps the walk valid while entries are removed.
        it = keep ? std::next(it) : b.table.erase(it);
    }
}
