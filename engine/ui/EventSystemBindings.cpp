// Lua bindings of the event system, its raycaster base and its event records.
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Each property here is bound with a getter alone, so scripts can read a raycaster's camera and
// priorities but get no way to assign them through this class.
static void BindBaseRaycasterClass() {
    lua::Class<BaseRaycaster>("Engine.EventSystems.BaseRaycaster")
        .Base<MonoBehaviour>()
        .Property("eventCamera", &BaseRaycaster::eventCamera)
        .Property("sortOrderPriority", &BaseRaycaster::sortOrderPriority)
        .Property("renderOrderPriority", &BaseRaycaster::renderOrderPriority);
}

// A property bound with one accessor is read-only to scripts, while one with two can be assigned:
// selectedObject takes a setter, used does not. The pointer and axis records both name this class
// as their base.
static void BindBaseEventDataClass() {
    lua::Class<BaseEventData>("Engine.EventSystems.BaseEventData")
        .Property("used", &BaseEventData::used)
        .Method("Use", &BaseEventData::Use)
        .Method("Reset", &BaseEventData::Reset)
        .Property("selectedObject", &BaseEventData::selectedObject, &BaseEventData::set_selectedObject);
}

// gameObject and module go through lambdas because the record holds them in wrappers: get() takes
// the plain pointer out, and that is what the binding layer receives. The numbers and positions
// are bound as fields, directly to the record's members.
static void BindRaycastResultClass() {
    lua::Class<RaycastResult>("Engine.EventSystems.RaycastResult")
        .Property("gameObject", [](RaycastResult& r) { return r.gameObject.get(); })
        .Property("module", [](RaycastResult& r) { return r.module.get(); })
        .Field("distance", &RaycastResult::distance)
        .Field("index", &RaycastResult::index)
        .Field("depth", &RaycastResult::depth)
        .Field("sortingLayer", &RaycastResult::sortingLayer)
        .Field("sortingOrder", &RaycastResult::sortingOrder)
        .Field("worldPosition", &RaycastResult::worldPosition)
        .Field("screenPosition", &RaycastResult::screenPosition)
        .Property("isValid", &RaycastResult::isValid);
}

static void BindPointerEventDataClass() {
    // The enumerators are listed by hand, so a button added to InputButton has no script name
    // until it is added here too.
    lua::Enum<PointerEventData::InputButton>("Engine.EventSystems.PointerEventData.InputButton")
        .Value("Left", PointerEventData::InputButton::Left)
        .Value("Right", PointerEventData::InputButton::Right)
        .Value("Middle", PointerEventData::InputButton::Middle);
    // The enter, press and drag targets use getter and setter pairs, so an assignment from a
    // script runs the setter instead of writing a member directly. lastPress and the two event
    // cameras have no setter. button is handed out cast to int, so scripts see the enumerator's
    // number.
    lua::Class<PointerEventData>("Engine.EventSystems.PointerEventData")
        .Base<BaseEventData>()
        .Field("pointerId", &PointerEventData::pointerId)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("clickTime", &PointerEventData::clickTime)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("scrollDelta", &PointerEventData::scrollDelta)
        .Field("useDragThreshold", &PointerEventData::useDragThreshold)
        .Field("dragging", &PointerEventData::dragging)
        .Field("eligibleForClick", &PointerEventData::eligibleForClick)
        .Property("button", [](PointerEventData& d) { return static_cast<int>(d.button); })
        .Field("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
        .Field("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
        .Property("pointerEnter", &PointerEventData::pointerEnter, &PointerEventData::set_pointerEnter)
        .Property("pointerPress", &PointerEventData::pointerPress, &PointerEventData::set_pointerPress)
        .Property("rawPointerPress", &PointerEventData::rawPointerPress, &PointerEventData::set_rawPointerPress)
        .Property("pointerDrag", &PointerEventData::pointerDrag, &PointerEventData::set_pointerDrag)
        .Property("lastPress", &PointerEventData::lastPress)
        .Property("enterEventCamera", &PointerEventData::enterEventCamera)
        .Property("pressEventCamera", &PointerEventData::pressEventCamera)
        .Method("IsPointerMoving", &PointerEventData::IsPointerMoving)
        .Method("IsScrolling", &PointerEventData::IsScrolling);
}

// As with button, moveDir is cast to int on the way out and has no setter; moveVector is a field.
static void BindAxisEventDataClass() {
    lua::Class<AxisEventData>("Engine.EventSystems.AxisEventData")
        .Base<BaseEventData>()
        .Field("moveVector", &AxisEventData::moveVector)
        .Property("moveDir", [](AxisEventData& d) { return static_cast<int>(d.moveDir); });
}

static void BindEventSystemClass() {
    // IsPointerOverGameObject is registered twice under one name: the lambda is the form without
    // arguments, and the member pointer exposes the full parameter list, since a pointer to member
    // carries no default arguments. SetSelectedGameObject is wrapped so that scripts pass just the
    // object.
    lua::Class<EventSystem>("Engine.EventSystems.EventSystem")
        .Base<MonoBehaviour>()
        .StaticProperty("current", &EventSystem::current)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .Property("firstSelectedGameObject", &EventSystem::firstSelectedGameObject, &EventSystem::set_firstSelectedGameObject)
        .Property("alreadySelecting", &EventSystem::alreadySelecting)
        .Method("SetSelectedGameObject", [](EventSystem& es, GameObject* go) { es.SetSelectedGameObject(go); })
        .Method("IsPointerOverGameObject", [](EventSystem& es) { return es.IsPointerOverGameObject(); })
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject)
        .Method("RaycastAll", [](EventSystem& es, PointerEventData* d) {
            // The C++ call fills a vector passed by reference. A fresh one for each call, returned
            // by value, turns that into an ordinary return value.
            std::vector<RaycastResult> out;
            es.RaycastAll(d, out);
            return out;
        });
}

void BindEventSystemClasses() {
    // BaseEventData is registered ahead of the pointer and axis records that name it as base; keep
    // that order when adding classes.
    BindBaseRaycasterClass();
    BindBaseEventDataClass();
    BindRaycastResultClass();
    BindPointerEventDataClass();
    BindAxisEventDataClass();
    BindEventSystemClass();
}
