#include "binding/LuaEnv.h"
#include "engine/GameObject.h"
#include "engine/Serialization.h"
#include "scripting/HostTypesConv.h"
#include "scripting/Messenger.h"
#include "scripting/XLuaHelper.h"
#include "scripting/ScriptingModule.h"

using hosttypes::Boxed;
using hosttypes::RuntimeType;
using hosttypes::TypePtr;

namespace {

// Type arguments for the platform's own types: typeof(CS.System.Int32) and the like.
template <int N>
struct SystemType {};

template <int N>
void BindSystemType(const char* fullName) {
    lua::Class<SystemType<N>> type{fullName};
}

// The host method that a delegate of CreateActionDelegate / CreateCallbackDelegate binds: looked up
// in cls (the type given, or the target's run-time class) and its bases by name and, when
// paramTypes is given, by exactly those parameter types. Pushes a function calling it, or raises.
void PushBoundMethod(lua_State* L, const char* helper, const lua::detail::ClassInfo* cls, const char* name,
                     const std::vector<TypePtr>& params, bool withTarget) {
    using Result = lua::detail::MethodLookup::Result;
    std::vector<std::string> names;
    std::string list;
    for (const TypePtr& p : params) {
        names.push_back(p->FullName());
        list += (list.empty() ? "" : ", ") + names.back();
    }
    const lua::detail::MethodLookup found = lua::detail::FindMethod(cls, name, params.empty() ? nullptr : &names);
    std::string error;
    if (found.result == Result::Missing) {
        error = cls->fullName + " has no method '" + name + "'";
    } else if (found.result == Result::NoMatch) {
        error = "no method " + cls->fullName + "." + name + " takes exactly (" + list + ")";
    } else if (found.result == Result::Ambiguous) {
        error = "more than one method " + cls->fullName + "." + name + " fits: give its parameter types";
    } else if (!found.overload->ParameterTypes().empty() && params.empty()) {
        error = cls->fullName + "." + name + " takes parameters, the delegate none";
    } else if (found.overload->TakesSelf() && !withTarget) {
        error = "Delegate to an instance method cannot have null 'this'.";
    } else if (!found.overload->TakesSelf() && withTarget) {
        error = cls->fullName + "." + name + " is a static method: bind it with its type, not a target";
    }
    if (!error.empty()) luaL_error(L, "%s: %s", helper, error.c_str());
    lua::detail::PushOverload(L, found.set, found.overload);
}

// A delegate of the action or callback type made from paramTypes (MakeGenericActionType's or
// MakeGenericCallbackType's rule), bound to a host method: a static one of a type, or an instance
// method of a target (called with the target first). A script table as the target binds its
// function of that name. Arguments: type or target, methodName, paramTypes.
int CreateMethodDelegate(lua_State* L, bool callback) {
    lua::StackGuard guard(L);
    const char* helper = callback ? "CreateCallbackDelegate" : "CreateActionDelegate";
    std::shared_ptr<HostDelegate> made;
    {
        const char* name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
        if (!name) luaL_error(L, "%s: the method name must be a text", helper);
        if (!lua::Conv<std::vector<TypePtr>>::Check(L, 3)) luaL_error(L, "invalid arguments to XLuaHelper: paramTypes must be a list of types");
        std::vector<TypePtr> params = lua::Conv<std::vector<TypePtr>>::Get(L, 3);
        for (auto& p : params)
            if (!p) luaL_error(L, "%s: a parameter type is none", helper);
        const bool isStatic = lua_type(L, 1) != LUA_TUSERDATA && lua::Conv<lua::TypeArg>::Check(L, 1);
        lua::Ref target;
        if (isStatic) {
            lua::TypeArg t = lua::Conv<lua::TypeArg>::Get(L, 1);
            if (!t.cls) luaL_error(L, "no host type named '%s'", t.name.c_str());
            PushBoundMethod(L, helper, t.cls, name, params, false);
        } else if (lua::IsNilOrNone(L, 1)) {
            luaL_error(L, "Delegate to an instance method cannot have null 'this'.");
        } else if (lua::detail::ObjectBox* box = lua::detail::ToBox(L, 1)) {
            if (box->isNull()) luaL_error(L, "%s: the target is destroyed", helper);
            target = lua::Ref(L, 1);
            PushBoundMethod(L, helper, box->cls, name, params, true);
        } else if (lua_istable(L, 1)) {
            target = lua::Ref(L, 1);
            lua_getfield(L, 1, name);
            if (!lua_isfunction(L, -1)) luaL_error(L, "%s: the table has no function '%s'", helper, name);
        } else {
            luaL_error(L, "%s: the target must be a host object or a table, not a %s", helper, luaL_typename(L, 1));
        }
        auto fn = std::make_shared<lua::Function>(L, -1);
        lua_pop(L, 1);
        // The method first, then the delegate type: a wrong count of types throws the platform's
        // argument error, which reaches the script as it is.
        TypePtr type = callback ? XLuaHelper::MakeGenericCallbackType(params) : XLuaHelper::MakeGenericActionType(params);

        HostDelegate::Invocation inv;
        inv.identity = fn->identity();
        inv.keep = fn;
        inv.fn = [fn, target](const std::vector<Boxed>& args) {
            scriptbind::CallWithValues(*fn, target.valid() ? &target : nullptr, args);
        };
        made = std::make_shared<HostDelegate>(type, std::vector<HostDelegate::Invocation>{std::move(inv)});
    }
    lua::Conv<std::shared_ptr<HostDelegate>>::Push(L, made);
    guard.Expect(1);
    return 1;
}

int CreateActionDelegate(lua_State* L) { return CreateMethodDelegate(L, false); }
int CreateCallbackDelegate(lua_State* L) { return CreateMethodDelegate(L, true); }

engine::Component* AddMissingComponent(engine::GameObject& go, const lua::TypeArg& t) {
    if (engine::Component* c = go.GetComponent(t.name)) return c;
    auto c = engine::ComponentRegistry::Create(t.name);
    if (!c) throw std::invalid_argument("AddMissingComponent: no component type named " + t.name);
    return go.AddComponentShared(std::move(c));
}

}  // namespace

