// Scenes from data files, persistence across loads, background loads, finders; the log event's
// thread rule; the preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/Serialization.h"
#include "tests/support/Testing.h"

using namespace engine;

namespace {

// Gives the scene data a component whose fields the tests can read back. The awake counter is
// static, so it counts over all instances and has to be zeroed for each test.
class Marker : public MonoBehaviour {
    GLYPH_OBJECT(Marker, MonoBehaviour)
public:
    std::string label;
    int count = 0;
    // A handle turns false once its object is destroyed, so it can be tested where a raw pointer
    // would dangle.
    Handle<GameObject> target;
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    // A missing label or count falls back to its default, and a missing target leaves the handle
    // empty. A label or count of an incompatible JSON type makes value() throw.
    void Deserialize(const nlohmann::json& f, SerializationContext& ctx) override {
        label = f.value("label", std::string());
        count = f.value("count", 0);
        if (f.contains("target")) target = ctx.ResolveObject(f["target"]);
    }
};
// The initializer does the work: it registers the type during static initialization, before main
// runs any test that loads a scene naming "Marker". The constant itself is never read.
[[maybe_unused]] const bool kMarkerRegistered = engine::ComponentRegistry::Register<Marker>();

// The reference points at an object that comes later in the text than the component holding it, so
// references can't be resolved strictly in reading order. "NoSuchType" provokes the warning for
// unknown components. The spelling "LuanchLayer" is used in the lookups below too and must match.
const char* kLaunch = R"({
  "name": "Launch",
  "objects": [
    {"name": "UIRoot", "children": [
       {"name": "LuanchLayer", "tag": "GuiRoot",
        "transform": {"position": [1, 2, 3]},
        "components": [{"type": "Marker", "fields": {"label": "launch", "count": 3, "target": {"ref": "LuanchLayer/Hidden"}}}],
        "children": [{"name": "Hidden", "active": false}]}
    ]},
    {"name": "Loose", "components": [{"type": "NoSuchType"}]}
  ]})";

// The component has no "fields" entry, unlike the one in the launch scene.
const char* kLevel = R"({"name": "Level", "objects": [{"name": "LevelRoot", "components": [{"type": "Marker"}]}]})";

class SceneTest : public ::testing::Test {
protected:
    // The fixture's members are constructed before this runs, so the scenes are registered with
    // the engine environment already in place.
    void SetUp() override {
        Marker::awakes = 0;
        SceneManager::RegisterScene("Launch", kLaunch);
        SceneManager::RegisterScene("Level", kLevel);
    }
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
};

