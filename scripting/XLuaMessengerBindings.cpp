#include "binding/LuaEnv.h"
#include "scripting/HostTypesConv.h"
#include "scripting/XLuaMessenger.h"
#include "scripting/ScriptingModule.h"

using hosttypes::Boxed;
using hosttypes::TypePtr;

namespace {

// The registered types as scripts see them: reads and writes go to the live map.
struct TypeMap {
    std::map<std::string, TypePtr>* map = nullptr;
    int Count() const { return static_cast<int>(map->size()); }
    bool ContainsKey(const std::string& k) const { return map->count(k) > 0; }
    TypePtr Get(const std::string& k) const {
        auto it = map->find(k);
        if (it == map->end()) throw std::out_of_range("The given key '" + k + "' was not present in the dictionary.");
        return it->second;
    }
    void Set(const std::string& k, const TypePtr& t) { (*map)[k] = t; }
    void Add(const std::string& k, const TypePtr& t) {
        if (map->count(k)) throw std::invalid_argument("An item with the same key has already been added. Key: " + k);
        (*map)[k] = t;
    }
    bool Remove(const std::string& k) { return map->erase(k) > 0; }
    void Clear() { map->clear(); }
};

std::shared_ptr<HostDelegate> FromScript(const std::string& eventType, const lua::Function& fn) {
    if (!fn.valid()) throw std::invalid_argument("XLuaMessenger.CreateDelegate: the function is none");
    auto keep = std::make_shared<lua::Function>(fn);
    HostDelegate::Invocation inv;
    inv.identity = fn.identity();
    inv.keep = keep;
    inv.fn = [keep](const std::vector<Boxed>& args) { scriptbind::CallWithValues(*keep, nullptr, args); };
    return XLuaMessenger::CreateDelegate(eventType, std::move(inv));
}

}  // namespace

static void BindHostDelegateClass() {
    lua::Class<HostDelegate>("System.Delegate")
        .Method("DynamicInvoke", [](HostDelegate& d, lua::Rest<Boxed> args) { d.DynamicInvoke(args); })
        .Method("Invoke", [](HostDelegate& d, lua::Rest<Boxed> args) { d.DynamicInvoke(args); })
        .Property("type", [](HostDelegate& d) { return d.type(); });
}

static void BindXLuaMessengerClass() {
    lua::Class<TypeMap>("XLuaMessenger.TypeMap")
        .Property("Count", &TypeMap::Count)
        .Method("ContainsKey", &TypeMap::ContainsKey)
        .Method("get_Item", &TypeMap::Get)
        .Method("set_Item", &TypeMap::Set)
        .Method("Add", &TypeMap::Add)
        .Method("Remove", &TypeMap::Remove)
        .Method("Clear", &TypeMap::Clear);
    lua::Class<XLuaMessenger>("XLuaMessenger")
        .StaticProperty("MessageNameTypeMap", [] { return TypeMap{&XLuaMessenger::MessageNameTypeMap}; },
                        [](std::map<std::string, TypePtr> m) { XLuaMessenger::MessageNameTypeMap = std::move(m); })
        .Static("CreateDelegate", &FromScript)
        .Static("AddListener", &XLuaMessenger::AddListener)
        .Static("RemoveListener", &XLuaMessenger::RemoveListener)
        .Static("Broadcast", [](const std::string& e, Boxed a1) { XLuaMessenger::Broadcast(e, {a1}); })
        .Static("Broadcast", [](const std::string& e, Boxed a1, Boxed a2) { XLuaMessenger::Broadcast(e, {a1, a2}); })
        .Static("Broadcast", [](const std::string& e, Boxed a1, Boxed a2, Boxed a3) { XLuaMessenger::Broadcast(e, {a1, a2, a3}); })
        .Static("CastType", &XLuaMessenger::CastType);
}

static void BindMessageNameClass() {
    lua::Class<MessageName>("MessageName").Const("MN_TEST_MSG", std::string(MessageName::MN_TEST_MSG));
}

void BindXLuaMessengerClasses() {
    BindHostDelegateClass();
    BindXLuaMessengerClass();
    BindMessageNameClass();
}
