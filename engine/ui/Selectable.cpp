/*
 * Implements the interactive UI controls, from buttons and toggles to sliders, text fields and
 * scroll views. Input handlers filter out events that don't apply, then change the value through a
 * setter; the Set methods normalize it, drop changes that make no difference and call listeners
 * only if asked. Deserialize keeps the current object reference when a key is absent and replaces
 * the authored listeners. A scroll view and its scrollbars drive each other: the bar's listener
 * moves the content, and the view writes back without notifying, which keeps the two from looping.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/Application.h"
#include "engine/Mathf.h"
#include "engine/Serialization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {


namespace {
bool IsLeft(const PointerEventData* d) { return d && d->button == PointerEventData::InputButton::Left; }

// An absent or null key gives an empty handle, which callers take as "keep the current reference".
// A reference object that names no component gets T's type name, so the lookup knows which
// component is wanted; the JSON is copied because the input is const.
template <class T>
Handle<T> ReadRef(const nlohmann::json& f, const char* key, SerializationContext& ctx) {
    auto it = f.find(key);
    if (it == f.end() || it->is_null()) return {};
    nlohmann::json ref = *it;
    if (ref.is_object() && !ref.contains("component")) ref["component"] = std::string(T::StaticTypeName());
    return Handle<T>(ctx.ResolveComponentAs<T>(ref));
}

// Leaves the output untouched when the key is absent, so callers must pass in an empty vector.
void ReadListeners(const nlohmann::json& f, const char* key, SerializationContext& ctx,
                   std::vector<detail_ui::AuthoredListener>& out) {
    if (auto it = f.find(key); it != f.end()) out = detail_ui::ReadAuthoredListeners(*it, ctx);
}
}  // namespace

// ---------------------------------------------------------------- Selectable

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Ignores requests made while a selection change is under way, so a select or deselect handler
    // that calls this can't start a nested change.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData* d) {
    if (!IsLeft(d)) return;
    if (IsInteractable())
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), d);
    pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData* d) {
    if (IsLeft(d)) pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData* d) { if (d) pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData* d) { if (d) pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData*) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData*) { hasSelection_ = false; }

// A disabled control may miss the matching exit, up or deselect event. Without this reset it could
// come back still marked as hovered, pressed or selected.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = hasSelection_ = false;
}

void Selectable::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Get(f, "interactable", interactable_);
    if (auto h = ReadRef<Graphic>(f, "targetGraphic", ctx)) targetGraphic_ = h;
}

// ---------------------------------------------------------------- Button

void Button::Press() {
    // Click and submit both end here, so this one check covers both.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData* d) {
    if (!IsLeft(d)) return;
    Press();
}

void Button::OnSubmit(BaseEventData* d) {
    if (!d) return;
    Press();
}

void Button::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Selectable::Deserialize(f, ctx);
    std::vector<detail_ui::AuthoredListener> l;
    ReadListeners(f, "onClick", ctx, l);
    onClick_.SetPersistentListeners(std::move(l));
}

// ---------------------------------------------------------------- ToggleGroup and Toggle

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Enabling, set_group and Deserialize can each register the same toggle, so a repeat is
    // ignored.
    for (auto& h : toggles_) if (h.get() == t) return;
    toggles_.emplace_back(t);
}
void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out handles whose toggle no longer exists.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Handle<Toggle>& h) { return !h || h.get() == t; }),
                   toggles_.end());
}
void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Walks a copy, because Set can run listeners that register or unregister toggles and would
    // invalidate iterators into toggles_.
    auto list = toggles_;
    for (auto& h : list) {
        Toggle* t = h.get();
        if (!t || t == on) continue;
        t->Set(false, sendCallback);
    }
}
bool ToggleGroup::AnyTogglesOn() const {
    for (auto& h : toggles_) if (Toggle* t = h.get(); t && t->isOn()) return true;
    return false;
}
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_) if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
    return out;
}
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Lifts the rule for the duration of the loop; otherwise the last toggle still on would switch
    // itself back on in Toggle::Set. The previous setting is restored afterwards.
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& h : list) if (Toggle* t = h.get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}
void ToggleGroup::Deserialize(const nlohmann::json& f, SerializationContext&) { fields::Get(f, "allowSwitchOff", allowSwitchOff); }

// Leaves the old group before the handle is replaced. An inactive toggle isn't registered here,
// since OnEnable does that later; an active one that is on turns off the others in its new group.
void Toggle::set_group(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = Handle<ToggleGroup>(g);
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
}
void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}
void Toggle::Start() {
    // A group that may not be empty starts with its first toggle on.
    ToggleGroup* g = group_.get();
    // Both branches run without callbacks. If several registered toggles were loaded as on, the
    // first to start turns the others off, and their own Start then finds the group already has
    // one on.
    if (g && !g->allowSwitchOff && !g->AnyTogglesOn() && isActiveAndEnabled()) Set(true, false);
    else if (g && isOn_) g->NotifyToggleOn(this, false);
}

void Toggle::Set(bool v, bool sendCallback) {
    if (isOn_ == v) return;
    // Stored before the group is consulted, because AnyTogglesOn counts this toggle too. When it
    // turns on, the others see a toggle on and accept being turned off.
    isOn_ = v;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Switching off the only toggle on in a group that forbids it puts isOn_ back to true. It
        // then differs from the requested false, so the callback below is skipped.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    if (sendCallback && isOn_ == v) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData* d) {
    if (!IsLeft(d) || !isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}
void Toggle::OnSubmit(BaseEventData* d) {
    if (!d || !isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

void Toggle::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Selectable::Deserialize(f, ctx);
    // Written straight to the field, without callbacks or group rules; Start settles the group
    // afterwards.
    fields::Get(f, "isOn", isOn_);
    if (auto h = ReadRef<ToggleGroup>(f, "group", ctx)) {
        if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
        group_ = h;
        if (isActiveAndEnabled()) h->RegisterToggle(this);
    }
    if (auto h = ReadRef<Graphic>(f, "graphic", ctx)) graphic_ = h;
    std::vector<detail_ui::AuthoredListener> l;
    ReadListeners(f, "onValueChanged", ctx, l);
    onValueChanged_.SetPersistentListeners(std::move(l));
}

// ---------------------------------------------------------------- Scrollbar

void Scrollbar::set_size(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool sendCallback) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.3 becomes round(1.2) /
    // 4 = 0.25.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect_.get();
    if (!h) return;
    // The handle is placed by anchors, as fractions of its parent. Size 0.2 and value 0.5 give a
    // movement of 0.4 and anchors 0.4 to 0.6; reversed at value 0, they are 0.8 to 1. The anchors
    // on the other axis are kept.
    float movement = value_ * (1 - size_);
    float lo = reversed() ? 1 - movement - size_ : movement;
    float hi = lo + size_;
    Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    if (vertical()) { mn.y = lo; mx.y = hi; } else { mn.x = lo; mx.x = hi; }
    h->set_anchorMin(mn);
    h->set_anchorMax(mx);
}

void Scrollbar::OnBeginDrag(PointerEventData* d) {
    if (!IsLeft(d) || !isActiveAndEnabled() || !IsInteractable()) return;
    // Remembers how far from the handle's centre it was grabbed, so it doesn't jump when the drag
    // starts. A drag begun outside the handle keeps a zero offset, which centres the handle on the
    // pointer.
    offset_ = {};
    RectTransform* h = handleRect_.get();
    Vector2 local;
    if (h && RectTransformUtility::RectangleContainsScreenPoint(h, d->position, d->pressEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(h, d->position, d->pressEventCamera(), local))
        offset_ = local - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData* d) {
    if (!IsLeft(d) || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(d);
}

void Scrollbar::UpdateDrag(PointerEventData* d) {
    RectTransform* h = handleRect_.get();
    auto* container = h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
    if (!container) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, d->position, d->pressEventCamera(), local)) return;
    Rect cr = container->rect();
    int axis = vertical() ? 1 : 0;
    float len = axis ? cr.height : cr.width;
    float handleLen = len * size_;
    float start = axis ? cr.y : cr.x;
    // Position of the handle's leading edge along the track. For a track of width 200 starting at
    // -100, size 0.2 and local x 0, p = 0 + 100 - 20 = 80; the free travel is 160, so the value is
    // 0.5. A handle that fills the track has no travel, hence the zero guard below.
    float p = (axis ? local.y - offset_.y : local.x - offset_.x) - start - handleLen / 2;
    float remaining = len - handleLen;
    float v = remaining > 0 ? p / remaining : 0;
    set_value(reversed() ? 1 - v : v);
}

void Scrollbar::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Selectable::Deserialize(f, ctx);
    fields::Get(f, "numberOfSteps", numberOfSteps);
    fields::Enum(f, "direction", direction);
    if (auto h = ReadRef<RectTransform>(f, "handleRect", ctx)) handleRect_ = h;
    float s;
    // Size and value bypass their setters, so loading calls no listeners; the one UpdateVisuals at
    // the end runs once handle and direction are known.
    if (fields::Get(f, "size", s)) size_ = std::clamp(s, 0.0f, 1.0f);
    float v;
    if (fields::Get(f, "value", v)) value_ = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

// ---------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
    // The ends may be given in reverse, but std::clamp is undefined when the low bound exceeds the
    // high one, so they are ordered first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}
float Slider::value() const { return Clamp(value_); }
float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 7.5 gives -2.5
    // / -10 = 0.25.
    if (minValue_ == maxValue_) return 0;
    return (value() - minValue_) / (maxValue_ - minValue_);
}
void Slider::set_normalizedValue(float v) { set_value(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::Set(float v, bool sendCallback) {
    // Compared after clamping, so pushing past an end is no change: in a range of 0 to 10 with the
    // value at 10, setting 15 gives 10 and calls nobody.
    float next = Clamp(v);
    bool changed = next != value_;
    value_ = next;
    if (changed && sendCallback) onValueChanged_.Invoke(value_);
}

void Slider::UpdateDrag(PointerEventData* d) {
    RectTransform* h = handleRect_.get();
    // The handle's parent serves as the track; without a handle, the slider's own rectangle does.
    auto* area = h ? dynamic_cast<RectTransform*>(h->parent()) : dynamic_cast<RectTransform*>(transform());
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, d->position, d->pressEventCamera(), local)) return;
    Rect r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // Fraction along the track: for width 200 starting at -100, local x -50 gives 0.25, which
    // RightToLeft turns into 0.75.
    float t = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / len, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    set_normalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData* d) {
    if (!IsLeft(d) || !isActiveAndEnabled() || !IsInteractable()) return;
    // The base class handles selection and the pressed state; the value then jumps to the pointer
    // at once, before any drag.
    Selectable::OnPointerDown(d);
    UpdateDrag(d);
}
void Slider::OnDrag(PointerEventData* d) {
    if (!IsLeft(d) || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(d);
}

void Slider::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Selectable::Deserialize(f, ctx);
    fields::Get(f, "minValue", minValue_);
    fields::Get(f, "maxValue", maxValue_);
    fields::Get(f, "wholeNumbers", wholeNumbers_);
    float v;
    // Clamp reads the range and wholeNumbers, so those must be loaded before the value.
    if (fields::Get(f, "value", v)) value_ = Clamp(v);
    fields::Enum(f, "direction", direction);
    if (auto h = ReadRef<RectTransform>(f, "handleRect", ctx)) handleRect_ = h;
    std::vector<detail_ui::AuthoredListener> l;
    ReadListeners(f, "onValueChanged", ctx, l);
    onValueChanged_.SetPersistentListeners(std::move(l));
}

// ---------------------------------------------------------------- InputField

void InputField::Set(std::string t, bool sendCallback) {
    // The limit counts code points, not bytes; zero or less means no limit.
    if (characterLimit > 0) {
        std::u32string cps = DecodeUtf8(t);
        if (static_cast<int>(cps.size()) > characterLimit) {
            // Cut at the limit's character boundary in the UTF-8 text.
            size_t bytes = 0;
            for (int n = 0; n < characterLimit && bytes < t.size(); ++n) {
                unsigned char c = static_cast<unsigned char>(t[bytes]);
                // The lead byte gives the sequence length. With a limit of 2, "aéb" advances 1 + 2
                // bytes and is cut to "aé". The min below covers a last sequence that claims more
                // bytes than the text holds.
                bytes += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            }
            t.resize(std::min(bytes, t.size()));
        }
    }
    // Compared after the cut, so typing at the end of a full field changes nothing and calls no
    // listener.
    if (t == text_) return;
    text_ = std::move(t);
    Show();
    if (sendCallback) onValueChanged_.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent_.get()) t->set_text(text_);
}

void InputField::OnSubmit(BaseEventData* d) {
    if (!d || !isActiveAndEnabled() || !IsInteractable()) return;
    // Submitting reports the current text even if it hasn't changed.
    onEndEdit_.Invoke(text_);
}

void InputField::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Selectable::Deserialize(f, ctx);
    fields::Get(f, "characterLimit", characterLimit);
    fields::Get(f, "text", text_);
    if (auto h = ReadRef<Text>(f, "textComponent", ctx)) textComponent_ = h;
    std::vector<detail_ui::AuthoredListener> l;
    ReadListeners(f, "onValueChanged", ctx, l);
    onValueChanged_.SetPersistentListeners(std::move(l));
    // The vector was just moved from, and ReadListeners leaves it alone when the key is absent, so
    // it has to be emptied before reuse.
    l.clear();
    ReadListeners(f, "onEndEdit", ctx, l);
    onEndEdit_.SetPersistentListeners(std::move(l));
    Show();
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* t = captionText_.get();
    if (!t) return;
    // Deserialize stores the value without checking it against the options, so an index out of
    // range shows an empty caption instead of reading past the list.
    t->set_text(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : std::string());
}

void Dropdown::Set(int v, bool sendCallback) {
    // An empty list needs its own case: the upper bound would be -1, below the lower one, which
    // std::clamp doesn't allow.
    int next = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (next == value_) return;
    value_ = next;
    RefreshShownValue();
    if (sendCallback) onValueChanged_.Invoke(value_);
}

void Dropdown::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Selectable::Deserialize(f, ctx);
    if (auto it = f.find("options"); it != f.end() && it->is_array()) {
        options.clear();
        // An option is either a plain string or an object with a "text" entry, which defaults to
        // empty.
        for (auto& o : *it) options.push_back({o.is_string() ? o.get<std::string>() : o.value("text", std::string()), nullptr});
    }
    fields::Get(f, "value", value_);
    if (auto h = ReadRef<Text>(f, "captionText", ctx)) captionText_ = h;
    std::vector<detail_ui::AuthoredListener> l;
    ReadListeners(f, "onValueChanged", ctx, l);
    onValueChanged_.SetPersistentListeners(std::move(l));
    RefreshShownValue();
}

// ---------------------------------------------------------------- ScrollRect

namespace {
// Damps an overshoot so that it nears viewSize but never reaches it, keeping the sign of over.
// With over 100 and viewSize 200: 1 - 1 / 1.275 is about 0.216, so the result is about 43.
float RubberDelta(float over, float viewSize) {
    if (viewSize == 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
float Get(const Vector2& v, int axis) { return axis ? v.y : v.x; }
void SetAxis(Vector2& v, int axis, float x) { (axis ? v.y : v.x) = x; }

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* s) {
    // Detaches from the old bar first, or it would go on moving this view. The new listener holds
    // a handle rather than a raw pointer, as the scrollbar may outlive the scroll view.
    if (Scrollbar* old = hbar_.get()) old->onValueChanged().RemoveListener(hbarListener_);
    hbar_ = Handle<Scrollbar>(s);
    if (s) hbarListener_ = s->onValueChanged().AddListener([h = Handle<ScrollRect>(this)](float v) {
            if (ScrollRect* r = h.get()) r->set_horizontalNormalizedPosition(v);
        });
    UpdateScrollbars();
}
void ScrollRect::set_verticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = vbar_.get()) old->onValueChanged().RemoveListener(vbarListener_);
    vbar_ = Handle<Scrollbar>(s);
    if (s) vbarListener_ = s->onValueChanged().AddListener([h = Handle<ScrollRect>(this)](float v) {
            if (ScrollRect* r = h.get()) r->set_verticalNormalizedPosition(v);
        });
    UpdateScrollbars();
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    // Starts inside out, so the first corner replaces both extremes. The corners go through world
    // space into the viewport's, which makes them comparable with ViewBounds even if the content
    // is scaled.
    Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& w : corners) {
        Vector3 p = v->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as filling it, around its pivot.
    Box view = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float cs = Get(b.max, a) - Get(b.min, a), vs = Get(view.max, a) - Get(view.min, a);
        if (cs < vs) {
            // Content 60 high in a view of 100 with pivot y 1 has diff 40: the bottom moves down
            // by 40 and the top stays put.
            float diff = vs - cs;
            SetAxis(b.min, a, Get(b.min, a) - diff * Get(pivot, a));
            SetAxis(b.max, a, Get(b.max, a) + diff * (1 - Get(pivot, a)));
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Box c = ContentBounds(), v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        if (!(a ? vertical : horizontal)) continue;
        // Finds the shift that makes the content cover the view again after moving by delta. For a
        // view of 0 to 100 and content of -50 to 100, a delta of 70 gives 20 to 170, so the offset
        // is -20.
        float mn = Get(c.min, a) + Get(delta, a), mx = Get(c.max, a) + Get(delta, a);
        if (mn > Get(v.min, a)) SetAxis(offset, a, Get(v.min, a) - mn);
        else if (mx < Get(v.max, a)) SetAxis(offset, a, Get(v.max, a) - mx);
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (!(p == cur)) c->set_anchoredPosition(p);
}

float ScrollRect::Normalized(int axis) const {
    Box c = ContentBounds(), v = ViewBounds();
    float cs = Get(c.max, axis) - Get(c.min, axis), vs = Get(v.max, axis) - Get(v.min, axis);
    // Content that doesn't overflow leaves nothing to divide by, so the result is just 0 or 1.
    // Otherwise, content of -30 to 120 in a view of 0 to 100 gives 30 / 50 = 0.6.
    if (cs <= vs + 1e-4f) return Get(v.min, axis) > Get(c.min, axis) ? 1.0f : 0.0f;
    return (Get(v.min, axis) - Get(c.min, axis)) / (cs - vs);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    Box c = ContentBounds(), v = ViewBounds();
    float hidden = (Get(c.max, axis) - Get(c.min, axis)) - (Get(v.max, axis) - Get(v.min, axis));
    // The inverse of Normalized: with 50 units hidden and a view starting at 0, value 1 puts the
    // content's lower edge at -50. The anchored position then shifts by the distance from the
    // present edge.
    float minPos = Get(v.min, axis) - value * hidden;
    Vector2 ap = content->anchoredPosition();
    float next = Get(ap, axis) + minPos - Get(c.min, axis);
    // Tiny differences are ignored, so rounding doesn't move the content. A real jump also clears
    // the velocity, or inertia would carry on from the new place.
    if (std::abs(next - Get(ap, axis)) > 0.01f) {
        SetAxis(ap, axis, next);
        content->set_anchoredPosition(ap);
        SetAxis(velocity, axis, 0);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData* d) {
    if (!IsLeft(d) || !isActiveAndEnabled() || !content_) return;
    pointerStart_ = {};
    // Measured in the viewport, which stays still while the content moves, so dragging doesn't
    // shift its own reference.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), d->position, d->pressEventCamera(), pointerStart_);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData* d) {
    if (!dragging_ || !IsLeft(d) || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), d->position, d->pressEventCamera(), local)) return;
    // Worked out from the start of the drag rather than the last event, so rounding and edge
    // corrections don't build up.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(pos - content_->anchoredPosition());
    pos = pos + offset;
    // pos now sits at the edge, and the offset is the overshoot negated. Subtracting the damped
    // offset lets part of it back: 100 past the edge of a 200 view shows as about 43.
    if (movementType == MovementType::Elastic) {
        Box v = ViewBounds();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.max.x - v.min.x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.max.y - v.min.y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData* d) {
    if (!IsLeft(d)) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData* d) {
    if (!d || !isActiveAndEnabled() || !content_) return;
    Vector2 delta = d->scrollDelta;
    delta.y *= -1;
    if (vertical && !horizontal) {
        // A view that scrolls one way takes the larger wheel component, so an ordinary vertical
        // wheel also moves a horizontal list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 pos = content_->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected here; an Elastic overshoot is drawn back over later frames in
    // LateUpdate.
    if (movementType == MovementType::Clamped) pos = pos + CalculateOffset(pos - content_->anchoredPosition());
    SetContentAnchoredPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity == Vector2::zero()))) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
                float v = Get(velocity, a);
                SetAxis(pos, a, Mathf::SmoothDamp(Get(pos, a), Get(pos, a) + Get(offset, a), v, elasticity, dt));
                // Speeds under one unit per second count as stopped; decay alone would never reach
                // zero.
                if (std::abs(v) < 1) v = 0;
                SetAxis(velocity, a, v);
            } else if (inertia) {
                // decelerationRate is the share of speed kept per second, so the decay doesn't
                // depend on frame rate. At rate 0.25 and dt 0.5 the factor is 0.5: a speed of 200
                // drops to 100 and moves the content by 50.
                float v = Get(velocity, a) * std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                SetAxis(velocity, a, v);
                SetAxis(pos, a, Get(pos, a) + v * dt);
            } else {
                SetAxis(velocity, a, 0);
            }
        }
        if (movementType == MovementType::Clamped) pos = pos + CalculateOffset(pos - c->anchoredPosition());
        SetContentAnchoredPosition(pos);
    }
    // Tracks the drag speed so that inertia can take over on release. It must run before
    // prevPosition_ is updated below. At dt 0.02 the speed moves 20% towards the new reading; the
    // cap at 1 prevents overshoot on long frames.
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        Vector2 nv = (c->anchoredPosition() - prevPosition_) / dt;
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (nv - velocity) * k;
    }
    if (!havePrev_ || !(c->anchoredPosition() == prevPosition_)) {
        // The first pass only records a baseline and sets the bars, without reporting a scroll.
        bool first = !havePrev_;
        prevPosition_ = c->anchoredPosition();
        havePrev_ = true;
        UpdateScrollbars();
        if (!first) onValueChanged_.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdateScrollbars() {
    if (!content_) return;
    Box c = ContentBounds(), v = ViewBounds();
    if (Scrollbar* h = hbar_.get()) {
        float cs = c.max.x - c.min.x;
        // The handle shows the visible share: a view of 100 over content of 150 gives about 0.67.
        // The value is set without notifying, since the bar's listener would otherwise move the
        // content again.
        h->set_size(cs > 0 ? std::clamp((v.max.x - v.min.x) / cs, 0.0f, 1.0f) : 1);
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* s = vbar_.get()) {
        float cs = c.max.y - c.min.y;
        s->set_size(cs > 0 ? std::clamp((v.max.y - v.min.y) / cs, 0.0f, 1.0f) : 1);
        s->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto h = ReadRef<RectTransform>(f, "content", ctx)) content_ = h;
    if (auto h = ReadRef<RectTransform>(f, "viewport", ctx)) viewport_ = h;
    fields::Get(f, "horizontal", horizontal);
    fields::Get(f, "vertical", vertical);
    fields::Enum(f, "movementType", movementType);
    fields::Get(f, "elasticity", elasticity);
    fields::Get(f, "inertia", inertia);
    fields::Get(f, "decelerationRate", decelerationRate);
    fields::Get(f, "scrollSensitivity", scrollSensitivity);
    // The setter attaches the listener and updates the bars at once, which is why content,
    // viewport and axes are read first.
    if (auto h = ReadRef<Scrollbar>(f, "horizontalScrollbar", ctx)) set_horizontalScrollbar(h.get());
    if (auto h = ReadRef<Scrollbar>(f, "verticalScrollbar", ctx)) set_verticalScrollbar(h.get());
    std::vector<detail_ui::AuthoredListener> l;
    ReadListeners(f, "onValueChanged", ctx, l);
    onValueChanged_.SetPersistentListeners(std::move(l));
}

}  // namespace engine
