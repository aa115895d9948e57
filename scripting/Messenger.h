#pragma once
// The named event bus: per event name one delegate (a chain of listeners of one delegate type),
// dropped at every scene load except for the permanent names. XLuaMessenger is the scripts' face
// of it; the bus itself lives here with the helper object that hears of scene loads.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "scripting/HostTypes.h"

// A delegate of a run-time delegate type: one or more invocations called in order.
class HostDelegate {
public:
    using Fn = std::function<void(const std::vector<hosttypes::Boxed>&)>;
    struct Invocation {
        Fn fn;
        const void* identity = nullptr;  // equal for invocations of the same function or method
        std::shared_ptr<void> keep;      // what the identity points to, kept alive
    };

    HostDelegate(hosttypes::TypePtr type, std::vector<Invocation> list) : type_(std::move(type)), list_(std::move(list)) {}
    const hosttypes::TypePtr& type() const { return type_; }
    const std::vector<Invocation>& invocations() const { return list_; }

    // The chain of a then b (either may be none); b's type must be a's.
    static std::shared_ptr<HostDelegate> Combine(const std::shared_ptr<HostDelegate>& a, const std::shared_ptr<HostDelegate>& b);
    // a without the last occurrence of b's invocations; none when nothing is left.
    static std::shared_ptr<HostDelegate> Remove(const std::shared_ptr<HostDelegate>& a, const std::shared_ptr<HostDelegate>& b);

    // Calls the chain after checking the arguments against the type's parameters: a count that
    // differs, or a value that is not of its parameter's type (none is accepted), throws
    // std::invalid_argument; an error inside an invocation throws std::runtime_error with the
    // platform's invocation text.
    void DynamicInvoke(const std::vector<hosttypes::Boxed>& args) const;

private:
    hosttypes::TypePtr type_;
    std::vector<Invocation> list_;
};

// On its own persistent object: tells the bus of scene loads.
class MessengerHelper : public engine::MonoBehaviour {
    GLYPH_OBJECT(MessengerHelper, engine::MonoBehaviour)
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int sceneLoadedId_ = -1;
};

class Messenger {
public:
    using Table = std::map<std::string, std::shared_ptr<HostDelegate>>;

    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    class BroadcastException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The tables; the first use also makes the helper object "MessengerHelper" (again after the
    // world it lived in is gone). Main thread only.
    static Table& eventTable();
    static std::vector<std::string>& permanentMessages();
    static MessengerHelper* messengerHelper();

    // Before adding: an entry for the name exists afterwards; a chain of another delegate type
    // throws ListenerException and changes nothing.
    static void OnListenerAdding(const std::string& eventType, const HostDelegate& listenerBeingAdded);
    // After removing: an entry whose chain is empty is removed.
    static void OnListenerRemoved(const std::string& eventType);
    // Removes every entry whose name is not permanent (at each scene load).
    static void Cleanup();

private:
    static void Touch();
};
