#pragma once
// A script world for the UI toolkit and tutorial guidance tests: the Lua host, a screen, an event
// system, objects built from data, and a component that notes the pointer events it receives.
#include <cstdio>
#include <string>

#include "engine/Material.h"
#include "tests/scripting/script_world.h"

namespace guidetest {

using namespace scripttest;

// Notes "<object>:Down", ":Up" and ":Click" into the script-side log.
class PointerRecorder : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    GLYPH_OBJECT(PointerRecorder, MonoBehaviour)
public:
    void Note(const char* e) { XLuaManager::Instance()->GetLuaEnv()->DoString("note('" + name() + ":" + e + "')"); }
    void OnPointerDown(PointerEventData*) override { Note("Down"); }
    void OnPointerUp(PointerEventData*) override { Note("Up"); }
    void OnPointerClick(PointerEventData*) override { Note("Click"); }
};

class GuidanceWorld : public ScriptWorld {
protected:
    void SetUp() override {
        ScriptWorld::SetUp();
        engine::ComponentRegistry::Register<PointerRecorder>();
    }
    void AddEventSystem() {
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
    }
    // An overlay canvas named `name` at the root, with a raycaster, holding the given children (JSON).
    GameObject* LoadCanvas(const std::string& name, const std::string& children, const std::string& extra = "") {
        return Load(R"({"name": ")" + name + R"(", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"})" + extra +
                    R"(], "children": [)" + children + "]}");
    }
    // A UI box with an image, centred at (x, y) of its parent, plus more components and children.
    static std::string Box(const std::string& name, float x, float y, float w, float h, const std::string& comps = "",
                           const std::string& children = "") {
        char pos[160];
        std::snprintf(pos, sizeof pos, R"("transform": {"position": [%g, %g, 0], "sizeDelta": [%g, %g]})", x, y, w, h);
        return R"({"name": ")" + name + "\", " + pos + R"(, "components": [{"type": "RectTransform"}, {"type": "Image"})" +
               (comps.empty() ? "" : ", " + comps) + "], \"children\": [" + children + "]}";
    }
    static engine::Material* MaterialOf(const char* objectName) {
        GameObject* go = GameObject::Find(objectName);
        auto* img = go ? go->GetComponent<Image>() : nullptr;
        return img ? img->assignedMaterial().get() : nullptr;
    }
};

}  // namespace guidetest
