// Raycast ordering, dispatch up the hierarchy and the pointer input module.
#include <stdexcept>

#include "engine/ui/Camera.h"
#include "engine/ui/Selectable.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

// Drives the UI event code from injected pointer input to handler calls. A test builds canvases
// and images, attaches recorders that log each call by object name, queues presses, moves and
// releases, and runs a frame to have them processed in order. Take hands over the log gathered
// since the last Take, so an expected list covers just the steps in between. The ordering tests
// skip the input and compare raycast results directly, while the widget tests read values and
// listener calls instead of the log.
class EventSystemTest : public UiWorld {};

// ---------------------------------------------------------------- ordering

class FixedRaycaster : public BaseRaycaster {
    GLYPH_OBJECT(FixedRaycaster, BaseRaycaster)
public:
    Camera* cam = nullptr;
    // INT_MIN on both sides makes these priorities tie, so a case that leaves them alone is
    // decided by a later rule.
    int sortPriority = INT_MIN, renderPriority = INT_MIN;
    // Adds no hits: the ordering test builds its results by hand and needs this class only for its
    // camera and priorities.
    void Raycast(PointerEventData*, std::vector<RaycastResult>&) override {}
    Camera* eventCamera() const override { return cam; }
    int sortOrderPriority() const override { return sortPriority; }
    int renderOrderPriority() const override { return renderPriority; }
};

// Checks the rules from strongest to weakest. In most cases x wins on the rule under test while y
// is given the better value on a weaker one, so a comparison made in the wrong order fails.
TEST_F(EventSystemTest, RaycastOrderingRules) {
    auto* camLow = GameObject::Create("CamLow")->AddComponent<Camera>();
    auto* camHigh = GameObject::Create("CamHigh")->AddComponent<Camera>();
    camHigh->depth = 1;
    auto* a = GameObject::Create("A")->AddComponent<FixedRaycaster>();
    auto* b = GameObject::Create("B")->AddComponent<FixedRaycaster>();
    int top = SortingLayer::Add("Top");
    // The module differs between x and y, since camera and priorities are read through it; the
    // other fields stay at their defaults and tie.
    auto hit = [](FixedRaycaster* m) {
        RaycastResult r;
        r.module = Handle<BaseRaycaster>(m);
        r.gameObject = Handle<GameObject>(m->gameObject());
        return r;
    };
    struct Case {
        const char* what;
        std::function<void(RaycastResult&, RaycastResult&)> set;  // first must come first
    };
    std::vector<Case> cases = {
        {"camera depth beats everything below it", [&](RaycastResult& x, RaycastResult& y) {
             // Even sorting order 50 and depth 50 cannot lift y over x, whose camera has the
             // higher depth.
             a->cam = camHigh; b->cam = camLow; y.sortingOrder = 50; y.depth = 50; }},
        {"sort order priority", [&](RaycastResult& x, RaycastResult& y) {
             a->sortPriority = 2; b->sortPriority = 1; y.sortingOrder = 50; }},
        {"render order priority", [&](RaycastResult& x, RaycastResult& y) {
             a->renderPriority = 3; b->renderPriority = 1; y.depth = 50; }},
        {"sorting layer", [&](RaycastResult& x, RaycastResult& y) { x.sortingLayer = top; y.sortingOrder = 9; }},
        {"sorting order", [&](RaycastResult& x, RaycastResult& y) { x.sortingOrder = 2; y.depth = 9; }},
        {"depth, also across raycasters", [&](RaycastResult& x, RaycastResult& y) { x.depth = 5; y.depth = 4; y.distance = -1; }},
        {"distance", [&](RaycastResult& x, RaycastResult& y) { x.distance = 1; y.distance = 2; y.index = -1; }},
        {"index", [&](RaycastResult& x, RaycastResult& y) { x.index = 0; y.index = 1; }},
    };
    for (auto& c : cases) {
        // The cases write to the two shared raycasters, so each one starts from a tie again;
        // otherwise the cameras set by the first case would decide all the later ones.
        a->cam = b->cam = nullptr;
        a->sortPriority = b->sortPriority = a->renderPriority = b->renderPriority = INT_MIN;
        RaycastResult x = hit(a), y = hit(b);
        c.set(x, y);
        EXPECT_TRUE(RaycastComesFirst(x, y)) << c.what;
        // The swapped call must be false, which rules out a comparison that answers true both ways
        // and would be unusable for sorting.
        EXPECT_FALSE(RaycastComesFirst(y, x)) << c.what;
    }
}