TEST_F(SceneTest, LoadsObjectsComponentsFieldsAndReferences) {
    // ASSERT stops the test here on failure, as the lines below dereference what the load should
    // have created.
    ASSERT_TRUE(SceneManager::LoadScene("Launch"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    GameObject* layer = GameObject::Find("UIRoot/LuanchLayer");
    ASSERT_NE(layer, nullptr);
    auto* m = layer->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->label, "launch");
    EXPECT_EQ(m->count, 3);
    ASSERT_TRUE(m->target);
    EXPECT_EQ(m->target->name(), "Hidden");
    // Found through the handle, the object is inactive but still resolvable.
    EXPECT_FALSE(m->target->activeSelf());
    EXPECT_EQ(layer->transform()->localPosition().z, 3);
    EXPECT_EQ(GameObject::FindWithTag("GuiRoot"), layer);
    EXPECT_EQ(FindObjectOfType<Marker>(), m);
    EXPECT_EQ(Marker::awakes, 1);
    // An unknown type costs one warning and not the whole load, which still returned true.
    EXPECT_EQ(log.count(LogType::Warning, "Unknown component type 'NoSuchType'"), 1);
    EXPECT_EQ(layer->GetComponent("Marker"), m);
    // Lookup by name also accepts the name of a base class, and yields the same component.
    EXPECT_EQ(layer->GetComponent("MonoBehaviour"), m);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButPersistentObjectsSurvive) {
    ASSERT_TRUE(SceneManager::LoadScene("Launch"));
    auto* boot = GameObject::Create("Boot");
    Object::DontDestroyOnLoad(boot);
    // Only the parent was marked persistent. This child is created under it and survives the load
    // on that account, as its scene name shows below.
    auto* svc = GameObject::Create("Service", boot->transform());
    // Taken before the load to prove that the old scene's objects are destroyed: the handle must
    // read false afterwards.
    Handle<GameObject> hl(GameObject::Find("UIRoot"));
    int loadedEvents = 0;
    std::string loadedName;
    // Added after the first load, so the counter sees just the load of "Level".
    SceneManager::AddSceneLoaded([&](Scene s, LoadSceneMode m) {
        ++loadedEvents;
        loadedName = s.name();
        EXPECT_EQ(m, LoadSceneMode::Single);
    });
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_FALSE(hl);
    EXPECT_EQ(GameObject::Find("Boot/Service"), svc);
    EXPECT_EQ(svc->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(loadedName, "Level");
    // The scene that holds the persistent objects isn't counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, AdditiveAndBackgroundLoadsWithProgress) {
    ASSERT_TRUE(SceneManager::LoadScene("Launch"));
    // Spreads the background load over three frames, which gives the three progress samples
    // checked below.
    SceneManager::SetAsyncLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    std::vector<float> progress;
    // The load advances with the frames, so the loop has to run them itself. Waiting on isDone()
    // without a frame would never end.
    while (!op->isDone()) {
        env.Frames(1);
        progress.push_back(op->progress());
    }
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load adds to the count but leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    EXPECT_NE(GameObject::Find("UIRoot"), nullptr);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    // moving an object into the other scene
    auto* loose = GameObject::Find("Loose");
    SceneManager::MoveGameObjectToScene(loose, SceneManager::GetSceneByName("Level"));
    EXPECT_EQ(loose->scene().name(), "Level");
}

TEST_F(SceneTest, MissingOrMalformedSceneFailsWithAnErrorLine) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // One line comes from the direct load and one from the background load, which reports a
    // missing scene at once by returning null.
    EXPECT_EQ(log.count(LogType::Error, "Scene 'Nowhere' couldn't be loaded"), 2);
    // Registering accepts any text here. The bad JSON shows up at load time, with a message
    // different from the one for an unknown name.
    SceneManager::RegisterScene("Broken", "{ not json");
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_EQ(log.count(LogType::Error, "Scene 'Broken' could not be read"), 1);
}

TEST_F(SceneTest, SceneFileFromPackagedFolderAndTemplates) {
    std::filesystem::create_directories(env.packaged() + "/Scenes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadScene reads the file. The scene isn't registered; its name leads to Scenes/FromFile.json
    // in the packaged folder.
    std::ofstream(env.packaged() + "/Scenes/FromFile.json") << R"({"objects": [{"name": "FileRoot"}]})";
    ASSERT_TRUE(SceneManager::LoadScene("FromFile"));
    EXPECT_NE(GameObject::Find("FileRoot"), nullptr);
    auto tpl = ObjectTemplate::Parse(R"({"name": "Card", "components": [{"type": "Marker", "fields": {"count": 7}}],
                                         "children": [{"name": "Face"}]})");
    ASSERT_NE(tpl, nullptr);
    auto* a = tpl->Instantiate();
    // Nested under the first copy, which has a "Face" child of its own. The path "Card/Card/Face"
    // therefore has to pass through this second card.
    auto* b = tpl->Instantiate(a->transform());
    EXPECT_EQ(a->GetComponent<Marker>()->count, 7);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_EQ(GameObject::Find("Card/Card/Face"), b->transform()->Find("Face")->gameObject());
    // Valid JSON, but an array and not an object, so no template results.
    EXPECT_EQ(ObjectTemplate::Parse("[1,2]"), nullptr);
}

TEST(LogEventTest, RaisedOnlyForMainThreadEntries) {
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
    std::vector<std::pair<std::string, LogType>> seen;
    int id = Application::AddLogMessageReceived(
        [&](const std::string& m, const std::string&, LogType t) { seen.push_back({m, t}); });
    Debug::Log("main info");
    // Joining at once fixes the order: the worker's entry is written before the exception below.
    // If it raised the event, it would take index 1 and the size would be 3.
    std::thread([] { Debug::LogError("worker error"); }).join();
    Debug::LogException("main exception");
    // Takes the id that the add call returned. The entry after it must not reach the list, whose
    // size stays at two.
    Application::RemoveLogMessageReceived(id);
    Debug::LogError("after removal");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "main info");
    EXPECT_EQ(seen[1].second, LogType::Exception);
    EXPECT_EQ(log.count("worker error"), 1);  // still written to the engine log
}

TEST(PrefsTest, PersistsAtomicallyAcrossRuns) {
    engine::testing::TempDir dir;
    EngineConfig cfg;
    // The same path is used for every reset in this test, so each reset acts as a new run that
    // finds the files of the last one.
    cfg.persistentDataPath = dir.str();
    Engine::Reset(cfg);
    PlayerPrefs::SetString("Localization.CurrentLanguage", "French");
    PlayerPrefs::SetInt("quality", 300);
    PlayerPrefs::SetFloat("volume", 0.5f);
    // No Save() has been called: running a frame is enough to write the changed preferences.
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "playerprefs.json"));
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), "playerprefs.json");  // no temporary file left behind
    Engine::Reset(cfg);
    EXPECT_EQ(PlayerPrefs::GetString("Localization.CurrentLanguage"), "French");
    EXPECT_EQ(PlayerPrefs::GetInt("quality"), 300);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);  // wrong type reads as the default
    PlayerPrefs::DeleteKey("quality");
    // Writes the deletion without a frame, so the next reset must not find the key.
    PlayerPrefs::Save();
    Engine::Reset(cfg);
    EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
    // Returns to the default configuration, so later tests don't keep using this directory.
    Engine::Reset();
}

TEST(TimeTest, ScaledAndUnscaledTimeAndFixedSteps) {
    engine::testing::ScopedEngine env;
    Time::set_timeScale(2.0f);
    Time::set_fixedDeltaTime(0.02f);
    env.Frames(5, 0.01f);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 0.05f, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 0.02f, 1e-6);
    EXPECT_NEAR(Time::fixedTime(), 0.1f, 1e-5);
}

}  // namespace
