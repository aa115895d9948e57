// The grid board: layers as built, the occupation codes and the frame passes, checked from what
// the layer meshes were given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Rendering.h"
#include "tests/support/Testing.h"
#include "game/CombineTexture.h"

using engine::Color;
using engine::Mesh;
using engine::MeshChannel;
using engine::Vector3;
using game::CombineTexture;

namespace {

const Color kClear{0, 0, 0, 0};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct BoardTest : ::testing::Test {
    engine::testing::ScopedEngine eng;
    CombineTexture* board = nullptr;
    std::shared_ptr<engine::Material> blue = std::make_shared<engine::Material>("Board/Blue");
    std::shared_ptr<engine::Material> bloom = std::make_shared<engine::Material>("Board/Bloom");

    void SetUp() override {
        CombineTexture::SetMapInfo(21, 31, 0, 2, 20, 29, {-0.51f, 0, -1.074f}, {1.74368f, 1, 1.703805f});
        Build();
    }
    void Build() {
        auto* go = engine::GameObject::Create("board");
        board = go->AddComponent<CombineTexture>();
        board->blueMaterial = blue;
        board->blueBloomMaterial = bloom;
        board->rng.seed(7);
        eng.Frames(1);
    }
    Mesh& glow() { return *board->m_hasOccupyBloomPlane.mesh; }
    Mesh& occ() { return *board->m_hasOccupyPlane.mesh; }
    Mesh& anim() { return *board->m_OccupyAnimPlane.mesh; }
    Mesh& preview() { return *board->m_PreviewPlane.mesh; }
    Mesh& drag() { return *board->m_DragPlane.mesh; }
    std::vector<Mesh*> layers() { return {&glow(), &occ(), &anim(), &preview(), &drag()}; }
    int Base(int x, int z) const { return 4 * (z * board->boardWidth() + x); }
    // The colour the mesh was given for a cell's quad (all four vertices must agree).
    Color QuadColor(Mesh& m, int x, int z) {
        const int i = Base(x, z);
        for (int k = 1; k < 4; ++k) EXPECT_EQ(m.colors()[i + k], m.colors()[i]) << x << "," << z;
        return m.colors()[i];
    }
    // Half size of a cell's quad as given to the mesh.
    float QuadHalf(Mesh& m, int x, int z) { return m.vertices()[Base(x, z) + 1].x - static_cast<float>(x); }
    int Uploads(MeshChannel c) {
        int n = 0;
        for (Mesh* m : layers()) n += m->UploadCount(c);
        return n;
    }
    void ResetUploads() {
        for (Mesh* m : layers()) m->ClearUploads();
    }
    int VisibleQuads(Mesh& m) {
        int n = 0;
        for (std::size_t i = 0; i < m.colors().size(); i += 4) n += !(m.colors()[i] == kClear);
        return n;
    }
    void ExpectColor(const Color& a, const Color& b, float eps = 1e-5f) {
        EXPECT_NEAR(a.r, b.r, eps);
        EXPECT_NEAR(a.g, b.g, eps);
        EXPECT_NEAR(a.b, b.b, eps);
        EXPECT_NEAR(a.a, b.a, eps);
    }
    // Runs frames until the next one is a glint selection frame.
    void ToBeforeSelectionFrame() {
        while ((engine::Time::frameCount() + 1) % 5 != 0) eng.Frames(1);
    }
};

}  // namespace