TEST_F(EventSystemTest, GraphicRaycasterReportsDrawnTargetsTopFirst) {
    Canvas* back = MakeCanvas("Back", 0);
    Canvas* front = MakeCanvas("Front", 1);
    // Images are placed by centre and size: Under covers 300 to 700 on both axes, Over 400 to 600.
    MakeImage("Under", back->transform(), 500, 500, 400, 400);
    MakeImage("Over", back->transform(), 500, 500, 200, 200);
    GameObject* noTarget = MakeImage("NoTarget", back->transform(), 500, 500, 100, 100);
    // This image and the next three all cover (500, 500) and come later in the hierarchy, so any
    // of them wrongly accepted would head the first list below.
    noTarget->GetComponent<Image>()->raycastTarget = false;
    GameObject* culled = MakeImage("Culled", back->transform(), 500, 500, 100, 100);
    culled->GetComponent<Image>()->cull = true;
    GameObject* off = MakeImage("Off", back->transform(), 500, 500, 100, 100);
    off->SetActive(false);
    GameObject* reversed = MakeImage("Reversed", back->transform(), 500, 500, 100, 100);
    // Turned half round about y, the image shows its back to the viewer and is not hit.
    reversed->transform()->set_localEulerAngles({0, 180, 0});
    MakeImage("FrontSmall", front->transform(), 600, 600, 50, 50);

    // No frame is run in this test, so the canvases have to be brought up to date by hand before
    // the raycast.
    Canvas::ForceUpdateCanvases();
    PointerEventData data(EventSystem::current());
    std::vector<RaycastResult> results;
    auto names = [&](float x, float y) {
        data.position = {x, y};
        // The same vector serves each call, so RaycastAll has to replace its content; leftovers
        // would show up in the next list.
        EventSystem::current()->RaycastAll(&data, results);
        Strings out;
        for (auto& r : results) out.push_back(r.gameObject->name());
        return out;
    };
    EXPECT_EQ(names(500, 500), (Strings{"Over", "Under"}));
    // FrontSmall covers 575 to 625, so this point lies in all three images, and the canvas with
    // sorting order 1 comes before both images of the canvas with order 0.
    EXPECT_EQ(names(590, 590), (Strings{"FrontSmall", "Over", "Under"}));
    // x = 690 is beyond Over's edge at 600 but inside Under's at 700; the next point, 710, is
    // beyond both.
    EXPECT_EQ(names(690, 500), (Strings{"Under"}));
    EXPECT_EQ(names(710, 500), (Strings{}));
    // Moving a graphic later in the hierarchy draws it above its siblings.
    back->transform()->Find("Under")->SetAsLastSibling();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(names(500, 500), (Strings{"Under", "Over"}));
    // A higher sorting order puts the whole back canvas on top.
    back->set_sortingOrder(5);
    // Order 5 now beats the front canvas's 1, while Under and Over keep their order within their
    // own canvas.
    EXPECT_EQ(names(590, 590), (Strings{"Under", "Over", "FrontSmall"}));
}

