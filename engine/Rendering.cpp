/*
 * Keeps a renderer's materials together with a flag that tells whether the first one is the
 * renderer's own copy. Each setter updates that flag, and material() reads it to decide whether to
 * copy. Loading goes through the shared setter, so an authored material starts out shared. A mesh
 * renderer stores no mesh and asks the mesh filter each time.
 */
#include "engine/Rendering.h"

#include <nlohmann/json.hpp>

#include "engine/Serialization.h"

namespace engine {

bool Renderer::isVisible() const {
    GameObject* go = gameObject();
    return enabled_ && go && go->activeInHierarchy();
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(m);
    instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    // Copies once: "Wood" is replaced by "Wood (Instance)", and later calls return that same copy
    // until a shared setter clears the flag.
    if (!instanced_) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->set_name(materials_[0]->name() + " (Instance)");
        materials_[0] = std::move(copy);
        instanced_ = true;
    }
    return materials_[0];
}

void Renderer::set_material(std::shared_ptr<Material> m) {
    set_sharedMaterial(std::move(m));
    // Must follow the call above, which clears the flag.
    instanced_ = true;  // an assigned material is the renderer's own
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    instanced_ = false;
}

void Renderer::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("enabled"); it != f.end() && it->is_boolean()) enabled_ = it->get<bool>();
    if (auto it = f.find("sortingOrder"); it != f.end() && it->is_number_integer()) sortingOrder_ = it->get<int>();
    if (auto it = f.find("sortingLayerName"); it != f.end() && it->is_string()) sortingLayerName_ = it->get<std::string>();
    if (auto it = f.find("material"); it != f.end()) {
        if (auto m = ctx.ResolveAssetAs<Material>(*it)) set_sharedMaterial(std::move(m));
        else ctx.Error("renderer material not found");
    }
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    return mesh_;
}

// Uses sharedMesh(), so asking never creates an empty mesh as MeshFilter::mesh() does.
std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}


}  // namespace engine
