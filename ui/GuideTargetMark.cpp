/*
 * Connects a UI element to the target registry: Awake and DynamicInject both go through Register,
 * and RemoveInject drops the entry for the current id.
 */
#include "ui/GuideTargetMark.h"

#include "engine/Log.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "ui/GuideTargetManager.h"

namespace Guidence {

void GuideTargetMark::Register() {
    if (id == -1) return;
    auto* rt = GetComponent<engine::RectTransform>();
    rectTransform = engine::Handle<engine::RectTransform>(rt);
    if (!rt) {
        engine::Debug::LogError("引导标记不是UI元素");
        return;
    }
    // While another live element holds the id, the registry keeps that one, though rectTransform
    // here is set all the same.
    GuideTargetManager::instance()->AddTarget(id, rt);
}

void GuideTargetMark::DynamicInject(int newId) {
    // The entry under the former id stays; RemoveInject must run before this to drop it.
    id = newId;
    Register();
}

void GuideTargetMark::RemoveInject() { GuideTargetManager::instance()->RemoveId(id); }

void GuideTargetMark::Deserialize(const nlohmann::json& f, engine::SerializationContext&) { engine::fields::Get(f, "id", id); }

}  // namespace Guidence