TEST_F(EventSystemTest, CameraCanvasesOrderByCameraDepthAndReportDistance) {
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    Canvas* c = MakeCanvas("CamCanvas");
    c->set_renderMode(RenderMode::ScreenSpaceCamera);
    c->set_worldCamera(cam);
    c->set_planeDistance(30);
    auto* img = GameObject::Create("Img", c->transform());
    img->AddComponent<RectTransform>()->set_sizeDelta({200, 200});
    img->AddComponent<Image>();
    Canvas* overlay = MakeCanvas("Overlay", 10);
    MakeImage("OverlayImg", overlay->transform(), 500, 500, 100, 100);

    auto* cam2Go = GameObject::Create("Cam2");
    cam2Go->transform()->set_position({0, 0, -10});
    auto* cam2 = cam2Go->AddComponent<Camera>();
    // The second camera gets the higher depth but its canvas the greater plane distance, so the
    // two rules pull apart: sorting by distance would put Img before Img2.
    cam2->depth = 5;
    Canvas* c2 = MakeCanvas("CamCanvas2");
    c2->set_renderMode(RenderMode::ScreenSpaceCamera);
    c2->set_worldCamera(cam2);
    c2->set_planeDistance(60);
    auto* img2 = GameObject::Create("Img2", c2->transform());
    img2->AddComponent<RectTransform>()->set_sizeDelta({200, 200});
    img2->AddComponent<Image>();

    Canvas::ForceUpdateCanvases();
    PointerEventData data(EventSystem::current());
    data.position = {500, 500};
    std::vector<RaycastResult> results;
    EventSystem::current()->RaycastAll(&data, results);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].gameObject->name(), "OverlayImg");  // an overlay's sort priority beats camera canvases
    EXPECT_EQ(results[0].distance, 0);
    EXPECT_EQ(results[1].gameObject->name(), "Img2");  // the deeper camera's canvas, though further away
    // The distance counts from the near clip plane, not from the camera's position, hence 60 less
    // the near plane.
    EXPECT_NEAR(results[1].distance, 60 - cam2->nearClipPlane, 1e-2);
    EXPECT_EQ(results[2].gameObject->name(), "Img");
    EXPECT_NEAR(results[2].distance, 30 - cam->nearClipPlane, 1e-2);
    // Each result leads back to the camera of the canvas it was found on.
    EXPECT_EQ(results[2].module->eventCamera(), cam);
}

// ---------------------------------------------------------------- input module

TEST_F(EventSystemTest, PressesAndClicksGoToTheNearestHandlerUpTheHierarchy) {
    Canvas* c = MakeCanvas("C");
    GameObject* panel = MakeImage("Panel", c->transform(), 500, 500, 600, 600);
    Record(panel);
    // The click-only recorder takes no presses, so a press on the button passes on up to the
    // panel.
    GameObject* button = MakeImage("Button", panel->transform(), 500, 500, 200, 100);
    Record<ClickOnly>(button);
    // The label lies on top at (500, 500), so it is what the raycast hits first and every event
    // here has to climb from it.
    MakeImage("Label", button->transform(), 500, 500, 100, 50);  // no handlers of its own

    Press(500, 500);
    Release(500, 500);
    Frame();
    // The press goes to the nearest down handler (the panel); the nearest click handler (the
    // button) is not the pressed object, so there is no click.
    EXPECT_EQ(Take(), (Strings{"Panel:Enter", "Panel:Down", "Panel:InitDrag", "Panel:Up"}));

    // Once the button takes presses too, it gets the click (every click handler on it runs).
    Record(button);
    Press(500, 500);
    Release(500, 500);
    Frame();
    // There is no Button:Enter because the pointer was already over the button when this recorder
    // was added. The two clicks come from the click-only recorder and the full one.
    EXPECT_EQ(Take(), (Strings{"Button:Down", "Button:InitDrag", "Button:Up", "Button:Click", "Button:Click"}));

    // Released elsewhere: no click.
    Press(500, 500);
    Frame();
    // (250, 250) is off the button, which spans 400 to 600 by 450 to 550, but still on the panel.
    Move(250, 250);
    Frame();
    Release(250, 250);
    Frame();
    auto log = Take();
    // The long move also sets off hover and drag calls, so only the clicks are counted here.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Button:Click"), 0);
}

TEST_F(EventSystemTest, DownUpClickSequenceOnOneObject) {
    Canvas* c = MakeCanvas("C");
    GameObject* box = MakeImage("Box", c->transform(), 500, 500, 200, 200);
    Record(box);
    Move(500, 500);
    Frame();
    EXPECT_EQ(Take(), (Strings{"Box:Enter"}));
    Press(500, 500);
    // The pointer slips by 5 pixels on each axis, about 7 in all. That stays under the drag
    // threshold of 10, so the release still counts as a click.
    Release(505, 505);
    Frame();
    EXPECT_EQ(Take(), (Strings{"Box:Down", "Box:InitDrag", "Box:Up", "Box:Click"}));
    Move(900, 900);
    Frame();
    EXPECT_EQ(Take(), (Strings{"Box:Exit"}));
}

