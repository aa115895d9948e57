// Lua bindings of the script binding components and the UI event relays.
#include "scripting/LuaBehaviour.h"
#include "scripting/ScriptBehaviour.h"
#include "scripting/UIEventRelays.h"
#include "binding/LuaEnv.h"
#include "scripting/ScriptingModule.h"

namespace {
// A relay's Events enumeration, named from the relay's own table of event names.
template <class Relay>
void BindEventNames(std::string_view fullName) {
    lua::Enum<typename Relay::Events> e(fullName);
    for (size_t i = 0; i < Relay::kEventNames.size(); ++i)
        e.Value(Relay::kEventNames[i], static_cast<typename Relay::Events>(i));
}

using namespace engine;

template <class T>
void BindRelay(const char* name) {
    lua::Class<T>(name)
        .template Base<ScriptBehaviourBase>()
        .Static("BindS", [](GameObject* obj, const lua::Table& self) { return T::BindS(obj, self); })
        .Static("Remove", [](GameObject* obj) { T::Remove(obj); })
        .Static("Remove", [](T* behaviour) { T::Remove(behaviour); });
}
}  // namespace

static void BindInjection2Class() {
    lua::Class<Injection2>("Injection2")
        .Ctor<>()
        .Field("name", &Injection2::name)
        .Field("luaObjectName", &Injection2::luaObjectName)
        .Property("value", [](Injection2& i) { return i.value.get(); },
                  [](Injection2& i, Object* o) { i.value = Handle<Object>(o); i.asset.reset(); });
}

static void BindInjectionClass() {
    lua::Class<Injection>("Injection")
        .Ctor<>()
        .Field("name", &Injection::name)
        .Field("luaObjectName", &Injection::luaObjectName)
        .Property("value", [](Injection& i) { return i.value.get(); }, [](Injection& i, Component* c) { i.value = Handle<Component>(c); });
}

static void BindLuaBehaviourClass() {
    lua::Class<LuaBehaviour>("LuaBehaviour")
        .Base<MonoBehaviour>()
        .Field("m_kLuaFileName", &LuaBehaviour::m_kLuaFileName)
        .Field("injections", &LuaBehaviour::injections)
        .Property("luaObj", &LuaBehaviour::luaObj, &LuaBehaviour::set_luaObj)
        .Method("OnDrag", &LuaBehaviour::OnDrag)
        .Method("OnPointerDown", &LuaBehaviour::OnPointerDown)
        .Method("OnPointerUp", &LuaBehaviour::OnPointerUp);
}

static void BindLuaInjectClass() {
    lua::Class<LuaInject>("LuaInject")
        .Base<MonoBehaviour>()
        .Field("debugInject", &LuaInject::debugInject)
        .Field("m_kLuaFileName", &LuaInject::m_kLuaFileName)
        .Field("injections", &LuaInject::injections)
        .Property("injectedLuaTable", &LuaInject::injectedLuaTable, &LuaInject::set_injectedLuaTable)
        .Method("Injection", [](LuaInject& li, const lua::Table& self) { li.Injection(self); })
        .Method("Injection", [](LuaInject& li, const lua::Table& self, const lua::Table& wrap) {
            li.Injection(self, wrap.valid() ? &wrap : nullptr);
        })
        .Method("UnInjection", &LuaInject::UnInjection);
}

static void BindXLuaObjectClass() {
    lua::Class<XLuaObject>("XLuaObject")
        .Base<MonoBehaviour>()
        .Property("self", &XLuaObject::self, &XLuaObject::set_self)
        .Static("Bind", &XLuaObject::Bind)
        .Static("Remove", &XLuaObject::Remove);
}

static void BindLuaGOPrintClass() {
    lua::Class<LuaGOPrint>("LuaGOPrint").Base<MonoBehaviour>().Field("output", &LuaGOPrint::output);
}

static void BindScriptBehaviourBaseClass() {
    lua::Class<ScriptBehaviourBase>("ScriptBehaviour")
        .Base<MonoBehaviour>()
        .Property("self", &ScriptBehaviourBase::self, &ScriptBehaviourBase::set_self)
        .Method("OnDispose", &ScriptBehaviourBase::OnDispose);
    BindRelay<ApplicationBehaviour>("ApplicationBehaviour");
    BindRelay<CollisionBehaviour>("CollisionBehaviour");
    BindRelay<Collision2DBehaviour>("Collision2DBehaviour");
    BindRelay<TriggerBehaviour>("TriggerBehaviour");
    BindRelay<Trigger2DBehaviour>("Trigger2DBehaviour");
    BindRelay<MouseBehaviour>("MouseBehaviour");
}