TEST_F(BoardTest, BuildsFiveInvisibleLayers) {
    EXPECT_EQ(CombineTexture::Instance(), board);
    EXPECT_EQ(board->transform()->position(), Vector3(-0.5f, 0, -0.5f));
    struct Layer { const char* name; float half; std::shared_ptr<engine::Material> mat; int order; };
    const Layer expected[] = {{"hasOccupyBloom", 1.19f, bloom, -110}, {"hasOccupy", 0.5f, blue, -109},
                              {"occupyAnim", 0.5f, blue, -108},       {"preview", 0.5f, blue, -107},
                              {"dragplane", 0.5f, blue, -106}};
    for (const Layer& l : expected) {
        auto* go = engine::GameObject::Find(l.name);
        ASSERT_TRUE(go) << l.name;
        EXPECT_EQ(go->transform()->parent(), nullptr);
        EXPECT_EQ(go->transform()->localScale(), Vector3(1.74368f, 1, 1.703805f));
        EXPECT_EQ(go->transform()->localPosition(), Vector3(-0.51f, 0, -1.074f));
        auto* r = go->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->sharedMaterial(), l.mat) << l.name;
        EXPECT_EQ(r->sortingOrder(), l.order);
        auto mesh = r->mesh();
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->vertexCount(), 4 * 21 * 31);
        ASSERT_EQ(mesh->triangles().size(), 6u * 21 * 31);
        // Quad (x 3, z 2): vertices, uv and triangles.
        const int i = 4 * (2 * 21 + 3);
        const float h = l.half;
        EXPECT_EQ(mesh->vertices()[i + 0], Vector3(3 - h, 0, 2 + h));
        EXPECT_EQ(mesh->vertices()[i + 1], Vector3(3 + h, 0, 2 + h));
        EXPECT_EQ(mesh->vertices()[i + 2], Vector3(3 - h, 0, 2 - h));
        EXPECT_EQ(mesh->vertices()[i + 3], Vector3(3 + h, 0, 2 - h));
        EXPECT_EQ(mesh->uv()[i + 0], engine::Vector2(0, 1));
        EXPECT_EQ(mesh->uv()[i + 3], engine::Vector2(1, 0));
        const int t = 6 * (2 * 21 + 3);
        EXPECT_EQ(std::vector<int>(mesh->triangles().begin() + t, mesh->triangles().begin() + t + 6),
                  (std::vector<int>{i, i + 1, i + 2, i + 2, i + 1, i + 3}));
        EXPECT_EQ(VisibleQuads(*mesh), 0);
        // Built once: one upload of each array, none on the idle frames since.
        for (MeshChannel c : {MeshChannel::Vertices, MeshChannel::UV, MeshChannel::Triangles, MeshChannel::Colors})
            EXPECT_EQ(mesh->UploadCount(c), 1) << l.name;
    }
    eng.Frames(5);
    EXPECT_EQ(Uploads(MeshChannel::Colors), 5);
    EXPECT_EQ(Uploads(MeshChannel::Vertices), 5);
}

TEST_F(BoardTest, OccupationCodes) {
    board->DrawCell(3, 4, /*camp*/ 1, /*mycamp*/ 1, kRed);  // own camp: code 1, blue glow
    board->DrawCell(5, 4, 2, 1, kGreen);                    // other camp: code 2, red glow
    ResetUploads();
    eng.Frames(1);
    EXPECT_EQ(QuadColor(occ(), 3, 4), kRed);
    ExpectColor(QuadColor(glow(), 3, 4), {0.458f, 0, 0, 0.92f});
    ExpectColor(QuadColor(glow(), 5, 4), {0, 0.882f, 0, 0.713f});
    EXPECT_EQ(board->CellCode(3, 4), 1);
    EXPECT_EQ(board->CellCode(5, 4), 2);
    // Only colours changed, and only on the two occupation layers.
    EXPECT_EQ(Uploads(MeshChannel::Colors), 2);
    EXPECT_EQ(occ().UploadCount(MeshChannel::Colors), 1);
    EXPECT_EQ(Uploads(MeshChannel::Vertices), 0);

    // The same code again changes nothing, even with another colour.
    board->DrawCell(3, 4, 1, 1, kGreen);
    ResetUploads();
    eng.Frames(1);
    EXPECT_EQ(QuadColor(occ(), 3, 4), kRed);
    EXPECT_EQ(Uploads(MeshChannel::Colors), 0);

    // Release codes on a cell that holds nothing change nothing, not even the stored code.
    board->DrawCellColor(8, 8, 1, 9);
    for (int code : {3, 4, 5, 6}) {
        board->DrawCellColor(7, 7, 1, code);
        board->DrawCellColor(8, 8, 1, code);
    }
    EXPECT_EQ(board->CellCode(7, 7), 0);
    EXPECT_EQ(board->CellCode(8, 8), 9);  // 7 and more are only stored
    eng.Frames(1);
    EXPECT_EQ(VisibleQuads(occ()), 2);

    // Immediate release: both layers clear at once, the cell forgotten.
    board->DrawCellColor(3, 4, 1, 5);
    eng.Frames(1);
    EXPECT_EQ(QuadColor(occ(), 3, 4), kClear);
    EXPECT_EQ(QuadColor(glow(), 3, 4), kClear);
    EXPECT_EQ(board->m_OccupyCells.count(CombineTexture::GetKey(3, 4)), 0u);
    EXPECT_EQ(board->m_OccupyKeys, (std::vector<int>{CombineTexture::GetKey(5, 4)}));
    EXPECT_EQ(board->CellCode(3, 4), 0);

    // Cells outside the drawable range are ignored (rows 0, 1 and 30 with the defaults).
    for (auto [x, z] : {std::pair{0, 1}, {0, 30}, {21, 5}, {-1, 5}, {4, -3}}) board->DrawCell(x, z, 1, 1, kRed);
    EXPECT_EQ(board->m_OccupyCells.size(), 1u);
}

