#pragma once
// The UI event system: event records, handler interfaces, dispatch to one object or up its
// hierarchy, raycasters and their ordering, the event system component, the pointer input module
// and the event-trigger component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class BaseInputModule;
class BaseRaycaster;
class Camera;
class EventSystem;

// ---------------------------------------------------------------- records

class BaseEventData : public std::enable_shared_from_this<BaseEventData> {
public:
    explicit BaseEventData(EventSystem* es = nullptr);
    virtual ~BaseEventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void set_selectedObject(GameObject* go);
    EventSystem* eventSystem() const { return eventSystem_.get(); }

private:
    Handle<EventSystem> eventSystem_;
    bool used_ = false;
};

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;
    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };
    using BaseEventData::BaseEventData;

    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    float clickTime = 0;
    int clickCount = 0;
    Vector2 scrollDelta;
    bool useDragThreshold = true;
    bool dragging = false;
    bool eligibleForClick = false;
    InputButton button = InputButton::Left;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<GameObject>> hovered;

    GameObject* pointerEnter() const { return pointerEnter_.get(); }
    void set_pointerEnter(GameObject* g) { pointerEnter_ = Handle<GameObject>(g); }
    // The object that received the press (or would receive the click).
    GameObject* pointerPress() const { return pointerPress_.get(); }
    void set_pointerPress(GameObject* g);
    GameObject* lastPress() const { return lastPress_.get(); }
    GameObject* rawPointerPress() const { return rawPointerPress_.get(); }
    void set_rawPointerPress(GameObject* g) { rawPointerPress_ = Handle<GameObject>(g); }
    GameObject* pointerDrag() const { return pointerDrag_.get(); }
    void set_pointerDrag(GameObject* g) { pointerDrag_ = Handle<GameObject>(g); }
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0; }

private:
    Handle<GameObject> pointerEnter_, pointerPress_, lastPress_, rawPointerPress_, pointerDrag_;
};

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

// ---------------------------------------------------------------- handlers

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
#define GLYPH_HANDLER(Name, Method, Data)                     \
    class Name : public virtual IEventSystemHandler {         \
    public:                                                   \
        virtual void Method(Data* eventData) = 0;             \
    };
GLYPH_HANDLER(IPointerMoveHandler, OnPointerMove, PointerEventData)
GLYPH_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
GLYPH_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
GLYPH_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
GLYPH_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
GLYPH_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
GLYPH_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
GLYPH_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
GLYPH_HANDLER(IDragHandler, OnDrag, PointerEventData)
GLYPH_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
GLYPH_HANDLER(IDropHandler, OnDrop, PointerEventData)
GLYPH_HANDLER(IScrollHandler, OnScroll, PointerEventData)
GLYPH_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
GLYPH_HANDLER(ISelectHandler, OnSelect, BaseEventData)
GLYPH_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
GLYPH_HANDLER(IMoveHandler, OnMove, AxisEventData)
GLYPH_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
GLYPH_HANDLER(ICancelHandler, OnCancel, BaseEventData)
#undef GLYPH_HANDLER

// ---------------------------------------------------------------- dispatch

// How one kind of event reaches a handler: a typed call with the event record (of the kind's
// record type; a record of another type is not delivered).
template <class H>
using EventFunction = void (*)(H* handler, BaseEventData* data);

namespace ExecuteEvents {

// Active and enabled components of go that handle H (components that are not behaviours count
// while they exist), in component order.
template <class H>
std::vector<H*> GetHandlers(const GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (Component* c : go->components()) {
        H* h = dynamic_cast<H*>(c);
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        out.push_back(h);
    }
    return out;
}

// Whether a component of go other than except handles H.
template <class H>
bool HasOtherHandler(const GameObject* go, const Component* except) {
    for (H* h : GetHandlers<H>(go))
        if (dynamic_cast<const Component*>(h) != except) return true;
    return false;
}

template <class H>
bool CanHandleEvent(const GameObject* go) { return !GetHandlers<H>(go).empty(); }

// The first of go and its ancestors that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Logs what a handler threw; dispatch goes on with the next handler.
void LogHandlerError(const Component* handler, const char* what);

// Runs the event on every handler of go (errors are logged, the rest still run); true when
// go had a handler.
template <class H>
bool Execute(GameObject* go, BaseEventData* data, EventFunction<H> fn) {
    CallOutScope scope;  // a handler may destroy the others, go, or the sender
    auto handlers = GetHandlers<H>(go);
    std::vector<Handle<Component>> keep;
    for (H* h : handlers) keep.emplace_back(dynamic_cast<Component*>(h));
    for (size_t i = 0; i < handlers.size(); ++i) {
        Component* c = keep[i].get();
        if (!c) continue;
        try {
            fn(handlers[i], data);
        } catch (const std::exception& e) {
            LogHandlerError(c, e.what());
        } catch (...) {
            LogHandlerError(c, "unknown error");
        }
    }
    return !handlers.empty();
}

// Runs the event on the nearest of go and its ancestors that handles it; returns that object.
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, BaseEventData* data, EventFunction<H> fn) {
    CallOutScope scope;  // the handlers may destroy the objects walked
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (Execute<H>(g, data, fn)) return g;
    }
    return nullptr;
}

