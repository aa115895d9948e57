#pragma once
// Renderers: the base renderer with its materials and sorting, the mesh holder and the mesh
// renderer. Headless: nothing is drawn; what a renderer would draw with is kept for callers.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace engine {

class Renderer : public Component {
    GLYPH_OBJECT(Renderer, Component)
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool e) { enabled_ = e; }
    bool isVisible() const;  // enabled on an active object

    // The shared material, as assigned.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void set_sharedMaterial(std::shared_ptr<Material> m);
    // The renderer's own copy of the first material, made from the shared one on first use.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int o) { sortingOrder_ = o; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void set_sortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }

    // Authored fields: "enabled", "sortingOrder", "sortingLayerName", "material" ({"asset": path}).
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    bool enabled_ = true;
    bool instanced_ = false;  // materials_[0] is this renderer's own copy
    std::vector<std::shared_ptr<Material>> materials_;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
};

// Holds the mesh that the object's mesh renderer draws.
class MeshFilter : public Component {
    GLYPH_OBJECT(MeshFilter, Component)
public:
    // The mesh; a new empty one is made on first use when none is set.
    std::shared_ptr<Mesh> mesh();
    void set_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public Renderer {
    GLYPH_OBJECT(MeshRenderer, Renderer)
public:
    // The mesh of the object's mesh holder, or nullptr.
    std::shared_ptr<Mesh> mesh() const;
};

}  // namespace engine
