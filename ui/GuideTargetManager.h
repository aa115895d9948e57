#pragma once
// The tutorial's registry of UI elements by a stable numeric id, so that a tutorial step can ask
// for element 12 without knowing the screen's object tree.
#include <map>

#include "core/Singleton.h"
#include "engine/Object.h"

namespace engine { class RectTransform; }

namespace Guidence {

class GuideTargetManager : public Singleton<GuideTargetManager> {
public:
    using Dictionary = std::map<int, engine::Handle<engine::RectTransform>>;
    Dictionary TargetRectTransDic;

    // Adds the pair when the id is free. The first registration of an id wins while its transform
    // lives; an entry whose transform has been destroyed is replaced, so a screen built again can
    // register its element under the same id.
    void AddTarget(int id, engine::RectTransform* target);
    // The registered transform, or null when the id is absent or its transform is gone.
    engine::RectTransform* GetTargetByID(int id) const;
    void RemoveId(int key);
    // The live dictionary itself.
    Dictionary& GetTargetRectTransDic() { return TargetRectTransDic; }
    void Dispose() override {}
};

}  // namespace Guidence