static void BindSystemTypeClasses() {
    BindSystemType<0>("System.Object");
    BindSystemType<1>("System.Boolean");
    BindSystemType<2>("System.Char");
    BindSystemType<3>("System.SByte");
    BindSystemType<4>("System.Byte");
    BindSystemType<5>("System.Int16");
    BindSystemType<6>("System.UInt16");
    BindSystemType<7>("System.Int32");
    BindSystemType<8>("System.UInt32");
    BindSystemType<9>("System.Int64");
    BindSystemType<10>("System.UInt64");
    BindSystemType<11>("System.Single");
    BindSystemType<12>("System.Double");
    BindSystemType<13>("System.Decimal");
    BindSystemType<14>("System.DateTime");
    BindSystemType<15>("System.String");
    BindSystemType<16>("System.TimeSpan");
    BindSystemType<17>("System.Guid");
    lua::Class<RuntimeType>("System.Type")
        .Property("Name", &RuntimeType::Name)
        .Property("FullName", &RuntimeType::FullName)
        .Property("IsGenericType", &RuntimeType::IsGenericType)
        .Method("GetGenericArguments", [](RuntimeType& t) {
            std::vector<TypePtr> args = t.kind() == RuntimeType::Kind::Array ? std::vector<TypePtr>{} : t.args();
            return args;
        })
        .Method("ToString", &RuntimeType::FullName)
        .Meta("__eq", [](const TypePtr& a, const TypePtr& b) { return hosttypes::SameType(a, b); })
        .Meta("__tostring", [](const TypePtr& t) { return t ? t->FullName() : std::string(); });
}

static void BindHostArrayClass() {
    lua::Class<HostArray>("System.Array")
        .Property("Length", &HostArray::Length)
        .Method("GetValue", &HostArray::GetValue)
        .Method("SetValue", &HostArray::SetValue);
    lua::Class<HostList>("System.Collections.IList")
        .Base<HostArray>()
        .Property("Count", &HostList::Count)
        .Method("Add", &HostList::Add)
        .Method("Insert", &HostList::Insert)
        .Method("Contains", &HostList::Contains)
        .Method("IndexOf", &HostList::IndexOf)
        .Method("Remove", &HostList::Remove)
        .Method("RemoveAt", &HostList::RemoveAt)
        .Method("Clear", &HostList::Clear)
        .Method("get_Item", &HostList::GetValue)
        .Method("set_Item", [](HostList& l, int i, const Boxed& v) { l.SetValue(v, i); });
    lua::Class<HostDictionary>("System.Collections.IDictionary")
        .Property("Count", &HostDictionary::Count)
        .Method("Add", &HostDictionary::Add)
        .Method("Contains", &HostDictionary::Contains)
        .Method("Remove", &HostDictionary::Remove)
        .Method("Clear", &HostDictionary::Clear)
        .Method("get_Item", &HostDictionary::Get)
        .Method("set_Item", &HostDictionary::Set)
        .Property("Keys", &HostDictionary::Keys)
        .Property("Values", &HostDictionary::Values);
}

static void BindXLuaHelperClass() {
    lua::Class<XLuaHelper>("XLuaHelper")
        .Static("CreateArrayInstance", &XLuaHelper::CreateArrayInstance)
        .Static("CreateListInstance", &XLuaHelper::CreateListInstance)
        .Static("CreateDictionaryInstance", &XLuaHelper::CreateDictionaryInstance)
        .Static("MakeGenericListType", &XLuaHelper::MakeGenericListType)
        .Static("MakeGenericDictionaryType", &XLuaHelper::MakeGenericDictionaryType)
        .Static("MakeGenericActionType", &XLuaHelper::MakeGenericActionType)
        .Static("MakeGenericCallbackType", &XLuaHelper::MakeGenericCallbackType)
        .StaticRaw("CreateActionDelegate", &CreateActionDelegate)
        .StaticRaw("CreateCallbackDelegate", &CreateCallbackDelegate);
    // Scene objects get the helper as a method of their own.
    lua::Class<engine::GameObject>("Engine.GameObject").Method("AddMissingComponent", &AddMissingComponent);
}

void BindXLuaHelperClasses() {
    BindSystemTypeClasses();
    BindHostArrayClass();
    BindXLuaHelperClass();
}
