/*
 * Exposes the target registry to Lua as a singleton, with a small read-only view of its map. The
 * property and the getter each hand out a new view by value, but it holds just a pointer, so later
 * additions and removals show through it. Changes go through AddTarget and RemoveId on the
 * manager.
 */
#include "binding/LuaEnv.h"
#include "engine/ui/RectTransform.h"
#include "ui/GuideTargetManager.h"
#include "ui/UiModule.h"

namespace {
using Guidence::GuideTargetManager;

// The registry's live dictionary as scripts see it: look-ups by id go to the registry's own map.
struct TargetDictionary {
    // Not owned; it must be set before any method is called, and the map must outlive the view.
    GuideTargetManager::Dictionary* dic = nullptr;
    // Entries whose transform has been destroyed are counted too, until they are replaced or
    // removed.
    int Count() const { return static_cast<int>(dic->size()); }
    bool ContainsKey(int id) const { return dic->count(id) > 0; }
    engine::RectTransform* Get(int id) const {
        auto it = dic->find(id);
        // An absent id throws here, whereas GetTargetByID returns null; a null from Get means the
        // id has an entry without a live transform.
        if (it == dic->end()) throw std::out_of_range("The given key '" + std::to_string(id) + "' was not present in the dictionary.");
        return it->second.get();
    }
    // Returns a copy in ascending order (ids 12 and 3 give 3, 12), so a script may remove entries
    // while walking it.
    std::vector<int> Keys() const {
        std::vector<int> k;
        for (auto& [id, t] : *dic) k.push_back(id);
        return k;
    }
};
}  // namespace

static void BindGuideTargetManagerClass() {
    lua::Class<TargetDictionary>("Guidence.GuideTargetManager.TargetDictionary")
        .Property("Count", &TargetDictionary::Count)
        .Property("Keys", &TargetDictionary::Keys)
        .Method("ContainsKey", &TargetDictionary::ContainsKey)
        .Method("get_Item", &TargetDictionary::Get);
    lua::Class<GuideTargetManager>("Guidence.GuideTargetManager")
        .Singleton()
        .Property("TargetRectTransDic", [](GuideTargetManager& m) { return TargetDictionary{&m.TargetRectTransDic}; })
        .Method("AddTarget", &GuideTargetManager::AddTarget)
        .Method("GetTargetByID", &GuideTargetManager::GetTargetByID)
        .Method("RemoveId", &GuideTargetManager::RemoveId)
        .Method("GetTargetRectTransDic", [](GuideTargetManager& m) { return TargetDictionary{&m.TargetRectTransDic}; })
        .Method("Dispose", &GuideTargetManager::Dispose);
}

void BindGuideTargetManagerClasses() {
    BindGuideTargetManagerClass();
}
