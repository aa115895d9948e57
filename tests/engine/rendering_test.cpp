// Meshes, materials and renderers: what is kept, what is refused, what is recorded as uploaded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Rendering.h"
#include "engine/Serialization.h"
#include "tests/support/Testing.h"

using namespace engine;

TEST(Material, ReadsRecordAndResolvesTexturesByPath) {
    engine::testing::ScopedEngine eng;
    auto tex = std::make_shared<Object>();
    std::vector<std::string> asked;
    // The resolver notes the paths it is asked for and knows a single one, so one texture resolves
    // and the other does not.
    SetAssetResolver([&](const std::string& path, std::string_view) -> std::shared_ptr<Object> {
        asked.push_back(path);
        return path == "Assets/AssetsPackage/UI/mask.png" ? tex : nullptr;
    });
    std::string err;
    auto m = Material::Parse(R"({"name": "Mask", "shader": "UI/Guide", "renderQueue": 3000,
        "floats": {"_Silder": 0.5}, "colors": {"_Color": [1, 0.5, 0], "_Tint": [0, 0, 1, 0.25]},
        "vectors": {"_Center": [1, 2]}, "keywords": ["_A", "_B", "_A"],
        "textures": {"_MainTex": "Assets/AssetsPackage/UI/mask.png", "_Other": "Assets/AssetsPackage/missing.png"}})",
                             &err);
    // The resolver is global and holds references to locals of this test, so it is removed before
    // the first ASSERT that could return early.
    SetAssetResolver(nullptr);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->name(), "Mask");
    EXPECT_EQ(m->shaderName(), "UI/Guide");
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_FLOAT_EQ(m->GetFloat("_Silder"), 0.5f);
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0, 1));  // alpha defaults to 1
    EXPECT_EQ(m->GetColor("_Tint"), Color(0, 0, 1, 0.25f));
    // Components left out of a vector are 0.
    EXPECT_EQ(m->GetVector("_Center"), Vector4(1, 2, 0, 0));
    // A repeated keyword is kept once, in the place where it first appeared.
    EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"_A", "_B"}));
    EXPECT_EQ(m->mainTexture(), tex);
    EXPECT_EQ(m->GetTexture("_Other"), nullptr);
    // A texture that cannot be found keeps its path, so writing the material back does not lose
    // the reference.
    EXPECT_EQ(m->GetTexturePath("_Other"), "Assets/AssetsPackage/missing.png");
    EXPECT_EQ(asked.size(), 2u);

    // The record written back reads into the same material.
    auto again = Material::FromJson(m->ToJson(), &err);
    ASSERT_TRUE(again) << err;
    EXPECT_EQ(again->ToJson(), m->ToJson());
}