TEST_F(EventSystemTest, DragAfterTheThresholdThenDropAndNoClick) {
    Canvas* c = MakeCanvas("C");
    GameObject* src = MakeImage("Src", c->transform(), 300, 500, 200, 200);
    Record(src);
    GameObject* dst = MakeImage("Dst", c->transform(), 700, 500, 200, 200);
    Record(dst);
    Press(300, 500);
    Move(305, 500);  // below the 10 pixel threshold
    Frame();
    EXPECT_EQ(Take(), (Strings{"Src:Enter", "Src:Down", "Src:InitDrag"}));
    // 20 pixels from the press is past the threshold, yet still over Src, which ends at x = 400.
    Move(320, 500);
    Move(700, 500);
    Frame();
    // Both moves are handled one after the other within the frame: the first gives BeginDrag and
    // Drag, the second changes the hovered object before it sends its own Drag.
    EXPECT_EQ(Take(), (Strings{"Src:BeginDrag", "Src:Drag", "Src:Exit", "Dst:Enter", "Src:Drag"}));
    Release(700, 500);
    Frame();
    // Up and EndDrag go to the object that was pressed and dragged, Drop to the one under the
    // pointer, and EndDrag comes last so that the source can see the outcome of the drop.
    EXPECT_EQ(Take(), (Strings{"Src:Up", "Dst:Drop", "Src:EndDrag"}));
}

TEST_F(EventSystemTest, EnterAndExitWalkToTheCommonAncestor) {
    Canvas* c = MakeCanvas("C");
    GameObject* parent = MakeImage("Parent", c->transform(), 500, 500, 800, 800);
    Record(parent);
    GameObject* a = MakeImage("A", parent->transform(), 300, 500, 100, 100);
    Record(a);
    GameObject* b = MakeImage("B", parent->transform(), 700, 500, 100, 100);
    Record(b);
    Move(300, 500);
    Frame();
    // Entering starts at the innermost object and works upwards.
    EXPECT_EQ(Take(), (Strings{"A:Enter", "Parent:Enter"}));
    Move(700, 500);
    Frame();
    // Parent is an ancestor of both A and B, so the pointer never leaves it and it gets neither
    // call.
    EXPECT_EQ(Take(), (Strings{"A:Exit", "B:Enter"}));
    Move(500, 500);
    Frame();
    // The midpoint is on Parent itself, between A (up to 350) and B (from 650), so only B is left.
    EXPECT_EQ(Take(), (Strings{"B:Exit"}));
    Move(990, 990);
    Frame();
    EXPECT_EQ(Take(), (Strings{"Parent:Exit"}));
}

class Throwing : public MonoBehaviour, public IPointerClickHandler {
    GLYPH_OBJECT(Throwing, MonoBehaviour)
public:
    void OnPointerClick(PointerEventData*) override {
        // Logged before the throw, so the log shows that the handler ran even though it failed.
        Log().push_back("Throwing:Click");
        throw std::runtime_error("click failed");
    }
};

TEST_F(EventSystemTest, AHandlerErrorIsLoggedAndDispatchGoesOn) {
    Canvas* c = MakeCanvas("C");
    GameObject* box = MakeImage("Box", c->transform(), 500, 500, 200, 200);
    // Added first, so it throws before the click-only recorder has had its turn.
    Record<Throwing>(box);
    Record<ClickOnly>(box);
    Press(500, 500);
    Release(500, 500);
    // A second click in the same frame shows that the error stops neither the other handlers nor
    // the input still queued.
    Press(500, 500);
    Release(500, 500);
    Frame();
    EXPECT_EQ(Take(), (Strings{"Throwing:Click", "Box:Click", "Throwing:Click", "Box:Click"}));
    // One logged exception for each of the two clicks.
    EXPECT_EQ(logs.count(LogType::Exception, "click failed"), 2);
}

