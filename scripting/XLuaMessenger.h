#pragma once
// The scripts' face of the event bus: delegate types registered by event name, listeners made
// from script functions, and broadcasts whose arguments are converted to the listeners' types.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripting/HostTypes.h"
#include "scripting/Messenger.h"

class XLuaMessenger {
public:
    // Event name -> delegate type; empty at start, filled by the scripts.
    static std::map<std::string, hosttypes::TypePtr> MessageNameTypeMap;

    // A delegate of the type registered for eventType calling fn; none (after logging "You should
    // register eventType : <name> first!") when the name is not registered.
    static std::shared_ptr<HostDelegate> CreateDelegate(const std::string& eventType, HostDelegate::Invocation fn);
    // Throws Messenger::ListenerException when the event's listeners have another delegate type.
    static void AddListener(const std::string& eventType, const std::shared_ptr<HostDelegate>& handler);
    static void RemoveListener(const std::string& eventType, const std::shared_ptr<HostDelegate>& handler);
    // Calls the event's listeners with the arguments converted to the delegate type's parameters;
    // nothing without listeners. A failing call is logged and throws Messenger::BroadcastException.
    static void Broadcast(const std::string& eventType, const std::vector<hosttypes::Boxed>& args);
    // The value converted to type (time spans and identifiers must already be one; object types
    // take anything); a failed conversion is logged and gives the value unchanged.
    static hosttypes::Boxed CastType(const hosttypes::TypePtr& type, const hosttypes::Boxed& valueObj);
};

// Constant names of the scripts' messages.
struct MessageName {
    static constexpr const char* MN_TEST_MSG = "TestMsg";
};
