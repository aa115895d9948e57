// Pointer sequences through the input module into the UI event relays: interception with the
// ordinary bubbling, absorbing, pass-below, drag hand-off and the pass-through overlay.
#include "engine/ui/Selectable.h"
#include "script_world.h"
#include "scripting/UIEventRelays.h"

using namespace scripttest;

namespace {

// Injects pointer input over boxes laid out from JSON and checks which objects receive each event,
// and in what order. The C++ recorders and the Lua relay handler write into one script-side log,
// so a single Take() shows how their calls interleave. Recorders are created by type name from the
// scene data and cannot be handed an environment, so they reach it through this borrowed pointer,
// which the fixture sets before a scene is loaded and clears at teardown.
lua::Env* g_env = nullptr;

// Notes every event it handles into the script-side log, as "Name:Event".
class Recorder : public MonoBehaviour, public IPointerEnterHandler, public IPointerDownHandler, public IPointerUpHandler,
                 public IPointerClickHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                 public IMoveHandler, public ISubmitHandler {
    GLYPH_OBJECT(Recorder, MonoBehaviour)
public:
    // The object's name is pasted unescaped into a single-quoted Lua string, so test objects must
    // not have quotes or backslashes in their names.
    void Note(const char* e) { g_env->DoString("note('" + name() + ":" + e + "')"); }
    void OnPointerEnter(PointerEventData*) override { Note("Enter"); }
    void OnPointerDown(PointerEventData*) override { Note("Down"); }
    void OnPointerUp(PointerEventData*) override { Note("Up"); }
    void OnPointerClick(PointerEventData*) override { Note("Click"); }
    void OnBeginDrag(PointerEventData*) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData*) override { Note("Drag"); }
    void OnEndDrag(PointerEventData*) override { Note("EndDrag"); }
    void OnMove(AxisEventData*) override { Note("Move"); }
    void OnSubmit(BaseEventData*) override { Note("Submit"); }
};
// The variable is there for its initializer, which registers the type during static
// initialization, before a test loads scene data that names "Recorder".
[[maybe_unused]] const bool kRecorderRegistered = engine::ComponentRegistry::Register<Recorder>();

// Clicks only.
class ClickRecorder : public MonoBehaviour, public IPointerClickHandler {
    GLYPH_OBJECT(ClickRecorder, MonoBehaviour)
public:
    // With no press or release handler on this class, those events find nothing on its object and
    // can bubble, while the click is taken here.
    void OnPointerClick(PointerEventData*) override { g_env->DoString("note('" + name() + ":Click')"); }
};
[[maybe_unused]] const bool kClickRecorderRegistered = engine::ComponentRegistry::Register<ClickRecorder>();

class UiRelayTest : public ScriptWorld {
protected:
    void SetUp() override {
        ScriptWorld::SetUp();
        // The base SetUp has to run first, as env is taken from it.
        g_env = env;
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        // The input module turns injected input into pointer events, and the event system
        // dispatches them.
        es->AddComponent<StandaloneInputModule>();
        // The handler used by every relay here: notes the event name and the pointer's x.
        Run(R"(
            relay = {}
            function relay:OnEventHandler(name, data)
                local at = name ~= "OnMove" and (" " .. data.position.x) or ""
                note("lua:" .. name .. at)
                return self.beginDragAnswer
            end
            function relay:OnClick(name, data) note("click:" .. name) end
        )");
    }
    void TearDown() override {
        // No recorder may handle an event after this, since Note() dereferences the pointer
        // unchecked.
        g_env = nullptr;
        ScriptWorld::TearDown();
    }
    // A screen-space canvas "UI" from data: objects is the JSON of its children.
    void LoadUi(const std::string& children) {
        // The children are spliced between the brackets as they are, so several siblings must be
        // joined with commas by the caller. Later siblings lie on top of earlier ones.
        Load(R"({"name": "UI", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [)" + children + "]}");
    }
    // Returns one object as JSON. The Image gives the box a graphic that the raycaster can hit.
    // comps and children are bare comma-separated fragments; an empty comps adds no comma, which
    // would break the JSON.
    static std::string Box(const std::string& name, float x, float y, float w, float h, const std::string& comps,
                           const std::string& children = "") {
        char pos[160];
        // The fixed text is about 50 characters and each %g number at most about a dozen, so the
        // result fits the buffer. A box at (-20, 0) of 200 x 200 gives position [-20, 0, 0] and
        // sizeDelta [200, 200].
        std::snprintf(pos, sizeof pos, R"("transform": {"position": [%g, %g, 0], "sizeDelta": [%g, %g]})", x, y, w, h);
        return R"({"name": ")" + name + "\", " + pos + R"(, "components": [{"type": "RectTransform"}, {"type": "Image"})" +
               (comps.empty() ? "" : ", " + comps) + "], \"children\": [" + children + "]}";
    }
};

