#include "scripting/XLuaMessenger.h"

#include "core/Logger.h"

using hosttypes::Boxed;
using hosttypes::TypePtr;

std::map<std::string, TypePtr> XLuaMessenger::MessageNameTypeMap;

std::shared_ptr<HostDelegate> XLuaMessenger::CreateDelegate(const std::string& eventType, HostDelegate::Invocation fn) {
    auto it = MessageNameTypeMap.find(eventType);
    if (it == MessageNameTypeMap.end() || !it->second) {
        Logger::LogError("You should register eventType : {0} first!", {eventType});
        return nullptr;
    }
    return std::make_shared<HostDelegate>(it->second, std::vector<HostDelegate::Invocation>{std::move(fn)});
}

void XLuaMessenger::AddListener(const std::string& eventType, const std::shared_ptr<HostDelegate>& handler) {
    if (!handler) throw std::invalid_argument("XLuaMessenger.AddListener: the handler is none");
    Messenger::OnListenerAdding(eventType, *handler);
    auto& entry = Messenger::eventTable()[eventType];
    entry = HostDelegate::Combine(entry, handler);
}

void XLuaMessenger::RemoveListener(const std::string& eventType, const std::shared_ptr<HostDelegate>& handler) {
    auto& t = Messenger::eventTable();
    auto it = t.find(eventType);
    if (it == t.end()) return;
    it->second = HostDelegate::Remove(it->second, handler);
    Messenger::OnListenerRemoved(eventType);
}

static std::string Describe(const std::vector<Boxed>& args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string n = std::to_string(i + 1);
        s += (i ? ", " : "") + std::string("arg") + n + " = " + args[i].ToString() + ", typeof(arg" + n + ") = " +
             (args[i].IsNull() ? "null" : args[i].typeName);
    }
    return s;
}

void XLuaMessenger::Broadcast(const std::string& eventType, const std::vector<Boxed>& args) {
    auto& t = Messenger::eventTable();
    auto it = t.find(eventType);
    if (it == t.end()) return;
    std::shared_ptr<HostDelegate> d = it->second;
    if (!d) return;
    std::vector<Boxed> converted = args;
    try {
        const auto& params = d->type()->args();
        if (params.size() >= args.size())
            for (size_t i = 0; i < args.size(); ++i) {
                Boxed c = CastType(params[i], args[i]);
                if (!c.IsNull()) converted[i] = std::move(c);
            }
        d->DynamicInvoke(converted);
    } catch (const std::exception& e) {
        Logger::LogError("{0}:{1}", {std::string(e.what()), Describe(args)});
        throw Messenger::BroadcastException("Broadcasting message \"" + eventType +
                                            "\" but listeners have a different signature than the broadcaster.");
    }
}

Boxed XLuaMessenger::CastType(const TypePtr& type, const Boxed& valueObj) {
    if (!type) return valueObj;
    try {
        std::string name = type->FullName();
        if (name == "System.TimeSpan" || name == "System.Guid") {
            if (valueObj.typeName != name)
                throw std::invalid_argument("Specified cast is not valid.");
            return valueObj;
        }
        if (type->kind() != hosttypes::RuntimeType::Kind::Plain || type->code() == hosttypes::TypeCode::Object) return valueObj;
        return hosttypes::ConvertTo(valueObj, type->code());
    } catch (const std::exception& e) {
        std::string inner = "Unknow cast type : " + type->FullName() + ", valueObj type : " +
                            (valueObj.IsNull() ? std::string("null") : valueObj.typeName);
        Logger::LogError("{0} : {1}", {std::string(e.what()), inner});
        return valueObj;
    }
}
