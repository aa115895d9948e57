#pragma once
// Interactive UI controls: the selectable base, button, toggle with its group, scrollbar and
// scroll rectangle.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class RectTransform;
class Sprite;
class Text;

class Selectable : public MonoBehaviour,
                   public IPointerDownHandler, public IPointerUpHandler, public IPointerEnterHandler,
                   public IPointerExitHandler, public ISelectHandler, public IDeselectHandler, public IMoveHandler {
    GLYPH_OBJECT(Selectable, MonoBehaviour)
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool v) { interactable_ = v; }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void set_targetGraphic(Graphic* g) { targetGraphic_ = Handle<Graphic>(g); }
    virtual bool IsInteractable() const { return interactable_; }
    // Makes this the event system's selection.
    virtual void Select();

    void OnPointerDown(PointerEventData* d) override;
    void OnPointerUp(PointerEventData* d) override;
    void OnPointerEnter(PointerEventData* d) override;
    void OnPointerExit(PointerEventData* d) override;
    void OnSelect(BaseEventData* d) override;
    void OnDeselect(BaseEventData* d) override;
    void OnMove(AxisEventData* d) override {}

    // Fields: interactable, targetGraphic {"ref", "component"}.
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnDisable() override;

private:
    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    GLYPH_OBJECT(Button, Selectable)
public:
    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData* d) override;
    void OnSubmit(BaseEventData* d) override;

    // Fields: those of a selectable, and onClick [listener, ...].
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    ButtonClickedEvent onClick_;
    void Press();
};

class Toggle;

// At most one toggle of the group is on (none only when switching off is allowed).
class ToggleGroup : public MonoBehaviour {
    GLYPH_OBJECT(ToggleGroup, MonoBehaviour)
public:
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    std::vector<Handle<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    GLYPH_OBJECT(Toggle, Selectable)
public:
    using ToggleEvent = UIEvent<bool>;
    ToggleEvent& onValueChanged() { return onValueChanged_; }
    bool isOn() const { return isOn_; }
    void set_isOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* g);
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* g) { graphic_ = Handle<Graphic>(g); }

    void OnPointerClick(PointerEventData* d) override;
    void OnSubmit(BaseEventData* d) override;

    // Fields: those of a selectable, and isOn, group {"ref", "component": "ToggleGroup"}, graphic,
    // onValueChanged [listener, ...].
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    ToggleEvent onValueChanged_;
    void Set(bool v, bool sendCallback);
};

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
    GLYPH_OBJECT(Scrollbar, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using ScrollEvent = UIEvent<float>;
    ScrollEvent& onValueChanged() { return onValueChanged_; }
    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Handle length as a fraction of the bar.
    float size() const { return size_; }
    void set_size(float s);
    int numberOfSteps = 0;
    Direction direction = Direction::LeftToRight;
    RectTransform* handleRect() const { return handleRect_.get(); }
    void set_handleRect(RectTransform* r) { handleRect_ = Handle<RectTransform>(r); UpdateVisuals(); }

    void OnBeginDrag(PointerEventData* d) override;
    void OnDrag(PointerEventData* d) override;
    void OnInitializePotentialDrag(PointerEventData* d) override { if (d) d->useDragThreshold = false; }

    // Fields: those of a selectable, and value, size, numberOfSteps, direction, handleRect.
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    float value_ = 0;
    float size_ = 0.2f;
    Handle<RectTransform> handleRect_;
    Vector2 offset_;
    ScrollEvent onValueChanged_;
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void UpdateDrag(PointerEventData* d);
};

// A value between a minimum and a maximum set by dragging along the slider's area.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    GLYPH_OBJECT(Slider, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UIEvent<float>;
    SliderEvent& onValueChanged() { return onValueChanged_; }
    float minValue() const { return minValue_; }
    void set_minValue(float v) { minValue_ = v; Set(value_, true); }
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v) { maxValue_ = v; Set(value_, true); }
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool w) { wholeNumbers_ = w; Set(value_, true); }
    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);
    Direction direction = Direction::LeftToRight;
    // The area a drag is measured in (the handle's parent, else this rectangle).
    RectTransform* handleRect() const { return handleRect_.get(); }
    void set_handleRect(RectTransform* r) { handleRect_ = Handle<RectTransform>(r); }

    void OnPointerDown(PointerEventData* d) override;
    void OnDrag(PointerEventData* d) override;
    void OnInitializePotentialDrag(PointerEventData* d) override { if (d) d->useDragThreshold = false; }

    // Fields: those of a selectable, and minValue, maxValue, wholeNumbers, value, direction,
    // handleRect, onValueChanged [listener, ...].
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Handle<RectTransform> handleRect_;
    SliderEvent onValueChanged_;
    float Clamp(float v) const;
    void Set(float v, bool sendCallback);
    void UpdateDrag(PointerEventData* d);
};