TEST_F(BoardTest, SquareBrush) {
    struct Case { Vector3 pos; float scale; std::size_t cells; };
    for (const Case& c : {Case{{10.7f, 0, 10.2f}, 0.9f, 1},   // radius 0 after truncation: one cell
                          Case{{10, 0, 10}, 2, 25},
                          Case{{10, 0, 1}, 2, 10},             // rows -1 .. 3: only 2 and 3 take drawing
                          Case{{0, 0, 29.5f}, 1, 4},           // corner: columns 0-1, rows 28-29
                          Case{{10, 0, 10}, -1, 0},
                          Case{{10, 0, 10}, 1e12f, 21 * 28},   // everything drawable, in bounded time
                          Case{{std::numeric_limits<float>::quiet_NaN(), 0, 3}, 2, 0}}) {
        board->Clear();
        board->Draw(c.pos, c.scale, 1, 0);
        EXPECT_EQ(board->m_OccupyCells.size(), c.cells) << c.pos.x << "," << c.pos.z << " r " << c.scale;
    }
    board->Clear();
    board->Draw({4, 0, 4}, 0, 1, 0);
    board->Draw({6, 0, 4}, 0, 2, 0);
    eng.Frames(1);
    EXPECT_EQ(QuadColor(occ(), 4, 4), Color(0.2578125f, 0.58984375f, 1, 1));
    EXPECT_EQ(QuadColor(occ(), 6, 4), Color(0.99609375f, 0.58984375f, 1, 1));
}

TEST_F(BoardTest, FadeOut) {
    board->DrawCell(3, 4, 1, 1, kRed);
    board->DrawCellColor(3, 4, 1, 3);
    const int key = CombineTexture::GetKey(3, 4);
    ASSERT_EQ(board->m_bWillMoveList.size(), 1u);
    EXPECT_GE(board->m_bWillMoveList[0].time, 1.0f);
    EXPECT_LE(board->m_bWillMoveList[0].time, 3.0f);
    EXPECT_TRUE(board->m_OccupyKeys.empty());
    EXPECT_TRUE(board->m_OccupyCells.at(key).willRemove);
    EXPECT_EQ(board->CellCode(3, 4), 0);
    // Releasing again while it fades starts no second fade.
    board->DrawCellColor(3, 4, 1, 4);
    EXPECT_EQ(board->m_bWillMoveList.size(), 1u);

    // Speed 2 from opacity 1 in frames of 1/8 s: half a second, four frames.
    board->m_bWillMoveList[0].time = 2;
    for (float alpha : {0.75f, 0.5f, 0.25f}) {
        eng.Frames(1, 0.125f);
        ExpectColor(QuadColor(occ(), 3, 4), {1, 0, 0, alpha});
        ExpectColor(QuadColor(glow(), 3, 4), {0.458f, 0, 0, 0.92f});  // the glow waits for the end
        EXPECT_FLOAT_EQ(board->m_OccupyCells.at(key).orgColor.a, alpha);
    }
    eng.Frames(1, 0.125f);
    EXPECT_EQ(QuadColor(occ(), 3, 4), kClear);
    EXPECT_EQ(QuadColor(glow(), 3, 4), kClear);
    EXPECT_TRUE(board->m_bWillMoveList.empty());
    EXPECT_TRUE(board->m_OccupyCells.empty());
}

