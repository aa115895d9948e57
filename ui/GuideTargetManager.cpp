/*
 * Keeps the tutorial's map from ids to elements. It stores handles, so a registration does not
 * keep an element alive.
 */
#include "ui/GuideTargetManager.h"

#include "engine/ui/RectTransform.h"

namespace Guidence {

void GuideTargetManager::AddTarget(int id, engine::RectTransform* target) {
    auto it = TargetRectTransDic.find(id);
    if (it != TargetRectTransDic.end() && it->second.get()) return;
    TargetRectTransDic[id] = engine::Handle<engine::RectTransform>(target);
}

engine::RectTransform* GuideTargetManager::GetTargetByID(int id) const {
    auto it = TargetRectTransDic.find(id);
    // Uses find instead of the index operator, so asking for an unknown id adds no entry.
    return it == TargetRectTransDic.end() ? nullptr : it->second.get();
}

void GuideTargetManager::RemoveId(int key) { TargetRectTransDic.erase(key); }

}  // namespace Guidence
