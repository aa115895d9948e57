/*
 * Drives a spotlight shader through two material values, the hole's size and its centre. Awake
 * finds the camera, material, parent and canvas; Update then eases the size while playing and puts
 * the centre on the parent's position. Play only sets state for Update, while SetCenter and Stop
 * write to the material at once.
 */
#include "ui/Guide.h"

#include "engine/Application.h"
#include "engine/Mathf.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "scripting/LuaCallCSharpUtils.h"

using namespace engine;

void Guide::Awake() {
    mycamera = Handle<Camera>(GetComponent<Camera>());
    if (auto* img = GetComponent<Image>()) {
        parent = Handle<Transform>(img->transform()->parent());
        material = img->assignedMaterial();
    }
    // This is the one place canvas1 is read, so it must be set before Awake for the centre to
    // follow the parent.
    if (GameObject* c = canvas1.get()) canvas = Handle<Canvas>(c->GetComponent<Canvas>());
}

void Guide::Update() {
    if (playing) {
        // SmoothDamp keeps its speed in yVelocity from frame to frame; 0.3 is roughly the time in
        // seconds to reach the diameter.
        float next = Mathf::SmoothDamp(current, diameter, yVelocity, 0.3f, Time::deltaTime());
        // The approach has no exact end, so it stops once a step no longer changes the value
        // noticeably.
        if (Mathf::Approximately(next, current)) {
            playing = false;
        } else {
            current = next;
            if (material) material->SetFloat("_Silder", next);
        }
    }
    Transform* p = parent.get();
    Canvas* c = canvas.get();
    // Without a parent or canvas, a centre given by SetCenter stays; with both, the next Update
    // overwrites it.
    if (!p || !c) return;
    Camera* cam = mycamera.get();
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, p->position());
    Vector3 local = LuaCallCSharpUtils::ScreenPointToUILocalPoint(c->rectTransform(), cam, screen);
    center.x = local.x;
    center.y = local.y;
    if (material) material->SetVector("_Center", center);
}

void Guide::SetCenter(float x, float y) {
    center.x = x;
    center.y = y;
    if (material) material->SetVector("_Center", center);
}

void Guide::Play() {
    current = 200;
    playing = true;
}

void Guide::Stop() {
    if (material) material->SetFloat("_Silder", 2000);
}

void Guide::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("image"); it != f.end()) image = Handle<Image>(dynamic_cast<Image*>(ctx.ResolveComponent(*it)));
    if (auto it = f.find("canvas1"); it != f.end()) canvas1 = Handle<GameObject>(ctx.ResolveObject(*it));
    fields::Get(f, "diameter", diameter);
}