TEST_F(BoardTest, ReoccupyingAFadingCellStopsTheFade) {
    board->DrawCell(3, 4, 1, 1, kRed);
    board->DrawCellColor(3, 4, 1, 3);
    eng.Frames(1, 0.1f);
    board->DrawCell(3, 4, 1, 1, kGreen);
    EXPECT_TRUE(board->m_bWillMoveList.empty());
    EXPECT_EQ(board->m_OccupyKeys, (std::vector<int>{CombineTexture::GetKey(3, 4)}));
    eng.Frames(20, 0.1f);
    EXPECT_EQ(QuadColor(occ(), 3, 4).a, 1.0f);
    // A fade stopped by an immediate release drops out on the next frame.
    board->DrawCellColor(3, 4, 1, 3);
    board->DrawCellColor(3, 4, 1, 5);
    eng.Frames(1);
    EXPECT_TRUE(board->m_bWillMoveList.empty());
}

TEST_F(BoardTest, GlintSelectionRate) {
    // 250 occupied cells: ceil(250 / 100) = 3 picks on a selection frame, none in between.
    int n = 0;
    for (int z = 2; z <= 29 && n < 250; ++z)
        for (int x = 0; x <= 20 && n < 250; ++x, ++n) board->DrawCell(x, z, 1, 1, kRed);
    ASSERT_EQ(board->m_OccupyKeys.size(), 250u);
    ToBeforeSelectionFrame();
    EXPECT_TRUE(board->m_bLightingList.empty());
    eng.Frames(1);
    EXPECT_EQ(board->m_bLightingList.size(), 3u);
    eng.Frames(4);
    EXPECT_EQ(board->m_bLightingList.size(), 3u);
    eng.Frames(1);
    EXPECT_EQ(board->m_bLightingList.size(), 6u);
    // The limit of 20 is tested once, before the picks.
    while (board->m_bLightingList.size() < 20) eng.Frames(5);
    EXPECT_LE(board->m_bLightingList.size(), 22u);
    const std::size_t reached = board->m_bLightingList.size();
    eng.Frames(5);
    EXPECT_EQ(board->m_bLightingList.size(), reached);
}

TEST_F(BoardTest, NoGlintWithoutOccupiedCells) {
    eng.Frames(10);
    EXPECT_TRUE(board->m_bLightingList.empty());
    // Released cells that still fade are not picked.
    board->DrawCell(3, 4, 1, 1, kRed);
    board->DrawCellColor(3, 4, 1, 3);
    board->m_bWillMoveList[0].time = 0.001f;
    eng.Frames(10);
    EXPECT_TRUE(board->m_bLightingList.empty());
}

TEST_F(BoardTest, GlintRisesAndFalls) {
    const Color base{0.2f, 0.3f, 0.4f, 0.5f};
    board->DrawCell(3, 4, 1, 1, base);
    ToBeforeSelectionFrame();
    eng.Frames(1, 0.1f);
    ASSERT_EQ(board->m_bLightingList.size(), 1u);
    // The selection frame already moved it one step of 0.1 in length toward (0.3, 0.3, 0.3).
    const float step = 0.1f / std::sqrt(3.0f);
    ExpectColor(QuadColor(occ(), 3, 4), {0.2f + step, 0.3f + step, 0.4f + step, 0.5f});
    EXPECT_EQ(board->m_OccupyCells.at(CombineTexture::GetKey(3, 4)).State, 1);
    // 0.52 in length up (6 steps) and 6 down; then the glint is over and the colour is the cell's.
    float peak = 0;
    int frames = 1;
    while (!board->m_bLightingList.empty() && frames < 100) {
        eng.Frames(1, 0.1f);
        ++frames;
        peak = std::max(peak, QuadColor(occ(), 3, 4).r - 0.2f);
    }
    EXPECT_EQ(frames, 12);
    EXPECT_NEAR(peak, 0.3f, 1e-6f);
    ExpectColor(QuadColor(occ(), 3, 4), base);
}

