// Layout groups and the content size fitter.
#include <gtest/gtest.h>

#include <array>

#include "engine/Serialization.h"
#include "tests/support/Testing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine env;
    // The top-left corner of a child relative to its parent's top-left corner (y down).
    static Vector2 TopLeft(RectTransform* child) {
        auto* p = dynamic_cast<RectTransform*>(child->parent());
        std::array<Vector3, 4> c, pc;
        child->GetWorldCorners(c);
        p->GetWorldCorners(pc);
        return {c[1].x - pc[1].x, pc[1].y - c[1].y};
    }
    GameObject* Build(const char* json) {
        std::string err;
        GameObject* go = InstantiateFromJson(nlohmann::json::parse(json), nullptr, &err);
        EXPECT_NE(go, nullptr) << err;
        return go;
    }
    RectTransform* R(GameObject* root, const char* path) { return dynamic_cast<RectTransform*>(root->transform()->Find(path)); }
};

TEST_F(LayoutTest, VerticalGroupStacksFittedTexts) {
    GameObject* root = Build(R"({"name": "List", "transform": {"sizeDelta": [200, 400]},
        "components": [{"type": "RectTransform"}, {"type": "VerticalLayoutGroup", "fields": {
            "padding": [10, 10, 5, 5], "spacing": 4, "childForceExpandHeight": false, "childControlWidth": true}}],
        "children": [
          {"name": "A", "components": [{"type": "RectTransform"},
             {"type": "Text", "fields": {"text": "abcdefghij klmnopqrst", "fontSize": 20}},
             {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}]},
          {"name": "B", "transform": {"sizeDelta": [50, 30]}, "components": [{"type": "RectTransform"}]}]})");
    LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(root->transform()));
    RectTransform* a = R(root, "A");
    RectTransform* b = R(root, "B");
    // Width controlled and expanded across: 180; the text wraps to two lines of 20.
    EXPECT_EQ(a->rect().width, 180);
    EXPECT_EQ(a->rect().height, 40);
    EXPECT_EQ(TopLeft(a), (Vector2{10, 5}));
    EXPECT_EQ(TopLeft(b), (Vector2{10, 5 + 40 + 4}));
    EXPECT_EQ(b->rect().height, 30);
    auto* group = root->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(group->preferredHeight(), 5 + 40 + 4 + 30 + 5);
}

TEST_F(LayoutTest, HorizontalGroupExpandsSlotsOrAlignsContent) {
    GameObject* root = Build(R"({"name": "Row", "transform": {"sizeDelta": [300, 50]},
        "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 4}}],
        "children": [
          {"name": "A", "transform": {"sizeDelta": [50, 20]}, "components": [{"type": "RectTransform"}]},
          {"name": "B", "transform": {"sizeDelta": [50, 20]}, "components": [{"type": "RectTransform"}]}]})");
    auto* row = dynamic_cast<RectTransform*>(root->transform());
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // Slots of 150 each, children centred in them and across.
    EXPECT_EQ(TopLeft(R(root, "A")), (Vector2{50, 15}));
    EXPECT_EQ(TopLeft(R(root, "B")), (Vector2{200, 15}));
    root->GetComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_EQ(TopLeft(R(root, "A")), (Vector2{100, 15}));
    EXPECT_EQ(TopLeft(R(root, "B")), (Vector2{150, 15}));
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
    GameObject* root = Build(R"({"name": "Grid", "transform": {"sizeDelta": [230, 230]},
        "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup", "fields": {
            "cellSize": [50, 40], "spacing": [10, 5], "constraint": 1, "constraintCount": 3, "startCorner": 1}}],
        "children": [{"name": "0", "components": [{"type": "RectTransform"}]},
                     {"name": "1", "components": [{"type": "RectTransform"}]},
                     {"name": "2", "components": [{"type": "RectTransform"}]},
                     {"name": "3", "components": [{"type": "RectTransform"}]},
                     {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]}]})");
    LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(root->transform()));
    // Three columns of 50 with 10 between, from the upper right: the grid is 170 wide, aligned left.
    EXPECT_EQ(TopLeft(R(root, "0")), (Vector2{120, 0}));
    EXPECT_EQ(TopLeft(R(root, "2")), (Vector2{0, 0}));
    EXPECT_EQ(TopLeft(R(root, "3")), (Vector2{120, 45}));
    EXPECT_EQ(R(root, "3")->rect().width, 50);
    auto* grid = root->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->preferredWidth(), 170);
    EXPECT_EQ(grid->preferredHeight(), 85);
}

}  // namespace
