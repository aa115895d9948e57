// Lua bindings of the game support classes: the word dictionary, the spline maths, the local
// client configuration and the grid board.
#include "engine/AssetBundle.h"
#include "game/CatmullRom.h"
#include "game/CombineTexture.h"
#include "game/DictSearch.h"
#include "game/GameConfig.h"
#include "binding/LuaEnv.h"
#include "game/GameModule.h"

namespace {
using namespace game;
using engine::Color;
using engine::Vector3;

// A trie node as scripts see it: it keeps its trie alive, so a node stays valid after the
// dictionary has moved on to a new list; it holds the node's index, which later inserts keep.
struct TrieNodeRef {
    std::shared_ptr<Trie> trie;
    std::size_t index = 0;
    // Looked up again on each call, since an Insert between two script calls may have moved the
    // node array. Use the pointer at once and do not keep it.
    TrieNode* node() const { return trie->NodeAt(index); }
};

// Turns a raw node pointer into a script value, an absent node into an empty optional. n must
// belong to t, because its index is the distance from t's first node, and t must be owned by a
// shared_ptr, or shared_from_this throws std::bad_weak_ptr.
std::optional<TrieNodeRef> RefOf(Trie& t, TrieNode* n) {
    if (!n) return std::nullopt;
    return TrieNodeRef{t.shared_from_this(), t.IndexOf(n)};
}

// Children as a table of 26 entries, index 1 for "a"; absent children are nil.
std::vector<std::optional<TrieNodeRef>> ChildrenOf(const TrieNodeRef& r) {
    // Built anew on every read, so it is a snapshot: children added by a later Insert are missing
    // from it, and changing it leaves the trie as it was.
    std::vector<std::optional<TrieNodeRef>> out(26);
    for (int i = 0; i < 26; ++i)
        if (TrieNode* c = r.node()->Children[i]) out[i] = TrieNodeRef{r.trie, r.trie->IndexOf(c)};
    return out;
}
}  // namespace

// Writing IsEndOfWord changes the shared trie itself: setting it on the node of "ca" makes
// Search("CA") true. Equality compares trie and index because each access makes a new TrieNodeRef,
// so two reads of the same child are separate objects.
static void BindTrieNodeRefClass() {
    lua::Class<TrieNodeRef>("TrieNode")
        .Property("Children", &ChildrenOf)
        .Property("IsEndOfWord", [](TrieNodeRef& r) { return r.node()->IsEndOfWord; },
                  [](TrieNodeRef& r, bool v) { r.node()->IsEndOfWord = v; })
        .Meta("__eq", [](const TrieNodeRef& a, const TrieNodeRef& b) { return a.trie == b.trie && a.index == b.index; });
}

// The root is present from construction, so reading it gives a node even in an empty trie.
// GetNodeByPrefix gives an empty optional for an unknown prefix, and the root for an empty one.
static void BindTrieClass() {
    lua::Class<Trie>("Trie")
        .Ctor<>()
        .Property("root", [](Trie& t) { return RefOf(t, t.root()); })
        .Method("Insert", [](Trie& t, const std::string& w) { t.Insert(w); })
        .Method("Search", [](Trie& t, const std::string& w) { return t.Search(w); })
        .Method("GetNodeByPrefix", [](Trie& t, const std::string& p) { return RefOf(t, t.GetNodeByPrefix(p)); });
}

// Both forms of InitDic put a new Trie into the field. Nodes a script took earlier still belong to
// the old trie: they stay readable, but do not compare equal to nodes of the new one.
static void BindDictSearchClass() {
    lua::Class<DictSearch>("DictSearch")
        .Singleton()
        .Field("trie", &DictSearch::trie)
        .Method("InitDic", [](DictSearch& d, engine::TextAsset* asset) {
            // The asset arrives as a pointer so that a missing one is refused here, before *asset
            // would dereference null.
            if (!asset) throw std::invalid_argument("DictSearch.InitDic: the word list asset is none");
            d.InitDic(*asset);
        })
        .Method("InitDic", [](DictSearch& d, const std::string& text) { d.InitDic(text); })
        .Method("IsInDictionary", [](DictSearch& d, const std::string& w) { return d.IsInDictionary(w); })
        .Method("Dispose", &DictSearch::Dispose);
}

static void BindPointTangentClass() {
    lua::Class<PointTangent>("PointTangent").Ctor<>().Field("pos", &PointTangent::pos).Field("tan", &PointTangent::tan);
}

// GetDistance has one overload for plain points and one for PointTangent lists. The casts choose
// between them, since the bare address would be ambiguous.
static void BindCatmullRomClass() {
    using V = const Vector3&;
    lua::Class<CatmullRom>("CatmullRom")
        .Static("FindSplinePoint", [](V a, V b, V c, V d, float t) { return CatmullRom::FindSplinePoint(a, b, c, d, t); })
        .Static("CatmullRomPoint", [](V a, V b, V c, V d, float t) { return CatmullRom::CatmullRomPoint(a, b, c, d, t); })
        .Static("FindSplineTangent", [](V a, V b, V c, V d, float t) { return CatmullRom::FindSplineTangent(a, b, c, d, t); })
        .Static("GetAllPoints", &CatmullRom::GetAllPoints, lua::Defaults(0))
        .Static("GetAllPointsAndTan", &CatmullRom::GetAllPointsAndTan)
        .Static("GetDistance", static_cast<float (*)(const std::vector<Vector3>&)>(&CatmullRom::GetDistance))
        .Static("GetDistance", static_cast<float (*)(const std::vector<PointTangent>&)>(&CatmullRom::GetDistance))
        .Static("GetPositonWithDistance", &CatmullRom::GetPositonWithDistance)
        .Static("GetIndex", &CatmullRom::GetIndex)
        .Static("GetParabolaABC", &CatmullRom::GetParabolaABC);
}