// Positions from data are local to the parent: the canvas is centred at (500, 500) on a
// 1000 x 1000 screen, so local (0, 0) is screen (500, 500).

TEST_F(UiRelayTest, InterceptorOnAButtonLeavesTheButtonInCharge) {
    LoadUi(Box("Parent", 0, 0, 600, 600, R"({"type": "Recorder"})",
               Box("Btn", 0, 0, 200, 100, R"({"type": "Button"}, {"type": "ButtonEventInterceptor"})")));
    Run(R"(
        local btn = CS.Engine.GameObject.Find("Btn")
        btn:GetComponent(typeof(CS.ButtonEventInterceptor)):Injection(relay)
        btn:GetComponent(typeof(CS.Engine.UI.Button)).onClick:AddListener(function() note("button clicked") end)
    )");
    Click(500, 500);
    // The parent sees the pointer enter (every object under it does) but none of the button's
    // presses or its click.
    EXPECT_EQ(Take(), (Strings{"lua:OnPointerEnter 500.0", "Parent:Enter", "lua:OnSelect 500.0", "lua:OnPointerDown 500.0",
                               "lua:OnPointerUp 500.0", "button clicked", "lua:OnPointerClick 500.0"}));
}

TEST_F(UiRelayTest, InterceptorBubblesWhatItsObjectDoesNotHandle) {
    // Mid has no handler of its own, so bubbling has to skip it and reach Grand.
    LoadUi(Box("Grand", 0, 0, 800, 800, R"({"type": "Recorder"})",
               Box("Mid", 0, 0, 600, 600, "",
                   Box("Target", 0, 0, 200, 100, R"({"type": "ClickRecorder"}, {"type": "ButtonEventInterceptor"})"))));
    Run("CS.Engine.GameObject.Find('Target'):GetComponent(typeof(CS.ButtonEventInterceptor)):Injection(relay)");
    // Moving without pressing isolates the enter events. The pointer then already rests on the
    // target, so the click below logs no further Enter.
    Input::InjectPointerMove({500, 500});
    Frames(1);
    // Enter goes to the relay, then to the nearest ancestor handling it; the ordinary walk of
    // enter events then reaches the ancestors by itself.
    EXPECT_EQ(Take(), (Strings{"lua:OnPointerEnter 500.0", "Grand:Enter", "Grand:Enter"}));
    Click(500, 500);
    // The press: the relay, then bubbled; the click: the target's own handler takes it.
    EXPECT_EQ(Take(), (Strings{"lua:OnPointerDown 500.0", "Grand:Down", "lua:OnPointerUp 500.0", "Grand:Up",
                               "Target:Click", "lua:OnPointerClick 500.0"}));
}

TEST_F(UiRelayTest, InterceptorWithoutOtherHandlersPassesEverythingOn) {
    LoadUi(Box("Parent", 0, 0, 600, 600, R"({"type": "Recorder"})",
               Box("Target", 0, 0, 200, 100, R"({"type": "ButtonEventInterceptor"})")));
    // The second argument names the method to call in place of OnEventHandler, so the entries
    // start with "click:" and carry no position.
    Run("CS.Engine.GameObject.Find('Target'):GetComponent(typeof(CS.ButtonEventInterceptor)):Injection(relay, 'OnClick')");
    Click(500, 500);
    // Parent:Enter appears twice, once bubbled by the interceptor and once from the ordinary enter
    // walk. Over the button in the first test it appears once, because nothing is bubbled there.
    EXPECT_EQ(Take(), (Strings{"click:OnPointerEnter", "Parent:Enter", "Parent:Enter", "click:OnPointerDown", "Parent:Down",
                               "click:OnPointerUp", "Parent:Up", "click:OnPointerClick", "Parent:Click"}));
    // An entry called by hand without event data does nothing at all.
    Run("CS.Engine.GameObject.Find('Target'):GetComponent(typeof(CS.ButtonEventInterceptor)):OnPointerClick(nil)");
    // An empty log shows that neither the script handler nor the parent was called.
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiRelayTest, DefaultTouchRelayAbsorbsEverything) {
    LoadUi(Box("Parent", 0, 0, 600, 600, R"({"type": "Recorder"})",
               Box("Touch", 0, 0, 200, 200, R"({"type": "TouchEventCallLua"})")));
    Run("CS.Engine.GameObject.Find('Touch'):GetComponent(typeof(CS.TouchEventCallLua)):Injection(relay)");
    // All three inputs are queued before one frame and handled in order, so the x in each entry
    // tells which input caused it. The release at 530 is still inside the box, which spans 400 to
    // 600, and the click is therefore delivered despite the drag.
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerMove({530, 500});
    Input::InjectPointerUp({530, 500});
    Frames(1);
    EXPECT_EQ(Take(), (Strings{"lua:OnPointerEnter 500.0", "Parent:Enter", "lua:OnPointerDown 500.0",
                               "lua:OnInitializePotentialDrag 500.0", "lua:OnBeginDrag 530.0", "lua:OnDrag 530.0",
                               "lua:OnPointerUp 530.0", "lua:OnPointerClick 530.0", "lua:OnEndDrag 530.0"}));
}