// A text field: the text, a character limit and its change and end-of-edit events. Text comes from
// code and scripts (there is no on-screen keyboard); Submit ends the edit.
class InputField : public Selectable, public ISubmitHandler {
    GLYPH_OBJECT(InputField, Selectable)
public:
    using OnChangeEvent = UIEvent<std::string>;
    using SubmitEvent = UIEvent<std::string>;
    OnChangeEvent& onValueChanged() { return onValueChanged_; }
    SubmitEvent& onEndEdit() { return onEndEdit_; }
    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    int characterLimit = 0;  // 0: none; counted in characters
    Text* textComponent() const { return textComponent_.get(); }
    void set_textComponent(Text* t) { textComponent_ = Handle<Text>(t); Show(); }
    void OnSubmit(BaseEventData* d) override;

    // Fields: those of a selectable, and text, characterLimit, textComponent, onValueChanged and
    // onEndEdit [listener, ...].
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    std::string text_;
    Handle<Text> textComponent_;
    OnChangeEvent onValueChanged_;
    SubmitEvent onEndEdit_;
    void Set(std::string t, bool sendCallback);
    void Show();
};

// A choice among options, shown in a caption text.
class Dropdown : public Selectable {
    GLYPH_OBJECT(Dropdown, Selectable)
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    using DropdownEvent = UIEvent<int>;
    DropdownEvent& onValueChanged() { return onValueChanged_; }
    std::vector<OptionData> options;
    int value() const { return value_; }
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<OptionData>& more) { options.insert(options.end(), more.begin(), more.end()); RefreshShownValue(); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions() { options.clear(); value_ = 0; RefreshShownValue(); }
    void RefreshShownValue();
    Text* captionText() const { return captionText_.get(); }
    void set_captionText(Text* t) { captionText_ = Handle<Text>(t); RefreshShownValue(); }

    // Fields: those of a selectable, and options [text, ...], value, captionText,
    // onValueChanged [listener, ...].
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    int value_ = 0;
    Handle<Text> captionText_;
    DropdownEvent onValueChanged_;
    void Set(int v, bool sendCallback);
};

// Moves its content inside its viewport by drags and scrolls, with inertia and elastic or
// clamped edges. Positions are normalised: 0 at the left or bottom end, 1 at the right or top.
class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
    GLYPH_OBJECT(ScrollRect, MonoBehaviour)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UIEvent<Vector2>;
    ScrollRectEvent& onValueChanged() { return onValueChanged_; }

    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* c) { content_ = Handle<RectTransform>(c); }
    // The viewport, else this object's own rectangle.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* v) { viewport_ = Handle<RectTransform>(v); }
    Scrollbar* horizontalScrollbar() const { return hbar_.get(); }
    void set_horizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return vbar_.get(); }
    void set_verticalScrollbar(Scrollbar* s);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vector2 velocity;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void set_normalizedPosition(const Vector2& v) { SetNormalized(v.x, 0); SetNormalized(v.y, 1); }
    float horizontalNormalizedPosition() const { return Normalized(0); }
    void set_horizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void set_verticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData* d) override { velocity = {}; }
    void OnBeginDrag(PointerEventData* d) override;
    void OnDrag(PointerEventData* d) override;
    void OnEndDrag(PointerEventData* d) override;
    void OnScroll(PointerEventData* d) override;

    // Fields: content, viewport, horizontalScrollbar, verticalScrollbar (references), horizontal,
    // vertical, movementType (0 unrestricted, 1 elastic, 2 clamped), elasticity, inertia,
    // decelerationRate, scrollSensitivity, onValueChanged [listener, ...].
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void LateUpdate() override;
    void OnDisable() override { dragging_ = false; velocity = {}; }

private:
    Handle<RectTransform> content_, viewport_;
    Handle<Scrollbar> hbar_, vbar_;
    ScrollRectEvent onValueChanged_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, prevPosition_;
    bool havePrev_ = false;
    int hbarListener_ = 0, vbarListener_ = 0;
    struct Box { Vector2 min, max; };
    Box ViewBounds() const;
    Box ContentBounds() const;
    // How far the content must move to lie within the view (zero when it does).
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    float Normalized(int axis) const;
    void SetNormalized(float v, int axis);
    void UpdateScrollbars();
};

}  // namespace engine