TEST_F(BoardTest, DragHighlightShrinksAway) {
    board->DrawDragColor(3, 4, 1, kRed);
    board->DrawDragRangeColor(6, 7, 4, 4, 1, kGreen);  // scale 1.1
    EXPECT_EQ(board->m_DragCells.size(), 3u);
    ResetUploads();
    // Scale 1 shrinks by 0.15 a frame: 7 frames to 0, gone in the 8th; 1.1 takes 8 and 9.
    for (int frame = 1; frame <= 9; ++frame) {
        eng.Frames(1);
        EXPECT_NEAR(QuadHalf(drag(), 3, 4), 0.5f * std::max(0.0f, 1.0f - 0.15f * frame), 1e-5f) << frame;
        EXPECT_NEAR(QuadHalf(drag(), 6, 4), 0.5f * std::max(0.0f, 1.1f - 0.15f * frame), 1e-5f) << frame;
        EXPECT_EQ(board->m_DragCells.count(CombineTexture::GetKey(3, 4)), frame < 8 ? 1u : 0u) << frame;
        EXPECT_EQ(board->m_DragCells.count(CombineTexture::GetKey(6, 4)), frame < 9 ? 1u : 0u) << frame;
    }
    EXPECT_EQ(QuadColor(drag(), 3, 4), kRed);
    EXPECT_EQ(QuadColor(drag(), 7, 4), kGreen);
    EXPECT_EQ(drag().UploadCount(MeshChannel::Vertices), 9);
    EXPECT_EQ(drag().UploadCount(MeshChannel::Colors), 1);
    eng.Frames(3);
    EXPECT_EQ(drag().UploadCount(MeshChannel::Vertices), 9);

    // Drawing again keeps the stored colour of an entry, and paints the quad with the new one.
    board->DrawDragColor(3, 4, 1, kRed);
    board->DrawDragColor(3, 4, 1, kGreen);
    EXPECT_EQ(board->m_DragCells.at(CombineTexture::GetKey(3, 4)).orgColor, kRed);
    eng.Frames(1);
    EXPECT_EQ(QuadColor(drag(), 3, 4), kGreen);
    board->DeleteDragColor(12, 12);  // no entry: nothing
    EXPECT_EQ(board->m_DragCells.size(), 1u);
}

TEST_F(BoardTest, PreviewAndOccupationAnimation) {
    board->DrawPreviewRangeColor(2, 4, 5, 6, kRed);
    board->DrawPreviewColor(3, 5, kGreen);
    board->DrawOccupyColor(9, 9, 1, {}, kGreen, 3);
    eng.Frames(1);
    EXPECT_EQ(VisibleQuads(preview()), 6);
    EXPECT_EQ(QuadColor(preview(), 3, 5), kGreen);
    EXPECT_EQ(board->m_PreviewCells.at(CombineTexture::GetKey(3, 5)).orgColor, kGreen);
    EXPECT_EQ(QuadColor(anim(), 9, 9), kGreen);

    board->DeletePreviewRangeColor(2, 3, 5, 6);
    board->DeletePreviewColor(10, 10);
    eng.Frames(1);
    EXPECT_EQ(VisibleQuads(preview()), 2);
    EXPECT_EQ(board->m_PreviewCells.size(), 2u);

    ResetUploads();
    board->DeleteOccupyColor(8, 8, 1);  // no entry: nothing at all
    eng.Frames(1);
    EXPECT_EQ(Uploads(MeshChannel::Colors), 0);
    board->DeleteOccupyColor(9, 9, 1);
    eng.Frames(1);
    EXPECT_EQ(VisibleQuads(anim()), 0);
    EXPECT_TRUE(board->m_OccupyAnimCells.empty());
}

TEST_F(BoardTest, ClearEmptiesEveryLayer) {
    board->Draw({10, 0, 10}, 2, 1, 0);
    board->DrawCellColor(10, 10, 1, 3);  // one fading
    board->DrawOccupyColor(1, 3, 1, {}, kRed, 1);
    board->DrawPreviewColor(2, 3, kRed);
    board->DrawDragColor(4, 3, 1, kRed);
    board->DrawCellColor(0, 20, 1, 8);
    eng.Frames(1);
    board->Clear();
    eng.Frames(1);
    for (Mesh* m : layers()) EXPECT_EQ(VisibleQuads(*m), 0) << m->name();
    EXPECT_EQ(board->CellCode(0, 20), 0);
    EXPECT_TRUE(board->m_OccupyKeys.empty());
    EXPECT_TRUE(board->m_bWillMoveList.empty());  // dropped by the frame since
    ResetUploads();
    board->Clear();
    eng.Frames(1);
    EXPECT_EQ(Uploads(MeshChannel::Colors), 0);
    EXPECT_EQ(Uploads(MeshChannel::Vertices), 0);
}