TEST_F(EventSystemTest, SelectionFollowsPressesOnSelectables) {
    Canvas* c = MakeCanvas("C");
    GameObject* a = MakeImage("A", c->transform(), 300, 500, 100, 100);
    a->AddComponent<Button>();
    Record(a);
    GameObject* blank = MakeImage("Blank", c->transform(), 700, 500, 100, 100);
    Press(300, 500);
    Release(300, 500);
    Frame();
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), a);
    // Drops the calls of the first click so that the next list starts clean.
    Take();
    // Blank carries no selectable, so pressing it clears the selection at once, without waiting
    // for the release.
    Press(700, 500);
    Frame();
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    // The selection changes before the hover does, so Deselect comes ahead of Exit.
    EXPECT_EQ(Take(), (Strings{"A:Deselect", "A:Exit"}));
    (void)blank;
}

TEST_F(EventSystemTest, ButtonClickRunsAuthoredThenRuntimeListenersOverASnapshot) {
    Canvas* c = MakeCanvas("C");
    GameObject* go = MakeImage("Btn", c->transform(), 500, 500, 100, 100);
    auto* button = go->AddComponent<Button>();
    Strings calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // at click time, once the second AddListener has filled it in.
    int second = 0;
    button->onClick().AddListener([&] {
        calls.push_back("first");
        button->onClick().RemoveListener(second);
        button->onClick().AddListener([&] { calls.push_back("late"); });
    });
    second = button->onClick().AddListener([&] { calls.push_back("second"); });
    Press(500, 500);
    Release(500, 500);
    Frame();
    // The click walks the listeners as they stood when it began: the removed second one still
    // runs, and the late one does not.
    EXPECT_EQ(calls, (Strings{"first", "second"}));
    calls.clear();
    button->set_interactable(false);
    Press(500, 500);
    Release(500, 500);
    Frame();
    EXPECT_TRUE(calls.empty());
    button->set_interactable(true);
    // The late listener from the first click is still registered, so it has to go too or the last
    // click would call it.
    button->onClick().RemoveAllListeners();
    Press(500, 500);
    Release(500, 500);
    Frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventSystemTest, EventTriggerEntriesAndToggleGroupThroughClicks) {
    Canvas* c = MakeCanvas("C");
    GameObject* t = MakeImage("Trigger", c->transform(), 200, 200, 100, 100);
    auto* trigger = t->AddComponent<EventTrigger>();
    EventTrigger::Entry down;
    down.eventID = EventTriggerType::PointerDown;
    Strings seen;
    // Records whether the callback was handed event data as well as that it ran.
    down.callback.AddListener([&](BaseEventData* d) { seen.push_back(d ? "down" : "none"); });
    trigger->triggers.push_back(down);

    auto* groupGo = GameObject::Create("Group", c->transform());
    auto* group = groupGo->AddComponent<ToggleGroup>();
    GameObject* g1 = MakeImage("T1", c->transform(), 600, 200, 100, 100);
    GameObject* g2 = MakeImage("T2", c->transform(), 800, 200, 100, 100);
    auto* t1 = g1->AddComponent<Toggle>();
    auto* t2 = g2->AddComponent<Toggle>();
    t1->set_group(group);
    t2->set_group(group);
    Strings changes;
    t1->onValueChanged().AddListener([&](bool on) { changes.push_back(std::string("t1=") + (on ? "on" : "off")); });
    t2->onValueChanged().AddListener([&](bool on) { changes.push_back(std::string("t2=") + (on ? "on" : "off")); });
    // The listeners are already in place, yet the expected changes hold no t1=on, so this starting
    // state is set without a notification.
    Frame();  // the group starts with its first toggle on
    EXPECT_TRUE(t1->isOn());

    Press(200, 200);
    Release(200, 200);
    Press(800, 200);
    Release(800, 200);
    Press(800, 200);  // the only one on cannot be switched off
    Release(800, 200);
    Frame();
    EXPECT_EQ(seen, (Strings{"down"}));
    // Clicking T2 first turns the old choice off, then the new one on. The second click on T2
    // changes nothing and so reports nothing.
    EXPECT_EQ(changes, (Strings{"t1=off", "t2=on"}));
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
}