TEST(Material, RefusesMalformedRecords) {
    // These cover a record that is not an object, wrong value types, a colour with fewer than
    // three numbers, a vector with more than four, and text that is not JSON. Each has to give
    // null and a message rather than a partly filled material.
    for (const char* text : {R"([1])", R"({"shader": 3})", R"({"floats": {"_A": "x"}})", R"({"colors": {"_C": [1, 2]}})",
                             R"({"vectors": {"_V": [1, 2, 3, 4, 5]}})", R"({"textures": {"_T": 5}})",
                             R"({"keywords": "A"})", R"({"keywords": [1]})", "{not json"}) {
        std::string err;
        EXPECT_EQ(Material::Parse(text, &err), nullptr) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}

TEST(Material, PropertiesKeywordsAndCopies) {
    Material m("Custom/Mask");
    EXPECT_FALSE(m.HasProperty("_Radius"));
    // Reading an absent property gives zeros and does not fail, so HasProperty is what tells an
    // unset value from a stored 0.
    EXPECT_EQ(m.GetFloat("_Radius"), 0.0f);
    EXPECT_EQ(m.GetColor("_Color"), Color(0, 0, 0, 0));
    m.SetFloat("_Radius", 2);
    m.SetVector("_Center", {1, 2, 3, 4});
    m.EnableKeyword("_ROUND");
    m.EnableKeyword("_SOFT");
    m.DisableKeyword("_ROUND");
    EXPECT_TRUE(m.HasProperty("_Radius"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ROUND"));
    EXPECT_TRUE(m.IsKeywordEnabled("_SOFT"));

    // The copy takes over shader, properties and keywords but has its own tables and its own
    // instance ID. Changes to it must not show in the original.
    Material copy(m);
    copy.SetFloat("_Radius", 5);
    copy.EnableKeyword("_ROUND");
    EXPECT_EQ(m.GetFloat("_Radius"), 2.0f);
    EXPECT_FALSE(m.IsKeywordEnabled("_ROUND"));
    EXPECT_EQ(copy.GetVector("_Center"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(copy.shaderName(), "Custom/Mask");
    EXPECT_NE(copy.GetInstanceID(), m.GetInstanceID());
}

TEST(Mesh, RecordsEachUploadAndRefusesArraysThatDoNotFit) {
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture logs;
    Mesh mesh;
    // Vertices go first because the other arrays are checked against their count.
    mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    mesh.set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.set_triangles({0, 1, 2, 2, 1, 3});
    mesh.set_colors(std::vector<Color>(4, Color::white()));
    EXPECT_EQ(logs.messages(LogType::Error).size(), 0u);

    // Refused: wrong lengths, an index past the vertices or below zero, a count not a multiple of 3.
    mesh.set_colors(std::vector<Color>(3));
    mesh.set_uv(std::vector<Vector2>(5));
    // With four vertices the valid indices are 0 to 3, so 4 is one too many.
    mesh.set_triangles({0, 1, 4});
    mesh.set_triangles({0, 1, -1});
    mesh.set_triangles({0, 1});
    // Five refused calls log one error each, and the arrays accepted earlier stay as they were.
    EXPECT_EQ(logs.messages(LogType::Error).size(), 5u);
    EXPECT_EQ(mesh.colors(), std::vector<Color>(4, Color::white()));
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(mesh.uv().size(), 4u);

    // Moves the frame counter on by one, so the next upload can be told apart from the first four.
    eng.Frames(1);
    mesh.set_colors(std::vector<Color>(4, Color::clear()));
    for (MeshChannel c : {MeshChannel::Vertices, MeshChannel::UV, MeshChannel::Triangles}) EXPECT_EQ(mesh.UploadCount(c), 1);
    EXPECT_EQ(mesh.UploadCount(MeshChannel::Colors), 2);
    // Four accepted arrays and one recolouring make five; the refused calls are not recorded as
    // uploads.
    ASSERT_EQ(mesh.uploads().size(), 5u);
    EXPECT_EQ(mesh.uploads().back().channel, MeshChannel::Colors);
    EXPECT_EQ(mesh.uploads().back().count, 4u);
    EXPECT_EQ(mesh.uploads().back().frame, mesh.uploads().front().frame + 1);

    // Fewer vertices: the arrays that no longer fit are dropped with them.
    mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(mesh.colors().empty());
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(Renderer, SharedMaterialAndOwnCopy) {
    engine::testing::ScopedEngine eng;
    auto* go = GameObject::Create("layer");
    auto* filter = go->AddComponent<MeshFilter>();
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->mesh(), nullptr);
    // The renderer has no mesh until the filter is first asked for one. That call creates it, and
    // the renderer then finds it through the filter on the same object.
    auto mesh = filter->mesh();
    EXPECT_EQ(r->mesh(), mesh);

    auto shared = std::make_shared<Material>("Unlit/Color");
    shared->set_name("blue");
    r->set_sharedMaterial(shared);
    r->set_sortingOrder(-110);
    EXPECT_EQ(r->sharedMaterial(), shared);
    // The first call to material() copies the shared material for this renderer, and later calls
    // return that copy. Changes through it stay off other users of the shared one.
    auto own = r->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(r->material(), own);  // made once
    own->SetFloat("_Alpha", 0.5f);
    EXPECT_FALSE(shared->HasProperty("_Alpha"));
    EXPECT_EQ(r->sortingOrder(), -110);
    go->SetActive(false);
    // Deactivating the object is enough to hide the renderer; the component itself is not
    // disabled.
    EXPECT_FALSE(r->isVisible());
}

TEST(Renderer, ReadsAuthoredFields) {
    engine::testing::ScopedEngine eng;
    auto mat = std::make_shared<Material>("Unlit/Color");
    SetAssetResolver([&](const std::string& path, std::string_view) -> std::shared_ptr<Object> {
        return path == "Assets/AssetsPackage/blue.mat" ? mat : nullptr;
    });
    std::string err;
    GameObject* go = InstantiateFromJson(nlohmann::json::parse(R"({"name": "board", "components": [
        {"type": "MeshFilter"},
        {"type": "MeshRenderer", "fields": {"sortingOrder": -107, "material": {"asset": "Assets/AssetsPackage/blue.mat"}}}]})"),
                                         nullptr, &err);
    SetAssetResolver(nullptr);
    ASSERT_TRUE(go) << err;
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sortingOrder(), -107);
    // The loaded field holds the very object the resolver returned, not a copy, so renderers that
    // name the same asset can share it.
    EXPECT_EQ(r->sharedMaterial(), mat);
}
