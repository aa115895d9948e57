/*
 * Builds a small UI scene for each test and turns the events it delivers into strings that a test
 * can compare. SetUp clears the shared log, resets the input state and creates the event system;
 * the test then adds canvases and images and attaches recorders to them. Pointer helpers inject
 * input, Frame steps the engine once, and the recorders append to the log in the order their
 * handlers run. Take hands those entries over and empties the log, so a test checks one step at a
 * time.
 */
#pragma once
// A small UI world for tests: a screen, an event system with the input module, canvases and
// hit-testable images, and a component that records every event it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "tests/support/Testing.h"
#include "tests/support/UiObjects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

// One list serves every recorder, so the order of events across different objects is kept. It
// outlives a single test, which is why SetUp has to clear it.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class EventRecorder : public MonoBehaviour,
                      public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                      public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                      public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler,
                      public IScrollHandler, public ISelectHandler, public IDeselectHandler, public ISubmitHandler {
    GLYPH_OBJECT(EventRecorder, MonoBehaviour)
public:
    // An entry is the object's name, a colon and the event, so a press on an object named "a"
    // reads "a:Down". Objects in one test need distinct names to be told apart.
    void Note(const char* what) { Log().push_back(name() + ":" + what); }
    void OnPointerEnter(PointerEventData*) override { Note("Enter"); }
    void OnPointerExit(PointerEventData*) override { Note("Exit"); }
    void OnPointerDown(PointerEventData*) override { Note("Down"); }
    void OnPointerUp(PointerEventData*) override { Note("Up"); }
    void OnPointerClick(PointerEventData*) override { Note("Click"); }
    void OnInitializePotentialDrag(PointerEventData*) override { Note("InitDrag"); }
    void OnBeginDrag(PointerEventData*) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData*) override { Note("Drag"); }
    void OnEndDrag(PointerEventData*) override { Note("EndDrag"); }
    void OnDrop(PointerEventData*) override { Note("Drop"); }
    void OnScroll(PointerEventData*) override { Note("Scroll"); }
    void OnSelect(BaseEventData*) override { Note("Select"); }
    void OnDeselect(BaseEventData*) override { Note("Deselect"); }
    void OnSubmit(BaseEventData*) override { Note("Submit"); }
};

// Records only clicks (a handler of one kind).
class ClickOnly : public MonoBehaviour, public IPointerClickHandler {
    GLYPH_OBJECT(ClickOnly, MonoBehaviour)
public:
    void OnPointerClick(PointerEventData*) override { Log().push_back(name() + ":Click"); }
};

class UiWorld : public ::testing::Test {
protected:
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture logs;

    void SetUp() override {
        Log().clear();
        Input::Reset();
        // The fixed size keeps the coordinates given to Press, Move and Release independent of the
        // machine the test runs on.
        Screen::SetSize(1000, 1000);
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
    }

    Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
        auto* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->set_sortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        return c;
    }
    GameObject* MakeImage(const char* name, Transform* parent, float cx, float cy, float w, float h) {
        return glyph_test::MakeImage(name, parent, cx, cy, w, h);
    }
    // Without a template argument every event is recorded; Record<ClickOnly>(go) attaches the
    // recorder that handles clicks alone.
    template <class T = EventRecorder>
    T* Record(GameObject* go) { return go->AddComponent<T>(); }

    void Press(float x, float y) { Input::InjectPointerDown({x, y}); }
    void Move(float x, float y) { Input::InjectPointerMove({x, y}); }
    void Release(float x, float y) { Input::InjectPointerUp({x, y}); }
    void Frame() { env.Frames(1); }
    // Copies before clearing, so the caller owns its entries and the next call returns just what
    // was recorded since.
    std::vector<std::string> Take() {
        auto l = Log();
        Log().clear();
        return l;
    }
};

}  // namespace uitest
