#pragma once
// Blits on the CPU: a source texture copied into a render texture, scaled bilinearly, optionally
// through a pass of a material's shader. Shaders are CPU programs registered by shader name; the
// engine brings a blur and an edge-detection shader. Camera image effects run through here too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class GameObject;
class Material;

// A source image for shader passes: pixels of a texture, rows from the bottom.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    // Clamped to the edge; transparent black for an empty image.
    Color32 At(int x, int y) const;
    static PixelImage Of(const Texture& t);
};

// One pass of a CPU shader: fills dest (its size is fixed) from source with the material's values.
using ShaderPass = std::function<void(const PixelImage& source, RenderTexture& dest, const Material& material)>;

// The shaders the engine brings.
namespace shaders {
// Pass 0: one blur step (the source scaled to the destination, then a separable 3-tap
// Gaussian whose taps lie "_BlurRadius" x 10 texels apart, at least 1). Pass 1: a plain copy.
inline constexpr const char* kBlur = "Glyph/Blur";
// Pass 0: Sobel edge magnitude of the luminance, as grey, opaque.
inline constexpr const char* kEdge = "Glyph/EdgeDetect";
}  // namespace shaders

// Component interface: the object's camera hands it the rendered image to post-process.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination) = 0;
};

class Graphics {
public:
    // Copies source into dest, scaled bilinearly when the sizes differ. Nothing happens when
    // either is missing or empty.
    static void Blit(const Texture* source, RenderTexture* dest);
    // Through one pass of the material's shader (pass < 0: every pass in turn). A shader that is
    // not registered, or a pass it does not have, copies.
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass = -1);

    // What was blitted, in order (tests read it back).
    struct BlitRecord {
        std::string shader;  // "" without a material
        int pass = -1;
        int sourceWidth = 0, sourceHeight = 0, destWidth = 0, destHeight = 0;
    };
    static std::vector<BlitRecord> blits();
    static void ClearBlits();

    // Runs the image effects of a camera's object in component order: the first reads source,
    // each later one reads the one before through a temporary, the last writes destination.
    // Without effects the source is copied.
    static void RenderImageEffects(GameObject* cameraObject, const std::shared_ptr<RenderTexture>& source,
                                   const std::shared_ptr<RenderTexture>& destination);
};

// Building blocks of the shaders, usable by others.
namespace pixels {
// dest = source scaled to dest's size (bilinear, texel centres aligned).
void ScaleBilinear(const PixelImage& source, RenderTexture& dest);
// In place: separable 3-tap (1 2 1) Gaussian with the taps step texels apart (clamped edges).
void GaussianBlur3(RenderTexture& image, int step);
// dest = Sobel magnitude of source's luminance (same size expected; scaled first otherwise).
void SobelEdges(const PixelImage& source, RenderTexture& dest);
}  // namespace pixels

}  // namespace engine