TEST_F(BoardTest, MapInfoIsCheckedAndTakenWhenTheBoardStarts) {
    struct Case { int w, h, sx, sz, ex, ez; };
    for (const Case& c : {Case{0, 5, 0, 0, 0, 0}, Case{5, 0, 0, 0, 0, 0}, Case{5, 5, 0, 0, 5, 4}, Case{5, 5, 0, 0, 4, 5},
                          Case{5, 5, -1, 0, 4, 4}, Case{5, 5, 0, -1, 4, 4}, Case{5, 5, 3, 0, 2, 4}, Case{5, 5, 0, 3, 4, 2},
                          Case{5, 1001, 0, 0, 4, 1000}, Case{2000000, 5, 0, 0, 4, 4}}) {
        EXPECT_THROW(CombineTexture::SetMapInfo(c.w, c.h, c.sx, c.sz, c.ex, c.ez, {}, Vector3::one()), std::invalid_argument)
            << c.w << "x" << c.h << " " << c.sx << "," << c.sz << "-" << c.ex << "," << c.ez;
    }
    EXPECT_EQ(CombineTexture::wid, 21);
    EXPECT_EQ(CombineTexture::bendz, 29);

    // The live board keeps its geometry; a changed one applies to the next board.
    CombineTexture::SetMapInfo(40, 40, 0, 0, 39, 39, {}, Vector3::one());
    board->DrawCell(30, 30, 1, 1, kRed);
    board->DrawCell(20, 29, 1, 1, kRed);
    EXPECT_EQ(board->m_OccupyCells.size(), 1u);
    eng.Frames(1);

    engine::Object::Destroy(board->gameObject());
    eng.Frames(1);
    CombineTexture::SetMapInfo(4, 3, 1, 0, 2, 2, {1, 2, 3}, {2, 2, 2});
    Build();
    EXPECT_EQ(occ().vertexCount(), 4 * 4 * 3);
    board->DrawCell(2, 2, 1, 1, kRed);
    board->DrawCell(0, 2, 1, 1, kRed);
    board->DrawCell(3, 2, 1, 1, kRed);
    eng.Frames(1);
    EXPECT_EQ(VisibleQuads(occ()), 1);
    EXPECT_EQ(board->m_OccupyKeys, (std::vector<int>{CombineTexture::GetKey(2, 2)}));
    EXPECT_EQ(QuadColor(occ(), 2, 2).a, 1.0f);  // it may be glinting
}

TEST(Board, RefusesCellOperationsBeforeItStarts) {
    engine::testing::ScopedEngine eng;
    CombineTexture::SetMapInfo(21, 31, 0, 2, 20, 29, {-0.51f, 0, -1.074f}, {1.74368f, 1, 1.703805f});
    auto* board = engine::GameObject::Create("board")->AddComponent<CombineTexture>();
    EXPECT_EQ(board->transform()->position(), Vector3(0, 0, 2));
    EXPECT_THROW(board->DrawCell(3, 4, 1, 1, kRed), std::logic_error);
    EXPECT_THROW(board->Clear(), std::logic_error);
    eng.Frames(1);
    EXPECT_NO_THROW(board->DrawCell(3, 4, 1, 1, kRed));
}

TEST(Board, GeometrySetByHandIsCheckedWhenItStarts) {
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture logs;
    CombineTexture::SetMapInfo(21, 31, 0, 2, 20, 29, {-0.51f, 0, -1.074f}, {1.74368f, 1, 1.703805f});
    CombineTexture::bendx = 40;  // past the 21 columns
    auto* board = engine::GameObject::Create("board")->AddComponent<CombineTexture>();
    eng.Frames(2);
    CombineTexture::bendx = 20;
    EXPECT_EQ(logs.count(engine::LogType::Exception, "drawable range"), 1);
    EXPECT_FALSE(board->started());
    EXPECT_EQ(engine::GameObject::Find("hasOccupy"), nullptr);
    EXPECT_THROW(board->DrawCell(30, 4, 1, 1, kRed), std::logic_error);
}
