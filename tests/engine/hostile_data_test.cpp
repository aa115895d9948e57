// Damaged and hostile data files: scenes and object templates with fields of the wrong type or
// nested without end, images whose header claims a huge size, a damaged preference store, and
// local reads refused from their first bytes.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/WebRequest.h"
#include "tests/support/Testing.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds an object reference read from its fields.
class RefHolder : public MonoBehaviour {
    GLYPH_OBJECT(RefHolder, MonoBehaviour)
public:
    Handle<GameObject> target;
    void Deserialize(const nlohmann::json& f, SerializationContext& ctx) override {
        if (f.contains("target")) target = ctx.ResolveObject(f["target"]);
    }
};
[[maybe_unused]] const bool kRefHolderRegistered = ComponentRegistry::Register<RefHolder>();

std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class HostileScene : public ::testing::Test {
protected:
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
    void WriteScene(const std::string& name, const std::string& text) {
        WriteText(fs::path(env.packaged()) / "Scenes" / (name + ".json"), text);
    }
};

}  // namespace

TEST_F(HostileScene, AWrongFieldTypeFailsTheLoadNamingFileAndFieldAndKeepsTheLoadedScenes) {
    WriteScene("Good", R"({"name": "Good", "objects": [{"name": "Keep"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    struct Case {
        const char* scene;
        const char* field;
    };
    const Case cases[] = {
        {R"({"name": 5, "objects": []})", "'name'"},
        {R"({"buildIndex": "first"})", "'buildIndex'"},
        {R"({"objects": "UIRoot"})", "'objects'"},
        {R"({"objects": [{"name": 7}]})", "'name'"},
        {R"({"objects": [{"name": "A", "tag": 1}]})", "'tag'"},
        {R"({"objects": [{"name": "A", "layer": "UI"}]})", "'layer'"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "'active'"},
        {R"({"objects": [{"name": "A", "components": {"type": "RefHolder"}}]})", "'components'"},
        {R"({"objects": [{"name": "A", "components": [{"type": 3}]}]})", "'type'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "RefHolder", "fields": [1]}]}]})", "'fields'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "children": {"name": "C"}}]}]})", "'children'"},
        {R"({"objects": [{"name": "A", "children": [3]}]})", "a child of object 'A'"},
    };
    for (const auto& c : cases) {
        WriteScene("Bad", c.scene);
        log.clear();
        EXPECT_FALSE(SceneManager::LoadScene("Bad", LoadSceneMode::Single)) << c.scene;
        const auto errors = log.messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u) << c.scene;
        EXPECT_NE(errors[0].find("Scenes/Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        EXPECT_NE(GameObject::Find("Keep"), nullptr) << c.scene << ": the loaded scene stays";
        EXPECT_EQ(SceneManager::sceneCount(), 1) << c.scene;
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good") << c.scene;
    }
}

TEST_F(HostileScene, DeepNestingIsRefusedAndErrorLinesNeverHoldTheWholeValue) {
    WriteScene("Good", R"({"objects": [{"name": "Keep"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    const std::string deepChildren =
        R"({"objects": [)" + Nested(30000, R"({"name": "n", "children": [)", R"({"name": "leaf"})", "]}") + "]}";
    const std::string deepReference = R"({"objects": [{"name": "A", "components": [{"type": "RefHolder", "fields": {"target": )" +
                                      Nested(30000, "[", "1", "]") + "}}]}]}";
    for (const std::string* text : {&deepChildren, &deepReference}) {
        WriteScene("Deep", *text);
        log.clear();
        EXPECT_FALSE(SceneManager::LoadScene("Deep"));
        EXPECT_EQ(log.count(LogType::Error, "nested deeper than 128 levels"), 1);
        EXPECT_NE(GameObject::Find("Keep"), nullptr);
    }
    // A wide (not deep) bad reference: the warning says what it is, not the whole value.
    std::string wide = "[0";
    for (int i = 1; i < 5000; ++i) wide += "," + std::to_string(i);
    wide += "]";
    WriteScene("Wide", R"({"objects": [{"name": "A", "components": [{"type": "RefHolder", "fields": {"target": )" + wide + "}}]}]}");
    log.clear();
    ASSERT_TRUE(SceneManager::LoadScene("Wide"));
    const auto warnings = log.messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("bad object reference"), std::string::npos);
    EXPECT_NE(warnings[0].find("Scenes/Wide.json"), std::string::npos) << warnings[0];
    EXPECT_LT(warnings[0].size(), 300u) << warnings[0];
}

TEST_F(HostileScene, ComponentFieldsOfTheWrongTypeOrRangeAreNamed) {
    // Transform fields are read by the engine's own readers; a bad one is a warning naming it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"position": "up"})", "field 'position' is text"},
        {R"({"scale": [1, "x", 1]})", "field 'scale' is text"},
        {R"({"position": [1e300, 0, 0]})", "field 'position' is out of range"},
        {R"({"rotation": [0, 0]})", "field 'rotation' is a list"},
    };
    for (const auto& [transform, warning] : cases) {
        WriteScene("Fields", std::string(R"({"objects": [{"name": "A", "transform": )") + transform + "}]}");
        log.clear();
        ASSERT_TRUE(SceneManager::LoadScene("Fields")) << transform;
        EXPECT_EQ(log.count(LogType::Warning, warning), 1) << transform;
        EXPECT_EQ(log.count(LogType::Warning, "Scenes/Fields.json"), 1) << transform;
    }
}