template <class D, class H, void (H::*M)(D*)>
void Call(H* h, BaseEventData* data) {
    D* d = dynamic_cast<D*>(data);
    if (data && !d) return;
    (h->*M)(d);
}

inline constexpr EventFunction<IPointerMoveHandler> pointerMoveHandler = &Call<PointerEventData, IPointerMoveHandler, &IPointerMoveHandler::OnPointerMove>;
inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler = &Call<PointerEventData, IPointerEnterHandler, &IPointerEnterHandler::OnPointerEnter>;
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler = &Call<PointerEventData, IPointerExitHandler, &IPointerExitHandler::OnPointerExit>;
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler = &Call<PointerEventData, IPointerDownHandler, &IPointerDownHandler::OnPointerDown>;
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler = &Call<PointerEventData, IPointerUpHandler, &IPointerUpHandler::OnPointerUp>;
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler = &Call<PointerEventData, IPointerClickHandler, &IPointerClickHandler::OnPointerClick>;
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag = &Call<PointerEventData, IInitializePotentialDragHandler, &IInitializePotentialDragHandler::OnInitializePotentialDrag>;
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler = &Call<PointerEventData, IBeginDragHandler, &IBeginDragHandler::OnBeginDrag>;
inline constexpr EventFunction<IDragHandler> dragHandler = &Call<PointerEventData, IDragHandler, &IDragHandler::OnDrag>;
inline constexpr EventFunction<IEndDragHandler> endDragHandler = &Call<PointerEventData, IEndDragHandler, &IEndDragHandler::OnEndDrag>;
inline constexpr EventFunction<IDropHandler> dropHandler = &Call<PointerEventData, IDropHandler, &IDropHandler::OnDrop>;
inline constexpr EventFunction<IScrollHandler> scrollHandler = &Call<PointerEventData, IScrollHandler, &IScrollHandler::OnScroll>;
inline constexpr EventFunction<IUpdateSelectedHandler> updateSelectedHandler = &Call<BaseEventData, IUpdateSelectedHandler, &IUpdateSelectedHandler::OnUpdateSelected>;
inline constexpr EventFunction<ISelectHandler> selectHandler = &Call<BaseEventData, ISelectHandler, &ISelectHandler::OnSelect>;
inline constexpr EventFunction<IDeselectHandler> deselectHandler = &Call<BaseEventData, IDeselectHandler, &IDeselectHandler::OnDeselect>;
inline constexpr EventFunction<IMoveHandler> moveHandler = &Call<AxisEventData, IMoveHandler, &IMoveHandler::OnMove>;
inline constexpr EventFunction<ISubmitHandler> submitHandler = &Call<BaseEventData, ISubmitHandler, &ISubmitHandler::OnSubmit>;
inline constexpr EventFunction<ICancelHandler> cancelHandler = &Call<BaseEventData, ICancelHandler, &ICancelHandler::OnCancel>;

}  // namespace ExecuteEvents

// ---------------------------------------------------------------- raycasters

