#include "scripting/UIEventRelays.h"

#include "engine/Serialization.h"
#include "scripting/ScriptSupport.h"
#include "binding/LuaEnv.h"

using namespace engine;


namespace {

lua::Function FunctionOf(const lua::Table& t, const std::optional<std::string>& key) {
    return t.Get<lua::Function>(key ? *key : std::string("OnEventHandler"));
}

// handler(self, eventName, eventData): the first result.
template <class D>
lua::Ref CallHandler(const lua::Function& fn, const lua::Table& self, const char* name, D* data) {
    if (!fn.valid() || !scripting::Live(fn)) return {};
    return lua::Delegate<lua::Ref(lua::Table, std::string, D*)>{fn}(self, name, data);
}

// The event on the parent and up through its ancestors, on the nearest that handles it.
template <class H>
void BubbleToParent(GameObject* go, BaseEventData* data, EventFunction<H> fn) {
    Transform* p = go ? go->transform()->parent() : nullptr;
    if (p) ExecuteEvents::ExecuteHierarchy<H>(p->gameObject(), data, fn);
}

}  // namespace

// ---------------------------------------------------------------- ButtonEventInterceptor

struct ButtonEventInterceptor::Held {
    lua::Table self;
    lua::Function func;
};

ButtonEventInterceptor::ButtonEventInterceptor() : held_(std::make_unique<Held>()) {}
ButtonEventInterceptor::~ButtonEventInterceptor() = default;

const char* ButtonEventInterceptor::EventName(Events e) {
    auto i = static_cast<size_t>(e);
    return i < kEventNames.size() ? kEventNames[i] : "Unkown";
}

void ButtonEventInterceptor::Injection(const lua::Table& self, const std::optional<std::string>& handlerName) {
    held_->self = self;
    held_->func = FunctionOf(self, handlerName);
}

template <class H, class D>
void ButtonEventInterceptor::Process(Events kind, D* data, EventFunction<H> fn) {
    if (!data) return;
    GameObject* go = gameObject();
    // Asked of the object's other components, so this one stays enabled throughout.
    bool handled = ExecuteEvents::HasOtherHandler<H>(go, this);
    engine::Handle<ButtonEventInterceptor> alive(this);
    if (kind != Events::Unkown) {
        lua::Table self = held_->self;
        lua::Function func = held_->func;
        CallHandler(func, self, EventName(kind), data);
    }
    if (!alive || handled) return;
    BubbleToParent<H>(go, data, fn);
}

void ButtonEventInterceptor::OnMove(AxisEventData* d) { Process<IMoveHandler>(Events::OnMove, d, ExecuteEvents::moveHandler); }
void ButtonEventInterceptor::OnPointerDown(PointerEventData* d) { Process<IPointerDownHandler>(Events::OnPointerDown, d, ExecuteEvents::pointerDownHandler); }
void ButtonEventInterceptor::OnPointerUp(PointerEventData* d) { Process<IPointerUpHandler>(Events::OnPointerUp, d, ExecuteEvents::pointerUpHandler); }
void ButtonEventInterceptor::OnPointerEnter(PointerEventData* d) { Process<IPointerEnterHandler>(Events::OnPointerEnter, d, ExecuteEvents::pointerEnterHandler); }
void ButtonEventInterceptor::OnPointerExit(PointerEventData* d) { Process<IPointerExitHandler>(Events::OnPointerExit, d, ExecuteEvents::pointerExitHandler); }
void ButtonEventInterceptor::OnSelect(BaseEventData* d) { Process<ISelectHandler>(Events::OnSelect, d, ExecuteEvents::selectHandler); }
void ButtonEventInterceptor::OnDeselect(BaseEventData* d) { Process<IDeselectHandler>(Events::OnDeselect, d, ExecuteEvents::deselectHandler); }
void ButtonEventInterceptor::OnPointerClick(PointerEventData* d) { Process<IPointerClickHandler>(Events::OnPointerClick, d, ExecuteEvents::pointerClickHandler); }
void ButtonEventInterceptor::OnSubmit(BaseEventData* d) { Process<ISubmitHandler>(Events::OnSubmit, d, ExecuteEvents::submitHandler); }

// ---------------------------------------------------------------- TouchEventCallLua

struct TouchEventCallLua::Held {
    lua::Table self;
    lua::Function func;
    lua::Function clickfunc;
};

TouchEventCallLua::TouchEventCallLua() : held_(std::make_unique<Held>()) {}
TouchEventCallLua::~TouchEventCallLua() = default;

const char* TouchEventCallLua::EventName(Events e) {
    auto i = static_cast<size_t>(e);
    return i < kEventNames.size() ? kEventNames[i] : "Unkown";
}

void TouchEventCallLua::Injection(const lua::Table& self, const std::optional<std::string>& handlerName, bool defaultHandling) {
    held_->self = self;
    isDefaultHandling = defaultHandling;
    held_->func = FunctionOf(self, handlerName);
}

void TouchEventCallLua::InjectionClickCallback(const lua::Table& self, const std::optional<std::string>& luafuncName, bool swallow) {
    held_->self = self;
    held_->clickfunc = self.Get<lua::Function>(luafuncName ? *luafuncName : std::string());
    isSwallow = swallow;
}

template <class H>
GameObject* TouchEventCallLua::PassEvent(PointerEventData* data, EventFunction<H> fn) {
    EventSystem* es = EventSystem::current();
    if (!es || !data) return nullptr;
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    GameObject* me = gameObject();
    bool passed = true;
    for (auto& h : hits)
        if (h.gameObject.get() == me) passed = false;
    for (auto& h : hits) {
        GameObject* g = h.gameObject.get();
        if (!g) continue;
        if (g == me) {
            passed = true;
            continue;
        }
        if (passed && ExecuteEvents::Execute<H>(g, data, fn)) return g;
    }
    return nullptr;
}

