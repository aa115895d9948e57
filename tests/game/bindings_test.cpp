// The game support classes seen from Lua.
#include <gtest/gtest.h>

#include "tests/support/LuaTest.h"

#include "engine/AssetBundle.h"
#include "engine/Rendering.h"
#include "tests/support/Testing.h"
#include "game/CombineTexture.h"
#include "game/DictSearch.h"
#include "binding/LuaEnv.h"

namespace {

class GameScripts : public glyph_test::LuaTest {
protected:

    void SetUp() override {
        // The dictionary is a shared instance that outlives a test, so it is released before and
        // after each one to keep words from leaking between tests.
        game::DictSearch::Release();
        // The board tests rely on this width of 21: it is the value expected to survive a refused
        // assignment, and the row length used to find a cell's colors in the mesh.
        game::CombineTexture::SetMapInfo(21, 31, 0, 2, 20, 29, {-0.51f, 0, -1.074f}, {1.74368f, 1, 1.703805f});
    }
    void TearDown() override { game::DictSearch::Release(); }
};

}  // namespace

TEST_F(GameScripts, ReleasedDictionaryLivesWhileAScriptHoldsIt) {
    env->DoString(R"(
        held = CS.DictSearch.instance
        held:InitDic("cat")
    )");
    // A weak pointer observes the instance without owning it, so the checks below depend only on
    // who else holds it.
    std::weak_ptr<game::DictSearch> seen = game::DictSearch::instance()->weak_from_this();
    game::DictSearch::Release();
    // Release has given up the game's own reference, and the global "held" is what keeps the
    // object alive through both collections. The lookup proves that it still works, not merely
    // that it exists.
    env->DoString("collectgarbage() collectgarbage() cat = held:IsInDictionary('CAT')");
    EXPECT_TRUE(env->GetGlobal<bool>("cat"));
    EXPECT_FALSE(seen.expired());
    // Clearing the global is not enough by itself: the reference is dropped when Lua collects the
    // value that held it.
    env->DoString("held = nil collectgarbage() collectgarbage()");
    EXPECT_TRUE(seen.expired());
}

TEST_F(GameScripts, Dictionary) {
    // Children is indexed by letter from 1, so 't' is 116 - 96 = 20 and 24 is 'x'. Words are
    // loaded in lower case but looked up in upper case; a lower-case lookup leaves the valid range
    // and raises an error. The node taken from the first list must stay usable after InitDic loads
    // another.
    env->DoString(R"(
        local d = CS.DictSearch.instance
        before = d:IsInDictionary("CAT")
        d:InitDic("cat\ndog")
        cat, ca = d:IsInDictionary("CAT"), d:IsInDictionary("CA")
        local node = d.trie:GetNodeByPrefix("ca")
        caEnd = node.IsEndOfWord
        tEnd = node.Children[("t"):byte() - 96].IsEndOfWord
        noX = node.Children[24] == nil
        missing = d.trie:GetNodeByPrefix("zz") == nil
        ok, err = pcall(function() return d:IsInDictionary("cat") end)
        err = tostring(err)
        -- A node outlives the list it came from.
        d:InitDic("cow")
        oldStillEnds = node.Children[20].IsEndOfWord
        cow = d:IsInDictionary("COW")
        local t = CS.Trie()
        t:Insert("")
        rootEnd = t.root.IsEndOfWord
    )");
    EXPECT_FALSE(env->GetGlobal<bool>("before"));
    EXPECT_TRUE(env->GetGlobal<bool>("cat"));
    EXPECT_FALSE(env->GetGlobal<bool>("ca"));
    EXPECT_FALSE(env->GetGlobal<bool>("caEnd"));
    EXPECT_TRUE(env->GetGlobal<bool>("tEnd"));
    EXPECT_TRUE(env->GetGlobal<bool>("noX"));
    EXPECT_TRUE(env->GetGlobal<bool>("missing"));
    EXPECT_FALSE(env->GetGlobal<bool>("ok"));
    EXPECT_NE(env->GetGlobal<std::string>("err").find("outside the bounds"), std::string::npos);
    EXPECT_TRUE(env->GetGlobal<bool>("oldStillEnds"));
    EXPECT_TRUE(env->GetGlobal<bool>("cow"));
    EXPECT_TRUE(env->GetGlobal<bool>("rootEnd"));
    EXPECT_THROW(env->DoString("CS.DictSearch.instance:Dispose()"), std::logic_error);

    // The word list as the scripts hand it over: a text asset.
    env->SetGlobal("words", std::make_shared<engine::TextAsset>(std::string_view("ant\nbee\n")));
    env->DoString(R"(
        local d = CS.DictSearch.instance
        d:InitDic(words)
        ant, cat2, empty = d:IsInDictionary("ANT"), d:IsInDictionary("CAT"), d:IsInDictionary("")
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("ant"));
    EXPECT_FALSE(env->GetGlobal<bool>("cat2"));
    EXPECT_TRUE(env->GetGlobal<bool>("empty"));
    // Member names are case-sensitive, and the error names the one that was not found.
    EXPECT_NE(Fails("CS.DictSearch.instance:isInDictionary('CAT')").find("no member 'isInDictionary'"), std::string::npos);
}