static void BindButtonEventInterceptorClass() {
    BindEventNames<ButtonEventInterceptor>("ButtonEventInterceptor.Events");
    lua::Class<ButtonEventInterceptor>("ButtonEventInterceptor")
        .Base<MonoBehaviour>()
        // handlerName nil or omitted: "OnEventHandler"; any text given (even empty) is the key.
        .Method("Injection", [](ButtonEventInterceptor& b, const lua::Table& self) { b.Injection(self); })
        .Method("Injection", [](ButtonEventInterceptor& b, const lua::Table& self, const std::optional<std::string>& name) {
            b.Injection(self, name);
        })
        .Method("OnMove", &ButtonEventInterceptor::OnMove)
        .Method("OnPointerEnter", &ButtonEventInterceptor::OnPointerEnter)
        .Method("OnPointerExit", &ButtonEventInterceptor::OnPointerExit)
        .Method("OnPointerClick", &ButtonEventInterceptor::OnPointerClick)
        .Method("OnPointerUp", &ButtonEventInterceptor::OnPointerUp)
        .Method("OnPointerDown", &ButtonEventInterceptor::OnPointerDown)
        .Method("OnSelect", &ButtonEventInterceptor::OnSelect)
        .Method("OnDeselect", &ButtonEventInterceptor::OnDeselect)
        .Method("OnSubmit", &ButtonEventInterceptor::OnSubmit);
}

static void BindEventTriggerClass() {
    lua::Enum<EventTriggerType>("Engine.EventSystems.EventTriggerType")
        .Value("PointerEnter", EventTriggerType::PointerEnter)
        .Value("PointerExit", EventTriggerType::PointerExit)
        .Value("PointerDown", EventTriggerType::PointerDown)
        .Value("PointerUp", EventTriggerType::PointerUp)
        .Value("PointerClick", EventTriggerType::PointerClick)
        .Value("Drag", EventTriggerType::Drag)
        .Value("Drop", EventTriggerType::Drop)
        .Value("Scroll", EventTriggerType::Scroll)
        .Value("UpdateSelected", EventTriggerType::UpdateSelected)
        .Value("Select", EventTriggerType::Select)
        .Value("Deselect", EventTriggerType::Deselect)
        .Value("Move", EventTriggerType::Move)
        .Value("InitializePotentialDrag", EventTriggerType::InitializePotentialDrag)
        .Value("BeginDrag", EventTriggerType::BeginDrag)
        .Value("EndDrag", EventTriggerType::EndDrag)
        .Value("Submit", EventTriggerType::Submit)
        .Value("Cancel", EventTriggerType::Cancel);
    lua::Class<EventTrigger>("Engine.EventSystems.EventTrigger").Base<MonoBehaviour>();
}

static void BindTouchEventCallLuaClass() {
    BindEventNames<TouchEventCallLua>("TouchEventCallLua.Events");
    lua::Class<TouchEventCallLua>("TouchEventCallLua")
        .Base<EventTrigger>()
        .Field("isDefaultHandling", &TouchEventCallLua::isDefaultHandling)
        .Field("isSwallow", &TouchEventCallLua::isSwallow)
        .Method("Injection", [](TouchEventCallLua& t, const lua::Table& self) { t.Injection(self); })
        .Method("Injection", [](TouchEventCallLua& t, const lua::Table& self, const std::optional<std::string>& name) {
            t.Injection(self, name);
        })
        .Method("Injection", [](TouchEventCallLua& t, const lua::Table& self, const std::optional<std::string>& name, bool dh) {
            t.Injection(self, name, dh);
        })
        .Method("InjectionClickCallback", [](TouchEventCallLua& t, const lua::Table& self, const std::optional<std::string>& name) {
            t.InjectionClickCallback(self, name, false);
        })
        .Method("InjectionClickCallback", [](TouchEventCallLua& t, const lua::Table& self, const std::optional<std::string>& name,
                                             bool swallow) { t.InjectionClickCallback(self, name, swallow); })
        .Method("OnPointerEnter", &TouchEventCallLua::OnPointerEnter)
        .Method("OnPointerExit", &TouchEventCallLua::OnPointerExit)
        .Method("OnDrag", &TouchEventCallLua::OnDrag)
        .Method("OnBeginDrag", &TouchEventCallLua::OnBeginDrag)
        .Method("OnEndDrag", &TouchEventCallLua::OnEndDrag)
        .Method("OnInitializePotentialDrag", &TouchEventCallLua::OnInitializePotentialDrag)
        .Method("OnMove", &TouchEventCallLua::OnMove)
        .Method("OnPointerClick", &TouchEventCallLua::OnPointerClick)
        .Method("OnPointerUp", &TouchEventCallLua::OnPointerUp)
        .Method("OnPointerDown", &TouchEventCallLua::OnPointerDown);
}

static void BindTouchEventPassClass() {
    lua::Class<TouchEventPass>("TouchEventPass").Base<MonoBehaviour>();
}

void BindScriptComponentClasses() {
    BindInjection2Class();
    BindInjectionClass();
    BindLuaBehaviourClass();
    BindLuaInjectClass();
    BindXLuaObjectClass();
    BindLuaGOPrintClass();
    BindScriptBehaviourBaseClass();
    BindButtonEventInterceptorClass();
    BindEventTriggerClass();
    BindTouchEventCallLuaClass();
    BindTouchEventPassClass();
}
