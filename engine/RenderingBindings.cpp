// Lua bindings of renderers and mesh filters.
#include "engine/Rendering.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Reading material from a script can change the renderer, as it may swap the shared material for a
// copy; reading sharedMaterial doesn't. sharedMaterials returns a copy of the list, so changes to
// it count only once assigned back.
static void BindRendererClass() {
    lua::Class<Renderer>("Engine.Renderer")
        .Base<Component>()
        .Property("enabled", &Renderer::enabled, &Renderer::set_enabled)
        .Property("isVisible", &Renderer::isVisible)
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::set_sharedMaterial)
        .Property("material", &Renderer::material, &Renderer::set_material)
        .Property("sharedMaterials", [](Renderer& r) { return r.sharedMaterials(); }, &Renderer::set_sharedMaterials)
        .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::set_sortingOrder)
        .Property("sortingLayerName", [](Renderer& r) { return r.sortingLayerName(); }, &Renderer::set_sortingLayerName);
}

static void BindMeshRendererClass() {
    lua::Class<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();
}

// Both properties write the same pointer. They differ on reading: with no mesh set, mesh creates
// and keeps an empty one, while sharedMesh gives null.
static void BindMeshFilterClass() {
    lua::Class<MeshFilter>("Engine.MeshFilter")
        .Base<Component>()
        .Property("mesh", &MeshFilter::mesh, &MeshFilter::set_mesh)
        .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::set_sharedMesh);
}

void BindRenderingClasses() {
    BindRendererClass();
    BindMeshRendererClass();
    BindMeshFilterClass();
}