TEST_F(HostileScene, ATemplateOfTheWrongShapeIsAClearErrorNamingBundleAndAsset) {
    std::string error;
    EXPECT_EQ(ObjectTemplate::Parse(R"({"name": 5})", &error), nullptr);
    EXPECT_NE(error.find("field 'name'"), std::string::npos) << error;
    EXPECT_EQ(ObjectTemplate::Parse(Nested(200, R"({"children": [)", "{}", "]}"), &error), nullptr);
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

    AssetBundleWriter w;
    const std::string bad = R"({"name": 5})";
    ASSERT_TRUE(w.Add("Assets/AssetsPackage/UI/Card.prefab", AssetType::ObjectTemplate, {bad.begin(), bad.end()}));
    const auto bytes = w.Write();
    const fs::path file = fs::path(env.writable()) / "ui_prefabs.assetbundle";
    WriteText(file, std::string(bytes.begin(), bytes.end()));
    auto bundle = AssetBundle::LoadFromFile(file.string(), &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->LoadAsset("Assets/AssetsPackage/UI/Card.prefab"), nullptr);
    const auto errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Card.prefab"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ui_prefabs.assetbundle"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("field 'name'"), std::string::npos) << errors[0];
}

TEST(HostileImage, AHugeSizeInTheHeaderIsRefusedBeforeAnyPixelMemory) {
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
    // Signature, IHDR of 32767x32767 RGBA, a tiny IDAT, IEND: 68 bytes with valid checksums.
    auto chunk = [](std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(png, "IHDR", {0, 0, 0x7F, 0xFF, 0, 0, 0x7F, 0xFF, 8, 6, 0, 0, 0});
    chunk(png, "IDAT", {0x78, 0x9C, 0x63, 0, 0, 0, 0, 0, 0, 0, 0});
    chunk(png, "IEND", {});
    ASSERT_EQ(png.size(), 68u);
    Texture2D tex(2, 2);
    EXPECT_FALSE(tex.LoadImage(png));
    EXPECT_EQ(log.count(LogType::Error, "refused a 32767x32767 image"), 1);
    EXPECT_EQ(tex.width(), 2);
    // Within the limits an image still loads.
    Texture2D small(3, 5);
    Texture2D back(1, 1);
    EXPECT_TRUE(back.LoadImage(small.EncodeToPNG()));
    EXPECT_EQ(back.height(), 5);
}

TEST(HostilePrefs, ADamagedFileIsKeptAsideAndNotReplacedUnlessSomethingChanged) {
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
    EngineConfig cfg;
    cfg.persistentDataPath = dir.str();
    const fs::path file = dir.path() / "playerprefs.json";
    const std::string damaged = R"({"coins": {"t": "i", "v": 1200}, "name": )";  // cut short
    WriteText(file, damaged);
    Engine::Reset(cfg);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    EXPECT_EQ(log.count(LogType::Error, "playerprefs.json.bad"), 1);
    EXPECT_EQ(ReadText(dir.path() / "playerprefs.json.bad"), damaged);
    PlayerPrefs::Save();
    Engine::Get().RunFrames(2);
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing written";
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::Save();
    Engine::Reset(cfg);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(ReadText(dir.path() / "playerprefs.json.bad"), damaged) << "the damaged copy stays";
    Engine::Reset();
}

TEST(HostilePrefs, UnreadableEntriesAreKeptNeverThrownOrWrapped) {
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
    EngineConfig cfg;
    cfg.persistentDataPath = dir.str();
    const fs::path file = dir.path() / "playerprefs.json";
    const std::string text = R"({"ok": {"t": "i", "v": 3}, "coins": {"t": "i", "v": 99999999999},
        "big": {"t": "f", "v": 1e300}, "kind": {"t": 5, "v": "x"}, "level": {"t": "i", "v": "7"},
        "name": {"t": "s", "v": "Ann"}})";
    WriteText(file, text);
    Engine::Reset(cfg);
    EXPECT_NO_THROW(PlayerPrefs::GetString("kind"));
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1) << "refused, not wrapped";
    EXPECT_EQ(PlayerPrefs::GetFloat("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    const auto errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    for (const char* key : {"'coins'", "'big'", "'kind'", "'level'"}) EXPECT_NE(errors[0].find(key), std::string::npos) << key;
    EXPECT_EQ(ReadText(dir.path() / "playerprefs.json.bad"), text);
    PlayerPrefs::Save();
    EXPECT_EQ(ReadText(file), text) << "nothing changed, nothing written";

    PlayerPrefs::SetInt("ok", 4);
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.count(LogType::Error, "not a finite number"), 1);
    PlayerPrefs::Save();
    const auto saved = nlohmann::json::parse(ReadText(file));
    EXPECT_EQ(saved["ok"]["v"], 4);
    EXPECT_EQ(saved["coins"]["v"].get<int64_t>(), 99999999999) << "an unreadable entry is written back as it was";
    EXPECT_EQ(saved["kind"]["t"], 5);
    EXPECT_FALSE(saved.contains("inf"));
    Engine::Reset();
}

