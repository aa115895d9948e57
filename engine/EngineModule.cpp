/*
 * Fills engine::ComponentRegistry with the component classes of the engine folder, one Register
 * call per class. RegisterEngine() is a straight run of calls with no branches, no result and no
 * state of its own; what it leaves behind lives in the registry. The host runs it once at start,
 * and the headers included here supply the class types used as template arguments.
 */
#include "engine/EngineModule.h"

#include "engine/Particles.h"
#include "engine/Rendering.h"
#include "engine/Serialization.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Selectable.h"

void RegisterEngine() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<engine::MeshFilter>();
    engine::ComponentRegistry::Register<engine::MeshRenderer>();
    engine::ComponentRegistry::Register<engine::ParticleSystem>();
    engine::ComponentRegistry::Register<engine::TrailRenderer>();
    engine::ComponentRegistry::Register<engine::Camera>();
    engine::ComponentRegistry::Register<engine::Canvas>();
    engine::ComponentRegistry::Register<engine::CanvasScaler>();
    engine::ComponentRegistry::Register<engine::EventSystem>();
    engine::ComponentRegistry::Register<engine::StandaloneInputModule>();
    engine::ComponentRegistry::Register<engine::EventTrigger>();
    // The template argument names exactly one class, so a base class and the classes derived from
    // it need a line apiece. A new component class needs its header included above and its own
    // line in this list.
    engine::ComponentRegistry::Register<engine::Image>();
    engine::ComponentRegistry::Register<engine::Text>();
    engine::ComponentRegistry::Register<engine::RichTextLabel>();
    engine::ComponentRegistry::Register<engine::GraphicRaycaster>();
    engine::ComponentRegistry::Register<engine::HorizontalLayoutGroup>();
    engine::ComponentRegistry::Register<engine::VerticalLayoutGroup>();
    engine::ComponentRegistry::Register<engine::GridLayoutGroup>();
    engine::ComponentRegistry::Register<engine::ContentSizeFitter>();
    // Plain Transform has no line in this list: GameObject::Create() builds one directly for each
    // object it makes.
    engine::ComponentRegistry::Register<engine::RectTransform>();
    engine::ComponentRegistry::Register<engine::Selectable>();
    engine::ComponentRegistry::Register<engine::Button>();
    engine::ComponentRegistry::Register<engine::Toggle>();
    engine::ComponentRegistry::Register<engine::ToggleGroup>();
    engine::ComponentRegistry::Register<engine::Scrollbar>();
    engine::ComponentRegistry::Register<engine::ScrollRect>();
    engine::ComponentRegistry::Register<engine::LoopScrollRect>();
    engine::ComponentRegistry::Register<engine::LoopHorizontalScrollRect>();
    engine::ComponentRegistry::Register<engine::LoopVerticalScrollRect>();
    engine::ComponentRegistry::Register<engine::Slider>();
    engine::ComponentRegistry::Register<engine::InputField>();
    engine::ComponentRegistry::Register<engine::Dropdown>();
    // The 3D and 2D colliders are separate classes, so registering BoxCollider does not cover
    // BoxCollider2D.
    engine::ComponentRegistry::Register<engine::BoxCollider>();
    engine::ComponentRegistry::Register<engine::SphereCollider>();
    engine::ComponentRegistry::Register<engine::BoxCollider2D>();
    engine::ComponentRegistry::Register<engine::CircleCollider2D>();
}
