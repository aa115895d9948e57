#include "ui/EdgeCheker.h"

#include "engine/Material.h"
#include "engine/Serialization.h"

using namespace engine;

void EdgeCheker::OnRenderImage(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination) {
    if (_Material) Graphics::Blit(source.get(), destination.get(), _Material.get(), 0);
}

void EdgeCheker::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("_Material"); it != f.end()) _Material = ctx.ResolveAssetAs<Material>(*it);
}