TEST(HostileLocalRead, AHeadCheckRefusesAFileBeforeItIsRead) {
    engine::testing::ScopedEngine env;
    const fs::path file = fs::path(env.writable()) / "big.bin";
    WriteText(file, std::string(1 << 20, 'x'));
    auto req = WebRequest::Get(file.string());
    size_t seen = 0;
    uint64_t length = 0;
    req->set_headCheck(20, [&](const uint8_t*, size_t n, uint64_t total) {
        seen = n;
        length = total;
        return std::string("not what was asked for");
    });
    req->Send();
    for (int i = 0; i < 10 && !req->isDone(); ++i) env.Frames(1);
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->error(), "not what was asked for");
    EXPECT_EQ(seen, 20u);
    EXPECT_EQ(length, 1u << 20);
    EXPECT_EQ(req->downloadedBytes(), 0u);
}

// Small files are read whole and checked then, larger ones checked from their head first: either
// way the check sees the same head and length, and a refused file leaves no bytes behind.
TEST(HostileLocalRead, AHeadCheckSeesTheSameHeadWhateverTheFileSize) {
    engine::testing::ScopedEngine env;
    for (size_t size : {size_t{7}, size_t{64 * 1024}, size_t{64 * 1024 + 1}}) {
        for (bool refuse : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (refuse ? " refused" : " accepted"));
            std::string body(size, 'x');
            body[0] = 'H';
            const fs::path file = fs::path(env.writable()) / "sized.bin";
            WriteText(file, body);
            auto req = WebRequest::Get(file.string());
            std::string head;
            uint64_t length = 0;
            req->set_headCheck(20, [&](const uint8_t* h, size_t n, uint64_t total) {
                head.assign(reinterpret_cast<const char*>(h), n);
                length = total;
                return refuse ? std::string("refused") : std::string();
            });
            req->Send();
            for (int i = 0; i < 10 && !req->isDone(); ++i) env.Frames(1);
            ASSERT_TRUE(req->isDone());
            EXPECT_EQ(head, body.substr(0, 20));
            EXPECT_EQ(length, size);
            if (refuse) {
                EXPECT_EQ(req->error(), "refused");
                EXPECT_EQ(req->result(), WebRequest::Result::DataProcessingError);
                EXPECT_EQ(req->downloadedBytes(), 0u);
            } else {
                EXPECT_EQ(req->error(), "");
                EXPECT_EQ(req->text(), body);
            }
        }
    }
}