TEST_F(GameScripts, Splines) {
    env->DoString(R"(
        local V3 = CS.Engine.Vector3
        local pts = {V3(0, 0, 0), V3(1, 0, 0)}
        n1 = #CS.CatmullRom.GetAllPoints(pts, 0.25)
        n2 = #CS.CatmullRom.GetAllPoints(pts, 0.25, 3)
        local pt = CS.CatmullRom.GetAllPointsAndTan(pts)
        n3 = #pt
        len = CS.CatmullRom.GetDistance(pt)
        at = CS.CatmullRom.GetPositonWithDistance(pt, 0.5).pos.x
        idx = CS.CatmullRom.GetIndex(pts, V3(0, 0, 0))
        a = CS.CatmullRom.GetParabolaABC(CS.Engine.Vector2(1, 1), CS.Engine.Vector2(2, 4), CS.Engine.Vector2(3, 9)).x
        ok, err = pcall(CS.CatmullRom.GetAllPoints, pts, 0)
        err = tostring(err)
    )");
    EXPECT_EQ(env->GetGlobal<int>("n1"), 6);
    EXPECT_EQ(env->GetGlobal<int>("n2"), 4);
    EXPECT_EQ(env->GetGlobal<int>("n3"), 6);
    // The six samples start at x = 0 and stop a sixth short of the second point, so the length is
    // 5/6 rather than 1. On this straight line the position at distance 0.5 is simply x = 0.5.
    EXPECT_NEAR(env->GetGlobal<double>("len"), 5.0 / 6.0, 1e-5);
    EXPECT_NEAR(env->GetGlobal<double>("at"), 0.5, 1e-5);
    EXPECT_EQ(env->GetGlobal<int>("idx"), 1);
    // The three points (1,1), (2,4) and (3,9) lie on y = x², so the leading coefficient is 1.
    EXPECT_NEAR(env->GetGlobal<double>("a"), 1.0, 1e-5);
    EXPECT_FALSE(env->GetGlobal<bool>("ok"));
    EXPECT_NE(env->GetGlobal<std::string>("err").find("interval"), std::string::npos);
}

TEST_F(GameScripts, BoardAndMaterials) {
    env->DoString(R"(
        local mat = CS.Engine.Material("Board/Blue")
        mat:SetFloat("_Glow", 0.5)
        mat:EnableKeyword("_BLOOM")
        local go = CS.Engine.GameObject("board")
        board = go:AddComponent(typeof(CS.CombineTexture))
        board.blueMaterial = mat
        board.blueBloomMaterial = CS.Engine.Material(mat)
        ok, err = pcall(CS.CombineTexture.SetMapInfo, 21, 2000, 0, 0, 20, 1999, CS.Engine.Vector3.zero, CS.Engine.Vector3.one)
        err = tostring(err)
        ok2, err2 = pcall(function() CS.CombineTexture.wid = 500 end)
    )");
    EXPECT_FALSE(env->GetGlobal<bool>("ok"));
    EXPECT_NE(env->GetGlobal<std::string>("err").find("SetMapInfo"), std::string::npos);
    EXPECT_FALSE(env->GetGlobal<bool>("ok2"));
    // The script's attempt to assign 500 failed and left the width from SetUp in place.
    EXPECT_EQ(game::CombineTexture::wid, 21);
    // The materials are assigned before this frame, and the script after it looks up the board's
    // planes by name and reads those settings back from them.
    eng.Frames(1);
    env->DoString(R"(
        local b = CS.CombineTexture.Instance
        same = b == board
        b:DrawCell(3, 4, 1, 1, CS.Engine.Color(1, 0, 0, 1))
        b:Draw(CS.Engine.Vector3(10, 0, 10), 1, 2, 0)
        key = CS.CombineTexture.GetKey(3, 4)
        local r = CS.Engine.GameObject.Find("hasOccupy"):GetComponent(typeof(CS.Engine.MeshRenderer))
        order = r.sortingOrder
        glow = r.sharedMaterial:GetFloat("_Glow")
        bloomKeyword = CS.Engine.GameObject.Find("hasOccupyBloom"):GetComponent(typeof(CS.Engine.MeshRenderer)).sharedMaterial:IsKeywordEnabled("_BLOOM")
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("same"));
    // The key combines both coordinates as 3 * 1000 + 4.
    EXPECT_EQ(env->GetGlobal<int>("key"), 3004);
    EXPECT_EQ(env->GetGlobal<int>("order"), -109);
    EXPECT_NEAR(env->GetGlobal<double>("glow"), 0.5, 1e-6);
    EXPECT_TRUE(env->GetGlobal<bool>("bloomKeyword"));
    auto* board = game::CombineTexture::Instance();
    ASSERT_TRUE(board);
    // One cell comes from DrawCell and nine from Draw; the sum holds because the two areas do not
    // overlap.
    EXPECT_EQ(board->m_OccupyCells.size(), 1u + 9u);
    // The drawn cells are checked in the mesh only after another frame has run.
    eng.Frames(1);
    auto mesh = board->m_hasOccupyPlane.mesh;
    // Each cell has four vertex colors and rows are 21 cells long, so column 3 of row 4 is cell 4
    // * 21 + 3 = 87 and its first color is at index 348.
    EXPECT_EQ(mesh->colors()[4 * (4 * 21 + 3)], engine::Color(1, 0, 0, 1));
}