TEST_F(UiRelayTest, DefaultHandlingBubblesToTheParents) {
    LoadUi(Box("Parent", 0, 0, 600, 600, R"({"type": "Recorder"})",
               Box("Touch", 0, 0, 200, 200, R"({"type": "TouchEventCallLua"})")));
    // The nil keeps the default method name, and the true turns on bubbling. The potential-drag
    // event gets no Parent entry because Recorder does not implement that handler.
    Run("CS.Engine.GameObject.Find('Touch'):GetComponent(typeof(CS.TouchEventCallLua)):Injection(relay, nil, true)");
    Click(500, 500);
    EXPECT_EQ(Take(), (Strings{"lua:OnPointerEnter 500.0", "Parent:Enter", "Parent:Enter", "lua:OnPointerDown 500.0", "Parent:Down",
                               "lua:OnInitializePotentialDrag 500.0", "lua:OnPointerUp 500.0", "Parent:Up",
                               "lua:OnPointerClick 500.0", "Parent:Click"}));
}

TEST_F(UiRelayTest, ClickHandlerWithSwallowOffPassesPressesAndClicksBelow) {
    // Both boxes are centred on the click point; Touch comes later in the list and so covers
    // Below.
    LoadUi(Box("Below", 0, 0, 300, 300, R"({"type": "Button"})") + "," +
           Box("Touch", 0, 0, 200, 200, R"({"type": "TouchEventCallLua"})"));
    Run(R"(
        local touch = CS.Engine.GameObject.Find('Touch'):GetComponent(typeof(CS.TouchEventCallLua))
        touch:Injection(relay)
        touch:InjectionClickCallback(relay, 'OnClick', false)
        CS.Engine.GameObject.Find('Below'):GetComponent(typeof(CS.Engine.UI.Button)).onClick:AddListener(function()
            note("below clicked")
        end)
    )");
    Click(500, 500);
    auto ev = Take();
    // The click: the click handler, the button below, then the general handler.
    auto at = std::find(ev.begin(), ev.end(), "click:OnPointerClick");
    // These two checks stop the test before the entries after the click are read past the end of
    // the log.
    ASSERT_NE(at, ev.end());
    ASSERT_LE(at + 2, ev.end() - 1);
    EXPECT_EQ(*(at + 1), "below clicked");
    EXPECT_EQ(*(at + 2), "lua:OnPointerClick 500.0");
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), GameObject::Find("Below"))
        << "the press went below too";

    // A move event is neither clicked nor passed below.
    auto* touch = GameObject::Find("Touch")->GetComponent<TouchEventCallLua>();
    // Added only now, so that it leaves no entries among those of the click above. It handles
    // moves, so an event passed below would show up as "Below:Move".
    GameObject::Find("Below")->AddComponent<Recorder>();
    auto move = std::make_shared<AxisEventData>(EventSystem::current());
    touch->OnMove(move.get());
    // The handler leaves out the position for OnMove, whose event data is not a pointer's.
    EXPECT_EQ(Take(), (Strings{"lua:OnMove"}));
}