static void BindServerDataClass() {
    lua::Class<ServerData>("ServerData")
        .Ctor<>()
        .Field("name", &ServerData::name)
        .Field("ip", &ServerData::ip)
        .Field("port", &ServerData::port);
}

static void BindCardEntryClass() {
    lua::Class<CardEntry>("CardEntry").Ctor<>().Field("x", &CardEntry::x).Field("y", &CardEntry::y).Field("z", &CardEntry::z);
}

// The two parsers bound through lambdas also take a file name in C++, used only in error messages,
// so scripts pass the text alone. Both append to their lists: parsing the same text twice doubles
// its entries.
static void BindGameConfigClass() {
    lua::Class<GameConfig>("GameConfig")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Field("ip", &GameConfig::ip)
        .Field("port", &GameConfig::port)
        .Field("cardList", &GameConfig::cardList)
        .Field("groupList", &GameConfig::groupList)
        .Field("serverList", &GameConfig::serverList)
        .Field("delayTime", &GameConfig::delayTime)
        .Field("reconnected", &GameConfig::reconnected)
        .Field("deviceUniqueIdentifier", &GameConfig::deviceUniqueIdentifier)
        .Method("_parseFile", [](GameConfig& g, const std::string& t) { g._parseFile(t); })
        .Method("_parseCardFile", [](GameConfig& g, const std::string& t) { g._parseCardFile(t); })
        .Method("_parseDelayFile", &GameConfig::_parseDelayFile);
}

// Instance is read through a function, so each access fetches the current board rather than one
// remembered at binding time. The static key functions need no board: GetKey(3, 7) gives 3007,
// which GetX and GetZ split back into 3 and 7.
static void BindCombineTextureClass() {
    // The geometry reads as static fields; it changes only through SetMapInfo, which checks it.
    lua::Class<CombineTexture>("CombineTexture")
        .Base<engine::MonoBehaviour>()
        .StaticProperty("Instance", [] { return CombineTexture::Instance(); })
        .StaticReadOnly("wid", &CombineTexture::wid)
        .StaticReadOnly("hig", &CombineTexture::hig)
        .StaticReadOnly("bstartx", &CombineTexture::bstartx)
        .StaticReadOnly("bendx", &CombineTexture::bendx)
        .StaticReadOnly("bstartz", &CombineTexture::bstartz)
        .StaticReadOnly("bendz", &CombineTexture::bendz)
        .StaticReadOnly("mlocalScale", &CombineTexture::mlocalScale)
        .StaticReadOnly("mlocalPosition", &CombineTexture::mlocalPosition)
        .Static("SetMapInfo", &CombineTexture::SetMapInfo)
        .Static("GetKey", &CombineTexture::GetKey)
        .Static("GetX", &CombineTexture::GetX)
        .Static("GetZ", &CombineTexture::GetZ)
        .Field("blueMaterial", &CombineTexture::blueMaterial)
        .Field("blueBloomMaterial", &CombineTexture::blueBloomMaterial)
        .Field("m_bloomBlueColor", &CombineTexture::m_bloomBlueColor)
        .Field("m_bloomRedColor", &CombineTexture::m_bloomRedColor)
        .Method("Draw", &CombineTexture::Draw)
        .Method("DrawCell", &CombineTexture::DrawCell)
        .Method("DrawCellColor", &CombineTexture::DrawCellColor)
        .Method("DrawOccupyColor", &CombineTexture::DrawOccupyColor)
        .Method("DeleteOccupyColor", &CombineTexture::DeleteOccupyColor)
        .Method("DrawDragColor", &CombineTexture::DrawDragColor)
        .Method("DrawDragRangeColor", &CombineTexture::DrawDragRangeColor)
        .Method("DeleteDragColor", &CombineTexture::DeleteDragColor)
        .Method("DrawPreviewColor", &CombineTexture::DrawPreviewColor)
        .Method("DrawPreviewRangeColor", &CombineTexture::DrawPreviewRangeColor)
        .Method("DeletePreviewColor", &CombineTexture::DeletePreviewColor)
        .Method("DeletePreviewRangeColor", &CombineTexture::DeletePreviewRangeColor)
        .Method("Clear", &CombineTexture::Clear);
}

// The binders above are local to this file, so a class added here reaches scripts only when its
// binder is also called below.
void BindGameClasses() {
    BindTrieNodeRefClass();
    BindTrieClass();
    BindDictSearchClass();
    BindPointTangentClass();
    BindCatmullRomClass();
    BindServerDataClass();
    BindCardEntryClass();
    BindGameConfigClass();
    BindCombineTextureClass();
}