class BaseRaycaster : public MonoBehaviour {
    GLYPH_OBJECT(BaseRaycaster, MonoBehaviour)
public:
    // Appends the hits under the pointer to results.
    virtual void Raycast(PointerEventData* eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;

    // Enabled raycasters in the order they were enabled.
    static std::vector<BaseRaycaster*> All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Orders two hits: higher camera depth, sort order priority, render order priority, sorting layer,
// sorting order and depth first, then the nearer, then the earlier.
bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b);

// ---------------------------------------------------------------- event system

class EventSystem : public MonoBehaviour {
    GLYPH_OBJECT(EventSystem, MonoBehaviour)
public:
    // The last enabled event system.
    static EventSystem* current();

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void set_firstSelectedGameObject(GameObject* g) { firstSelected_ = Handle<GameObject>(g); }
    bool alreadySelecting() const { return selecting_; }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go, BaseEventData* data = nullptr);

    // Every raycaster's hits at the event's position, ordered top first.
    void RaycastAll(PointerEventData* eventData, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject(int pointerId = -1) const;
    BaseInputModule* currentInputModule() const { return module_.get(); }
    void UpdateModules();

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Handle<GameObject> selected_, firstSelected_;
    Handle<BaseInputModule> module_;
    bool selecting_ = false;
};

class BaseInputModule : public MonoBehaviour {
    GLYPH_OBJECT(BaseInputModule, MonoBehaviour)
public:
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int pointerId) const { return false; }
    EventSystem* eventSystem() const { return GetComponent<EventSystem>(); }
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);

protected:
    // Sends exit to the objects the pointer left and enter to those it entered (walking up to the
    // nearest common ancestor).
    void HandlePointerExitAndEnter(PointerEventData* data, GameObject* newEnter);
    std::vector<RaycastResult> raycastCache_;
};

// Turns injected pointer input (engine/ui/Input.h) into pointer events, one pointer (id -1).
class StandaloneInputModule : public BaseInputModule {
    GLYPH_OBJECT(StandaloneInputModule, BaseInputModule)
public:
    void Process() override;
    bool IsPointerOverGameObject(int pointerId) const override;
    // The pointer's record (made on first use); valid while the module lives.
    PointerEventData* pointerData();
    float doubleClickTime = 0.3f;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    std::shared_ptr<PointerEventData> pointer_;
    uint64_t cursor_ = 0;
    bool pressed_ = false;
    void Raycast(PointerEventData* data);
    void ProcessPress(PointerEventData* data, bool pressedNow, bool releasedNow);
    void ProcessDrag(PointerEventData* data);
    void ProcessScroll(PointerEventData* data);
};

// ---------------------------------------------------------------- event trigger

enum class EventTriggerType {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
    Scroll = 7, UpdateSelected = 8, Select = 9, Deselect = 10, Move = 11, InitializePotentialDrag = 12,
    BeginDrag = 13, EndDrag = 14, Submit = 15, Cancel = 16
};

// Runs the callbacks of its entries for each kind of event it receives.
class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                     public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler,
                     public IScrollHandler, public IUpdateSelectedHandler, public ISelectHandler,
                     public IDeselectHandler, public IMoveHandler, public ISubmitHandler, public ICancelHandler {
    GLYPH_OBJECT(EventTrigger, MonoBehaviour)
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<BaseEventData*> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData* d) override { Run(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData* d) override { Run(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData* d) override { Run(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData* d) override { Run(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData* d) override { Run(EventTriggerType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData* d) override { Run(EventTriggerType::InitializePotentialDrag, d); }
    void OnBeginDrag(PointerEventData* d) override { Run(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData* d) override { Run(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData* d) override { Run(EventTriggerType::EndDrag, d); }
    void OnDrop(PointerEventData* d) override { Run(EventTriggerType::Drop, d); }
    void OnScroll(PointerEventData* d) override { Run(EventTriggerType::Scroll, d); }
    void OnUpdateSelected(BaseEventData* d) override { Run(EventTriggerType::UpdateSelected, d); }
    void OnSelect(BaseEventData* d) override { Run(EventTriggerType::Select, d); }
    void OnDeselect(BaseEventData* d) override { Run(EventTriggerType::Deselect, d); }
    void OnMove(AxisEventData* d) override { Run(EventTriggerType::Move, d); }
    void OnSubmit(BaseEventData* d) override { Run(EventTriggerType::Submit, d); }
    void OnCancel(BaseEventData* d) override { Run(EventTriggerType::Cancel, d); }

    // Fields: triggers [{"eventID": n, "callback": [listener, ...]}] (listeners as for UIEvent).
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void Run(EventTriggerType id, BaseEventData* data);
};

}  // namespace engine