template <class H, class D>
bool TouchEventCallLua::Process(Events kind, D* data, EventFunction<H> fn) {
    if (!data) return false;
    engine::Handle<TouchEventCallLua> alive(this);
    lua::Table self = held_->self;
    constexpr bool pointerKind = std::is_same_v<D, PointerEventData>;
    bool dragKind = kind == Events::OnDrag || kind == Events::OnBeginDrag || kind == Events::OnEndDrag || kind == Events::OnMove;
    if constexpr (pointerKind) {
        if (held_->clickfunc.valid() && !dragKind) {
            if (kind == Events::OnPointerClick) {
                lua::Function click = held_->clickfunc;
                CallHandler(click, self, "OnPointerClick", data);
                if (!alive) return false;
            }
            if (!isSwallow) {
                PassEvent<H>(data, fn);
                if (!alive) return false;
            }
        }
    }
    GameObject* go = gameObject();
    bool handled = ExecuteEvents::HasOtherHandler<H>(go, this);
    lua::Ref result;
    if (kind != Events::Unkown) {
        lua::Function func = held_->func;
        result = CallHandler(func, self, EventName(kind), data);
        if (!alive) return false;
    }
    if (!handled && isDefaultHandling) BubbleToParent<H>(go, data, fn);
    return scripting::IsTrue(result);
}

void TouchEventCallLua::OnPointerEnter(PointerEventData* d) { Process<IPointerEnterHandler>(Events::OnPointerEnter, d, ExecuteEvents::pointerEnterHandler); }
void TouchEventCallLua::OnPointerExit(PointerEventData* d) { Process<IPointerExitHandler>(Events::OnPointerExit, d, ExecuteEvents::pointerExitHandler); }
void TouchEventCallLua::OnPointerDown(PointerEventData* d) { Process<IPointerDownHandler>(Events::OnPointerDown, d, ExecuteEvents::pointerDownHandler); }
void TouchEventCallLua::OnPointerUp(PointerEventData* d) { Process<IPointerUpHandler>(Events::OnPointerUp, d, ExecuteEvents::pointerUpHandler); }
void TouchEventCallLua::OnPointerClick(PointerEventData* d) { Process<IPointerClickHandler>(Events::OnPointerClick, d, ExecuteEvents::pointerClickHandler); }
void TouchEventCallLua::OnInitializePotentialDrag(PointerEventData* d) {
    Process<IInitializePotentialDragHandler>(Events::OnInitializePotentialDrag, d, ExecuteEvents::initializePotentialDrag);
}
void TouchEventCallLua::OnMove(AxisEventData* d) { Process<IMoveHandler>(Events::OnMove, d, ExecuteEvents::moveHandler); }

void TouchEventCallLua::OnBeginDrag(PointerEventData* d) {
    if (!d) return;
    engine::Handle<TouchEventCallLua> alive(this);
    bool accepted = Process<IBeginDragHandler>(Events::OnBeginDrag, d, ExecuteEvents::beginDragHandler);
    if (!alive || isDefaultHandling) return;
    // A handler answering true hands the drag to the object underneath that accepts it.
    dragObj_ = nullptr;
    if (accepted) dragObj_ = engine::Handle<GameObject>(PassEvent<IBeginDragHandler>(d, ExecuteEvents::beginDragHandler));
}

void TouchEventCallLua::OnDrag(PointerEventData* d) {
    if (!d) return;
    engine::Handle<TouchEventCallLua> alive(this);
    Process<IDragHandler>(Events::OnDrag, d, ExecuteEvents::dragHandler);
    if (!alive || isDefaultHandling) return;
    if (GameObject* target = dragObj_.get()) ExecuteEvents::Execute<IDragHandler>(target, d, ExecuteEvents::dragHandler);
}

void TouchEventCallLua::OnEndDrag(PointerEventData* d) {
    if (!d) return;
    engine::Handle<TouchEventCallLua> alive(this);
    Process<IEndDragHandler>(Events::OnEndDrag, d, ExecuteEvents::endDragHandler);
    if (!alive || isDefaultHandling) return;
    if (GameObject* target = dragObj_.get()) ExecuteEvents::Execute<IEndDragHandler>(target, d, ExecuteEvents::endDragHandler);
}

// Fields: those of the event trigger, and isDefaultHandling, isSwallow.
void TouchEventCallLua::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    EventTrigger::Deserialize(f, ctx);
    isDefaultHandling = f.value("isDefaultHandling", isDefaultHandling);
    isSwallow = f.value("isSwallow", isSwallow);
}

// ---------------------------------------------------------------- TouchEventPass

template <class H>
void TouchEventPass::PassToAllOthers(PointerEventData* data, EventFunction<H> fn) {
    EventSystem* es = EventSystem::current();
    if (!es || !data) return;
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    GameObject* top = data->pointerCurrentRaycast.gameObject.get();
    for (auto& h : hits) {
        GameObject* g = h.gameObject.get();
        if (g && g != top) ExecuteEvents::Execute<H>(g, data, fn);
    }
}

void TouchEventPass::OnPointerDown(PointerEventData* d) { PassToAllOthers<IPointerDownHandler>(d, ExecuteEvents::pointerDownHandler); }
void TouchEventPass::OnPointerUp(PointerEventData* d) { PassToAllOthers<IPointerUpHandler>(d, ExecuteEvents::pointerUpHandler); }
void TouchEventPass::OnPointerClick(PointerEventData* d) {
    PassToAllOthers<ISubmitHandler>(d, ExecuteEvents::submitHandler);
    PassToAllOthers<IPointerClickHandler>(d, ExecuteEvents::pointerClickHandler);
}
