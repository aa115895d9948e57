/*
 * Turns queued pointer input into calls on UI handler components. Raycasters and event systems
 * enter shared lists when enabled and leave them when disabled; the most recently enabled system
 * refreshes its input module, updates canvases and lets the module process input on each update.
 * For each accepted input event the module raycasts, sorts the hits, and sends press, drag,
 * scroll, enter and exit events based on the topmost object. One long-lived pointer record carries
 * state between events, so the order in which its fields change matters. Handlers may destroy
 * objects, so references kept across dispatch are mostly handles that are checked again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/JsonFields.h"

namespace engine {


namespace {
// Drops handles whose object is gone and returns the same list by reference, so callers can prune
// and use it in one expression.
template <class T>
std::vector<Handle<T>>& Pruned(std::vector<Handle<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h; }), list.end());
    return list;
}
// Also removes dead handles it passes, so x need not be the only entry that goes.
template <class T>
void RemoveFrom(std::vector<Handle<T>>& list, const T* x) {
    list.erase(std::remove_if(list.begin(), list.end(), [x](const Handle<T>& h) { return !h || h.get() == x; }), list.end());
}
// The function-local static is built on first use, which avoids depending on initialization order
// between source files. Each call may erase entries, so don't call this again while iterating over
// the list.
std::vector<Handle<BaseRaycaster>>& Raycasters() {
    static std::vector<Handle<BaseRaycaster>> l;
    return Pruned(l);
}
std::vector<Handle<EventSystem>>& EventSystems() {
    static std::vector<Handle<EventSystem>> l;
    return Pruned(l);
}
}  // namespace

// ---------------------------------------------------------------- records

BaseEventData::BaseEventData(EventSystem* es) : eventSystem_(es ? es : EventSystem::current()) {}

// Asks the event system at the time of the call, so the answer follows later module changes; null
// when the system is gone.
BaseInputModule* BaseEventData::currentInputModule() const {
    EventSystem* es = eventSystem();
    return es ? es->currentInputModule() : nullptr;
}
GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = eventSystem();
    return es ? es->currentSelectedGameObject() : nullptr;
}
// Passes this record along, so the deselect and select handlers receive the event that caused the
// change instead of a fresh one.
void BaseEventData::set_selectedObject(GameObject* go) {
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(go, this);
}

// Both are handles, so a stored hit turns invalid once its object or its raycaster is destroyed.
bool RaycastResult::isValid() const { return module && gameObject; }

// Remembers the previous press target for click counting. Setting the same target again returns
// early; otherwise lastPress would be overwritten with the current one. After a press and release
// on A, pointerPress is null and lastPress is A.
void PointerEventData::set_pointerPress(GameObject* g) {
    if (pointerPress_.get() == g) return;
    lastPress_ = pointerPress_;
    pointerPress_ = Handle<GameObject>(g);
}
// The camera comes from the raycaster that produced the current hit, and is null if there was no
// hit or that raycaster is gone.
Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = pointerCurrentRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}
Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

void ExecuteEvents::LogHandlerError(const Component* handler, const char* what) {
    std::string where = handler ? std::string(handler->TypeName()) + " on '" + handler->name() + "'" : "event handler";
    Debug::LogException(where + ": " + what);
}

// ---------------------------------------------------------------- raycasters

int BaseRaycaster::sortOrderPriority() const { return INT_MIN; }
// The lowest int ranks a raycaster that doesn't override this behind one that returns anything
// higher.
int BaseRaycaster::renderOrderPriority() const { return INT_MIN; }

// Returns a separate list of raw, non-owning pointers, so raycasters can register or unregister
// without disturbing the caller's loop.
std::vector<BaseRaycaster*> BaseRaycaster::All() {
    std::vector<BaseRaycaster*> out;
    for (auto& h : Raycasters())
        if (BaseRaycaster* r = h.get(); r && r->isActiveAndEnabled()) out.push_back(r);
    return out;
}

void BaseRaycaster::OnEnable() { Raycasters().push_back(Handle<BaseRaycaster>(this)); }
void BaseRaycaster::OnDisable() { RemoveFrom(Raycasters(), this); }

// Returns true when a belongs before b; the first differing criterion decides. Hits from one
// raycaster skip the module comparisons. With equal layers, orders and depths, a hit at distance 2
// precedes one at distance 7.
bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.get();
    BaseRaycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        Camera* ca = ma->eventCamera();
        Camera* cb = mb->eventCamera();
        // Camera depth counts only when both raycasters have a camera; otherwise the sort order
        // priority is the first test.
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (ma->sortOrderPriority() != mb->sortOrderPriority()) return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority()) return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) {
        // Layers are compared by the value looked up for each ID, not by the IDs themselves.
        return SortingLayer::GetLayerValueFromID(a.sortingLayer) > SortingLayer::GetLayerValueFromID(b.sortingLayer);
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// ---------------------------------------------------------------- event system

EventSystem* EventSystem::current() {
    // Walks backwards from the newest registration. If A and then B were enabled, B is current;
    // once B is disabled, A takes over again.
    auto& l = EventSystems();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (EventSystem* es = it->get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() { EventSystems().push_back(Handle<EventSystem>(this)); }
void EventSystem::OnDisable() { RemoveFrom(EventSystems(), this); }

void EventSystem::Start() {
    if (GameObject* first = firstSelected_.get()) SetSelectedGameObject(first);
}

void EventSystem::UpdateModules() {
    module_ = nullptr;
    // The first active module in component order wins, so component order on the object decides
    // between several enabled modules.
    for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) { module_ = Handle<BaseInputModule>(m); break; }
}

void EventSystem::Update() {
    // With several enabled systems, just the current one processes input, so one pointer event
    // isn't handled twice.
    if (current() != this) return;
    UpdateModules();
    // Must run before Process, whose raycasts should see canvases that are already updated.
    Canvas::ForceUpdateCanvases();
    if (BaseInputModule* m = module_.get()) m->Process();
}

// Moves the selection in a fixed order: deselect goes out while the old object is still the
// selection, then the field changes, then select goes out. Selecting the object that is already
// selected sends nothing.
void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* data) {
    // A select or deselect handler that tries to change the selection lands here and is refused,
    // which prevents recursion.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) + " while already selecting an object.");
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    // Handlers get a record even when the caller passes none; the shared pointer keeps it alive
    // until both dispatches are done.
    auto fallback = data ? nullptr : std::make_shared<BaseEventData>(this);
    BaseEventData* d = data ? data : fallback.get();
    Handle<GameObject> old = selected_;
    ExecuteEvents::Execute<IDeselectHandler>(old.get(), d, ExecuteEvents::deselectHandler);
    selected_ = Handle<GameObject>(go);
    ExecuteEvents::Execute<ISelectHandler>(go, d, ExecuteEvents::selectHandler);
    selecting_ = false;
}

void EventSystem::RaycastAll(PointerEventData* data, std::vector<RaycastResult>& results) {
    // Cleared before the null check, so a call without data leaves an empty list and not stale
    // hits.
    results.clear();
    if (!data) return;
    for (BaseRaycaster* r : BaseRaycaster::All()) {
        Handle<BaseRaycaster> h(r);
        if (h) r->Raycast(data, results);
    }
    // The stable sort keeps raycaster order, and hit order within each, for hits that compare as
    // equal.
    std::stable_sort(results.begin(), results.end(), RaycastComesFirst);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = module_.get();
    return m && m->IsPointerOverGameObject(pointerId);
}

// Fields: pixelDragThreshold, sendNavigationEvents, firstSelected {"ref": path}.
void EventSystem::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Get(f, "pixelDragThreshold", pixelDragThreshold);
    fields::Get(f, "sendNavigationEvents", sendNavigationEvents);
    // A missing or null reference leaves the existing first selection untouched.
    if (auto it = f.find("firstSelected"); it != f.end() && !it->is_null()) firstSelected_ = Handle<GameObject>(ctx.ResolveObject(*it));
}

// ---------------------------------------------------------------- input modules

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    // Expects results sorted top first. Hits whose object has been destroyed are passed over, and
    // an empty list gives a default result with no object.
    for (auto& r : results)
        if (r.gameObject) return r;
    return {};
}

// Sends exits before enters and leaves shared ancestors alone. Moving from Panel/Button/Label to
// Panel/Button/Icon makes Button the common ancestor: Label gets exit, Icon gets enter, and Button
// and Panel get nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* data, GameObject* newEnter) {
    // With no new object, or no surviving old one, there is no path to compare, so everything
    // still recorded as hovered gets an exit. The copy keeps the loop valid if a handler changes
    // the hovered list.
    if (!newEnter || !data->pointerEnter()) {
        auto hovered = data->hovered;
        for (auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, ExecuteEvents::pointerExitHandler);
        data->hovered.clear();
        if (!newEnter) {
            data->set_pointerEnter(nullptr);
            return;
        }
    }
    if (data->pointerEnter() == newEnter) return;
    // The nearest common ancestor of the old and the new object keeps the pointer.
    GameObject* common = nullptr;
    if (GameObject* old = data->pointerEnter()) {
        for (Transform* a = old->transform(); a && !common; a = a->parent())
            for (Transform* b = newEnter->transform(); b; b = b->parent())
                if (a == b) { common = a->gameObject(); break; }
    }
    // Exit handlers run before this object is used again and may destroy it; the handle makes that
    // detectable.
    Handle<GameObject> enterHandle(newEnter);
    if (GameObject* old = data->pointerEnter()) {
        // The chain is collected before dispatch, because a handler may reparent or destroy
        // objects on the path.
        std::vector<Handle<GameObject>> chain;
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (common && t->gameObject() == common) break;
            chain.emplace_back(t->gameObject());
        }
        for (auto& h : chain) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, ExecuteEvents::pointerExitHandler);
            auto& hv = data->hovered;
            hv.erase(std::remove_if(hv.begin(), hv.end(), [&](const Handle<GameObject>& x) { return !x || x == h; }), hv.end());
        }
    }
    // Set before the enter events go out, so their handlers already read the new object from the
    // record.
    data->set_pointerEnter(enterHandle.get());
    if (!enterHandle) return;
    std::vector<Handle<GameObject>> chain;
    // Without a common ancestor the walk continues to the root, and every object on the way is
    // entered, innermost first.
    for (Transform* t = enterHandle->transform(); t && t->gameObject() != common; t = t->parent()) chain.emplace_back(t->gameObject());
    for (auto& h : chain) {
        ExecuteEvents::Execute<IPointerEnterHandler>(h.get(), data, ExecuteEvents::pointerEnterHandler);
        if (h) data->hovered.push_back(h);
    }
}

void StandaloneInputModule::Awake() { cursor_ = Input::latest(); }

// The drag ends first, while the record still names its target; the fields are cleared after the
// handlers have run.
void StandaloneInputModule::OnDisable() {
    // A disabled module lets go of what the pointer held.
    if (!pointer_) return;
    PointerEventData* d = pointer_.get();
    if (d->pointerDrag() && d->dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d->pointerDrag(), d, ExecuteEvents::endDragHandler);
    HandlePointerExitAndEnter(d, nullptr);
    d->set_pointerPress(nullptr);
    d->set_rawPointerPress(nullptr);
    d->set_pointerDrag(nullptr);
    d->dragging = false;
    d->eligibleForClick = false;
    pressed_ = false;
}

// The same record serves every event, which is what lets position, click count and press state
// carry over from one to the next.
PointerEventData* StandaloneInputModule::pointerData() {
    if (!pointer_) pointer_ = std::make_shared<PointerEventData>(eventSystem());
    return pointer_.get();
}

// The id is ignored, since this module tracks a single pointer.
bool StandaloneInputModule::IsPointerOverGameObject(int) const { return pointer_ && pointer_->pointerEnter(); }

void StandaloneInputModule::Raycast(PointerEventData* d) {
    EventSystem* es = eventSystem();
    if (!es) return;
    es->RaycastAll(d, raycastCache_);
    d->pointerCurrentRaycast = FindFirstRaycast(raycastCache_);
    raycastCache_.clear();
}

// Handles events one by one, each with its own raycast, so a press and release arriving in the
// same update still act on their own positions.
void StandaloneInputModule::Process() {
    auto events = Input::Read(cursor_);
    if (!eventSystem()) return;
    for (auto& e : events) {
        // Presses and releases of other buttons are skipped; moves and scrolls pass whatever the
        // button value.
        if (e.button != 0 && e.kind != PointerInput::Kind::Move && e.kind != PointerInput::Kind::Scroll) continue;
        // A handler may destroy this module, so the handle is tested after each event before any
        // member is touched again.
        Handle<StandaloneInputModule> self(this);
        PointerEventData* d = pointerData();
        d->Reset();
        // Needs the old position, so it must precede the assignment below: going from (10, 10) to
        // (13, 14) gives (3, 4).
        d->delta = e.position - d->position;
        d->position = e.position;
        d->button = PointerEventData::InputButton::Left;
        Raycast(d);
        GameObject* over = d->pointerCurrentRaycast.gameObject.get();
        switch (e.kind) {
        case PointerInput::Kind::Down:
            ProcessPress(d, true, false);
            // Read from the record again, because the press handlers may have destroyed the object
            // found earlier.
            HandlePointerExitAndEnter(d, d->pointerCurrentRaycast.gameObject.get());
            break;
        case PointerInput::Kind::Move:
            HandlePointerExitAndEnter(d, over);
            ProcessDrag(d);
            break;
        case PointerInput::Kind::Up:
            ProcessPress(d, false, true);
            HandlePointerExitAndEnter(d, d->pointerCurrentRaycast.gameObject.get());
            break;
        case PointerInput::Kind::Scroll:
            d->scrollDelta = e.scrollDelta;
            ProcessScroll(d);
            // Reset so that later events don't carry this scroll amount.
            d->scrollDelta = {};
            break;
        }
        if (!self) return;
    }
}

// Handles the press and release halves of a click. A press clears a selection that lies elsewhere
// but never selects the new object; that is left to the handlers.
void StandaloneInputModule::ProcessPress(PointerEventData* d, bool pressedNow, bool releasedNow) {
    GameObject* over = d->pointerCurrentRaycast.gameObject.get();
    if (pressedNow) {
        pressed_ = true;
        d->eligibleForClick = true;
        d->delta = {};
        d->dragging = false;
        d->useDragThreshold = true;
        d->pressPosition = d->position;
        d->pointerPressRaycast = d->pointerCurrentRaycast;
        // A press elsewhere than on the selection (or its selectable parent) clears it.
        if (EventSystem* es = eventSystem()) {
            if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != es->currentSelectedGameObject())
                es->SetSelectedGameObject(nullptr, d);
        }
        if (d->pointerEnter() != over) {
            HandlePointerExitAndEnter(d, over);
            d->set_pointerEnter(over);
        }
        Handle<GameObject> overHandle(over);
        GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(overHandle.get(), d, ExecuteEvents::pointerDownHandler);
        // An object that handles clicks but not presses still becomes the press target, otherwise
        // its click could never match on release.
        if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overHandle.get());
        float now = Time::unscaledTime();
        // lastPress was set when the previous release cleared pointerPress. With a limit of 0.3
        // seconds, presses on one object at 1.0 and 1.2 count 1 and 2; another at 1.9 starts again
        // at 1.
        if (pressed && pressed == d->lastPress() && now - d->clickTime < doubleClickTime) ++d->clickCount;
        else d->clickCount = 1;
        d->clickTime = now;
        d->set_pointerPress(pressed);
        d->set_rawPointerPress(overHandle.get());
        // Looked up separately from the press target, so a button inside a draggable parent is
        // pressed while the parent is the drag candidate.
        d->set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(overHandle.get()));
        if (GameObject* drag = d->pointerDrag())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d, ExecuteEvents::initializePotentialDrag);
    }
    if (releasedNow) {
        pressed_ = false;
        Handle<GameObject> press(d->pointerPress());
        ExecuteEvents::Execute<IPointerUpHandler>(press.get(), d, ExecuteEvents::pointerUpHandler);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d->pointerCurrentRaycast.gameObject.get());
        // A click needs the release to resolve to the same object as the press. An object that is
        // both press and drag target stays eligible, so releasing over it after a drag clicks it
        // and sends no drop.
        if (press && press.get() == clickHandler && d->eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(press.get(), d, ExecuteEvents::pointerClickHandler);
        } else if (d->pointerDrag() && d->dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(d->pointerCurrentRaycast.gameObject.get(), d, ExecuteEvents::dropHandler);
        }
        d->eligibleForClick = false;
        d->set_pointerPress(nullptr);
        d->set_rawPointerPress(nullptr);
        // Comes after the drop, and dragging is still true while the end handler runs.
        if (GameObject* drag = d->pointerDrag(); drag && d->dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, d, ExecuteEvents::endDragHandler);
        d->dragging = false;
        d->set_pointerDrag(nullptr);
    }
}

void StandaloneInputModule::ProcessDrag(PointerEventData* d) {
    if (!pressed_ || !d->IsPointerMoving() || !d->pointerDrag()) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
    if (!d->dragging) {
        Vector2 moved = d->pressPosition - d->position;
        // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6,
        // 8) gives 100 and starts the drag, while (6, 7) gives 85 and doesn't. Distance is
        // measured from the press position, so slow movement adds up.
        if (!d->useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(d->pointerDrag(), d, ExecuteEvents::beginDragHandler);
            d->dragging = true;
        }
    }
    if (!d->dragging) return;
    // Once dragging, the press no longer makes a click.
    if (d->pointerPress() != d->pointerDrag()) {
        // The press target gets its up event now; clearing it afterwards keeps the real release
        // from sending a second one.
        ExecuteEvents::Execute<IPointerUpHandler>(d->pointerPress(), d, ExecuteEvents::pointerUpHandler);
        d->eligibleForClick = false;
        d->set_pointerPress(nullptr);
        d->set_rawPointerPress(nullptr);
    }
    ExecuteEvents::Execute<IDragHandler>(d->pointerDrag(), d, ExecuteEvents::dragHandler);
}

void StandaloneInputModule::ProcessScroll(PointerEventData* d) {
    if (!d->IsScrolling()) return;
    GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(d->pointerCurrentRaycast.gameObject.get());
    // The target is already the nearest scroll handler, and with none found the null target sends
    // nothing.
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(target, d, ExecuteEvents::scrollHandler);
}

// ---------------------------------------------------------------- event trigger

void EventTrigger::Run(EventTriggerType id, BaseEventData* data) {
    // Iterates over a copy, because a callback may add or remove triggers.
    auto entries = triggers;
    for (auto& e : entries)
        if (e.eventID == id) e.callback.Invoke(data);
}

void EventTrigger::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    auto it = f.find("triggers");
    if (it == f.end() || !it->is_array()) return;
    for (auto& t : *it) {
        Entry e;
        // A missing eventID falls back to 4, PointerClick, the same default as Entry.
        e.eventID = static_cast<EventTriggerType>(t.value("eventID", 4));
        if (auto cb = t.find("callback"); cb != t.end()) e.callback.SetPersistentListeners(detail_ui::ReadAuthoredListeners(*cb, ctx));
        // Entries are appended, so triggers already present stay; one without a callback is kept
        // with no authored listeners.
        triggers.push_back(std::move(e));
    }
}

}  // namespace engine