TEST_F(UiRelayTest, BeginDragAnsweredTrueHandsTheDragToTheScrollViewBelow) {
    // With inertia off the content does not coast after the release, so its offset is that of the
    // drag alone.
    LoadUi(Box("View", 0, 0, 400, 400, R"({"type": "ScrollRect", "fields": {"content": {"ref": "View/Content"},
                                                 "horizontal": false, "movementType": 0, "inertia": false}})",
               R"({"name": "Content", "transform": {"sizeDelta": [400, 1200]}, "components": [{"type": "RectTransform"}]})") +
           "," + Box("Touch", 0, 0, 200, 200, R"({"type": "TouchEventCallLua"})"));
    Run("CS.Engine.GameObject.Find('Touch'):GetComponent(typeof(CS.TouchEventCallLua)):Injection(relay)");
    auto* content = dynamic_cast<RectTransform*>(GameObject::Find("UI/View/Content")->transform());
    ASSERT_NE(content, nullptr);
    // The first move, to 520, starts the drag, and the second carries it to toY. Scrolling is
    // measured from the point where the drag began, not from the press at 500.
    auto drag = [&](float toY) {
        Input::InjectPointerDown({500, 500});
        Input::InjectPointerMove({500, 520});
        Input::InjectPointerMove({500, toY});
        Input::InjectPointerUp({500, toY});
        Frames(1);
    };
    Run("relay.beginDragAnswer = false");
    drag(600);
    EXPECT_EQ(content->anchoredPosition().y, 0) << "declined drags stay on the relay";
    EXPECT_EQ(GameObject::Find("Touch")->GetComponent<TouchEventCallLua>()->dragObj(), nullptr);
    Take();
    Run("relay.beginDragAnswer = true");
    drag(600);
    // The offset is 600 - 520 = 80; the 20 pixels that started the drag do not count.
    EXPECT_EQ(content->anchoredPosition().y, 80) << "the view below followed from 520 to 600";
    EXPECT_EQ(GameObject::Find("Touch")->GetComponent<TouchEventCallLua>()->dragObj(), GameObject::Find("UI/View"));
    // The handed-off target stays until the next begin-drag, and a destroyed one is let go.
    Object::DestroyImmediate(GameObject::Find("UI/View"));
    // In Lua 1 counts as true in a condition, so this tells a test for the boolean itself from a
    // plain truth test.
    Run("relay.beginDragAnswer = 1");  // not the boolean true: keeps the drag
    drag(700);
    // The content pointer went with the destroyed view, so from there on only the relay's own
    // target is read.
    EXPECT_EQ(GameObject::Find("Touch")->GetComponent<TouchEventCallLua>()->dragObj(), nullptr);
}

TEST_F(UiRelayTest, PassOverlayReachesEveryButtonUnderIt) {
    // A spans 380 to 580 on the screen and B 420 to 620, so a click at 500 lies on both. The
    // overlay fills the screen and, being last, is hit first.
    LoadUi(Box("A", -20, 0, 200, 200, R"({"type": "Button"}, {"type": "Recorder"})") + "," +
           Box("B", 20, 0, 200, 200, R"({"type": "Button"}, {"type": "Recorder"})") + "," +
           Box("Overlay", 0, 0, 1000, 1000, R"({"type": "TouchEventPass"})"));
    Click(500, 500);
    // Each event goes to both buttons, B before A because B lies on top, before the next event is
    // sent. Submit arrives between the release and the click.
    EXPECT_EQ(Take(), (Strings{"B:Down", "A:Down", "B:Up", "A:Up", "B:Submit", "A:Submit", "B:Click", "A:Click"}));
}

TEST_F(UiRelayTest, AHandlerErrorSkipsTheRestOfThatEventOnly) {
    LoadUi(Box("Parent", 0, 0, 600, 600, R"({"type": "Recorder"})",
               Box("Target", 0, 0, 200, 100, R"({"type": "ButtonEventInterceptor"})")));
    // Events other than the click return early, so n counts clicks only. The first click logs its
    // entry before it raises the error.
    Run(R"(
        failing = { n = 0 }
        function failing:OnEventHandler(name)
            if name ~= "OnPointerClick" then return end
            self.n = self.n + 1
            note("handler " .. self.n)
            if self.n == 1 then error("handler broke") end
        end
        CS.Engine.GameObject.Find('Target'):GetComponent(typeof(CS.ButtonEventInterceptor)):Injection(failing)
    )");
    Click(500, 500);
    Click(500, 500);
    auto ev = Take();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Parent:Click"), 1) << "the first click's bubbling was skipped";
    // The second entry shows that the failing handler stays injected and is called again on the
    // next click.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "handler 2"), 1);
    EXPECT_EQ(logs.count(LogType::Exception, "handler broke"), 1);
}

}  // namespace
