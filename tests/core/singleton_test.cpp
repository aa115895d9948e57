// Service singletons: lookup, creation under "Boot", duplicates, release.
#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "core/Singleton.h"
#include "engine/Serialization.h"
#include "tests/support/Testing.h"

namespace {

class AudioService : public MonoSingleton<AudioService> {
    GLYPH_OBJECT(AudioService, MonoBehaviour)
public:
    int inits = 0;
    // Counts across objects, while inits counts for one; together they tell a second object from a
    // second Init on the same object.
    static inline int totalInits = 0;
    static inline AudioService* seenInInit = nullptr;
    int disposed = 0;
    void Dispose() override { ++disposed; }

protected:
    void Init() override {
        ++inits;
        ++totalInits;
        seenInInit = Instance();  // the creation step registers before Init
    }
};
// Registration lets scene data create the component by its type name. The variable exists only so
// that its initialiser runs at program start.
[[maybe_unused]] const bool kAudioServiceRegistered = engine::ComponentRegistry::Register<AudioService>();

class NetService : public MonoSingleton<NetService> {
    GLYPH_OBJECT(NetService, MonoBehaviour)
};

// A service with its own creation callback: the base's step does not run.
class OwnAwake : public MonoSingleton<OwnAwake> {
    GLYPH_OBJECT(OwnAwake, MonoBehaviour)
public:
    bool initRan = false;

protected:
    void Awake() override {}
    void Init() override { initRan = true; }
};

// Init is counted per object, but disposals are static so the count can still be read after an
// object has been released.
class Dict : public Singleton<Dict> {
public:
    int inits = 0;
    static inline int disposes = 0;
    void Init() override { ++inits; }
    void Dispose() override { ++disposes; }
};

class SingletonTest : public ::testing::Test {
protected:
    // These statics outlast the engine of a single test, so totals and a stale pointer would carry
    // over.
    void SetUp() override {
        AudioService::totalInits = 0;
        AudioService::seenInInit = nullptr;
    }
    engine::testing::ScopedEngine env;
};

TEST_F(SingletonTest, CreatesOneObjectNamedAfterTheClassUnderPersistentBoot) {
    AudioService* a = AudioService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "AudioService");
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(AudioService::seenInInit, a);
    engine::GameObject* boot = engine::GameObject::Find("Boot");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(a->transform()->parent(), boot->transform());
    EXPECT_EQ(boot->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(AudioService::Instance(), a);
    // A second lookup must not add objects; the count would show a stray one that the pointer
    // comparison misses.
    EXPECT_EQ(engine::AllGameObjects().size(), 2u);  // Boot and the service, nothing more
    NetService* n = NetService::Instance();
    EXPECT_EQ(n->transform()->parent(), boot->transform());
    // Boot and the two services make three: the second service reuses the existing Boot.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Untagged").size(), 3u);
}

TEST_F(SingletonTest, SceneComponentRegistersItselfAndStaysWhereTheSceneHasIt) {
    engine::SceneManager::RegisterScene("S", R"({"objects": [{"name": "Holder", "components": [{"type": "AudioService"}]}]})");
    // Loading creates the component, which registers itself, so the lookup below finds it and does
    // not take the path that creates Boot.
    ASSERT_TRUE(engine::SceneManager::LoadScene("S"));
    AudioService* a = AudioService::Instance();
    EXPECT_EQ(a->gameObject()->name(), "Holder");
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Boot"), nullptr);
    // a second one loaded later stays alive, is initialised, and the first stays registered
    auto* other = engine::GameObject::Create("Other");
    auto* dup = other->AddComponent<AudioService>();
    EXPECT_EQ(dup->inits, 1);
    EXPECT_EQ(AudioService::totalInits, 2);
    EXPECT_EQ(AudioService::Instance(), a);
    // The duplicate's object is made persistent as well, although the duplicate is not the
    // registered instance.
    EXPECT_EQ(other->scene().name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, ExistingBootIsUsedUnchanged) {
    auto* boot = engine::GameObject::Create("Boot");
    AudioService* a = AudioService::Instance();
    // Boot is found by name, so an object made by anyone under that name serves as the parent.
    EXPECT_EQ(a->transform()->parent(), boot->transform());
}

TEST_F(SingletonTest, DestroySelfDisposesAndTheNextLookupMakesAFreshOne) {
    AudioService* a = AudioService::Instance();
    engine::Handle<AudioService> h(a);
    a->DestroySelf();
    // Dispose has already run when DestroySelf returns, but the object lasts until the frame runs.
    // The raw pointer may be read here and not after the next line.
    EXPECT_EQ(a->disposed, 1);
    env.Frames(1);
    EXPECT_FALSE(h);
    AudioService* b = AudioService::Instance();
    EXPECT_NE(b, nullptr);
    // The count restarts at 1 on the new object while the total reaches 2, which shows a newly
    // built service rather than the old one revived.
    EXPECT_EQ(b->inits, 1);
    EXPECT_EQ(AudioService::totalInits, 2);
}

TEST_F(SingletonTest, OwnCreationCallbackReplacesTheBaseStep) {
    OwnAwake* o = OwnAwake::Instance();
    // Init is reached through the base's Awake, so the empty override keeps it from running. The
    // lookup still returns the same object and places it under Boot, so neither depends on that
    // step.
    EXPECT_FALSE(o->initRan);
    EXPECT_EQ(OwnAwake::Instance(), o);
    EXPECT_EQ(o->transform()->parent()->name(), "Boot");
}

TEST(PlainSingletonTest, InitOncePerObjectAndReleaseDoesNotDispose) {
    Dict* a = Dict::instance();
    EXPECT_EQ(Dict::instance(), a);
    EXPECT_EQ(a->inits, 1);
    // Holding the first object also keeps its address in use, so the new one cannot be given the
    // same address and defeat the pointer comparison. It keeps the later read of a->inits valid
    // too.
    std::shared_ptr<Dict> keep = a->shared_from_this();  // released objects live while held
    Dict::Release();
    Dict* b = Dict::instance();
    EXPECT_NE(a, b);
    EXPECT_EQ(b->inits, 1);
    EXPECT_EQ(a->inits, 1);
    // Release only drops the singleton's reference; a service that needs Dispose must have it
    // called separately.
    EXPECT_EQ(Dict::disposes, 0);
}

TEST(PlainSingletonTest, ReleasedObjectGoesOnceNothingHoldsIt) {
    std::weak_ptr<Dict> seen = Dict::instance()->weak_from_this();
    // Takes a second owner before the release, so that dropping the singleton's reference is not
    // the end of the object.
    std::shared_ptr<Dict> held = seen.lock();
    Dict::Release();
    EXPECT_FALSE(seen.expired());  // a holder keeps it alive
    held.reset();
    EXPECT_TRUE(seen.expired());
    // The lookup after a release builds a new object. With no other owner this time, it is gone as
    // soon as Release returns.
    std::weak_ptr<Dict> second = Dict::instance()->weak_from_this();
    Dict::Release();
    EXPECT_TRUE(second.expired());
}

}  // namespace