TEST_F(EventSystemTest, ScrollRectDragsItsContentWithinItsViewport) {
    Canvas* c = MakeCanvas("C");
    GameObject* view = MakeImage("View", c->transform(), 500, 500, 200, 200);
    auto* sr = view->AddComponent<ScrollRect>();
    auto* content = GameObject::Create("Content", view->transform())->AddComponent<RectTransform>();
    // Anchors and pivot all sit at the top left, so y = 0 shows the top of the content and a
    // growing y moves it up. With 600 of content in a view of 200, y runs from 0 to 400.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 1});
    content->set_sizeDelta({200, 600});
    content->set_anchoredPosition({0, 0});
    sr->set_content(content);
    sr->horizontal = false;
    sr->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag left it, so the positions below are exact.
    sr->inertia = false;
    Frame();
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4);

    Press(500, 450);
    // This move is past the threshold and begins the drag at y = 500, so its own 50 pixels do not
    // move the content; the next move to 650 gives 150.
    Move(500, 500);
    Move(500, 650);
    Frame();
    // The drag starts where the pointer passed the threshold.
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3);
    // The normalized position is 1 at the top and 0 at the bottom: 1 - 150 / 400 = 0.625.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.625f, 1e-4);
    Move(500, 1200);  // clamped at the bottom end
    Release(500, 1200);
    Frame();
    // The pointer is 700 above the drag's start, but the content stops at 600 - 200 = 400.
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4);

    sr->set_verticalNormalizedPosition(0.25f);
    // A quarter up from the bottom is (1 - 0.25) x 400 = 300.
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3);
    Input::InjectScroll({500, 500}, {0, 50});
    Frame();
    // A positive scroll of 50 goes back towards the top, from 300 to 250.
    EXPECT_NEAR(content->anchoredPosition().y, 250, 1e-3);
}

}  // namespace

namespace {

TEST_F(EventSystemTest, SliderInputFieldAndDropdownKeepTheirValues) {
    Canvas* c = MakeCanvas("C");
    GameObject* area = MakeImage("Area", c->transform(), 500, 500, 400, 40);
    auto* slider = area->AddComponent<Slider>();
    slider->set_maxValue(10);
    slider->set_wholeNumbers(true);
    std::vector<float> seen;
    slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    // The area spans x = 300 to 700, so 400 is 100 / 400 = 0.25 of the way, or 2.5 out of 10.
    Input::InjectPointerDown({400, 500});  // a quarter along
    Input::InjectPointerMove({690, 500});  // near the right end
    Input::InjectPointerMove({900, 500});  // past it: clamped
    Input::InjectPointerUp({900, 500});
    Frame();
    // The move to 900 leaves the value at 10, and an unchanged value calls no listener.
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));  // 2.5 rounds up to 3, 9.75 to 10
    slider->set_value(-4);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->normalizedValue(), 0);

    auto* field = GameObject::Create("Field")->AddComponent<InputField>();
    auto* shown = GameObject::Create("Shown")->AddComponent<Text>();
    field->set_textComponent(shown);
    // The limit counts characters, not bytes: the text kept below has three characters but takes
    // seven bytes in UTF-8.
    field->characterLimit = 3;
    std::vector<std::string> changes, ends;
    field->onValueChanged().AddListener([&](std::string t) { changes.push_back(t); });
    field->onEndEdit().AddListener([&](std::string t) { ends.push_back(t); });
    field->set_text("字母abc");
    field->set_text("字母a");  // the same after the limit: no change
    auto submit = std::make_shared<BaseEventData>(EventSystem::current());
    field->OnSubmit(submit.get());
    // The two submits together must report the end of editing just once.
    field->OnSubmit(nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"字母a"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"字母a"}));
    EXPECT_EQ(shown->text(), "字母a");

    auto* dd = GameObject::Create("Dd")->AddComponent<Dropdown>();
    auto* caption = GameObject::Create("Caption")->AddComponent<Text>();
    dd->set_captionText(caption);
    dd->AddOptions(std::vector<std::string>{"Easy", "Hard"});
    // Adding options fills in the caption for the current index 0 without any selection being
    // made.
    EXPECT_EQ(caption->text(), "Easy");
    std::vector<int> picks;
    dd->onValueChanged().AddListener([&](int v) { picks.push_back(v); });
    // Two options leave only the indices 0 and 1, so 5 must never reach the listener; the two
    // calls together report a single 1.
    dd->set_value(5);
    dd->set_value(1);
    EXPECT_EQ(picks, (std::vector<int>{1}));
    EXPECT_EQ(caption->text(), "Hard");
}

}  // namespace
