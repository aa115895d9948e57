// Lua bindings of particle systems, trail renderers and gradients.
#include "engine/Particles.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// Registers the gradient value types, which the particle and trail properties below pass to and
// from scripts.
static void BindGradientClasses() {
    lua::Class<Gradient>("Engine.Gradient")
        .Ctor<>()
        .Static("Single", &Gradient::Single)
        .Method("Evaluate", &Gradient::Evaluate)
        .Method("SetColorKeys", [](Gradient& g, std::vector<Color> colors, std::vector<float> times) {
            // Pairs colours with times by index. A colour without a time gets 0, and surplus times
            // are ignored: three colours with times 0 and 0.5 give keys at 0, 0.5 and 0. The alpha
            // keys are handed back unchanged, because SetKeys replaces both lists at once; it
            // takes them by value, so they are copied before the gradient changes.
            std::vector<GradientColorKey> keys;
            for (size_t i = 0; i < colors.size(); ++i) keys.push_back({colors[i], i < times.size() ? times[i] : 0.0f});
            g.SetKeys(std::move(keys), g.alphaKeys());
        })
        .Meta("__eq", [](const Gradient& a, const Gradient& b) { return a == b; });

    lua::Enum<ParticleSystemGradientMode>("Engine.ParticleSystemGradientMode")
        .Value("Color", ParticleSystemGradientMode::Color)
        .Value("Gradient", ParticleSystemGradientMode::Gradient)
        .Value("TwoColors", ParticleSystemGradientMode::TwoColors)
        .Value("TwoGradients", ParticleSystemGradientMode::TwoGradients)
        .Value("RandomColor", ParticleSystemGradientMode::RandomColor);

    // colorMax and gradientMax are second names for color and gradient, so a write through one
    // name shows through the other. Setting a field leaves mode as it was; only the constructors
    // choose it. The two-colour constructor takes the lower colour first: (red, blue) stores red
    // in colorMin, blue in color, and sets TwoColors. Evaluate is bound in two forms because a
    // member pointer doesn't carry default arguments; the short form uses r = 1.
    lua::Class<MinMaxGradient>("Engine.ParticleSystem.MinMaxGradient")
        .Ctor<>()
        .Ctor<Color>()
        .Ctor<Gradient>()
        .Ctor<Color, Color>()
        .Field("mode", &MinMaxGradient::mode)
        .Field("color", &MinMaxGradient::color)
        .Field("colorMin", &MinMaxGradient::colorMin)
        .Field("colorMax", &MinMaxGradient::color)
        .Field("gradient", &MinMaxGradient::gradient)
        .Field("gradientMin", &MinMaxGradient::gradientMin)
        .Field("gradientMax", &MinMaxGradient::gradient)
        .Method("Evaluate", [](MinMaxGradient& m, float t) { return m.Evaluate(t); })
        .Method("Evaluate", [](MinMaxGradient& m, float t, float r) { return m.Evaluate(t, r); });
}

// startColor is a plain-colour view of main.startColor: reading evaluates it at time 0 with r = 1,
// and writing replaces the whole value, so an earlier gradient or range is lost. mainStartColor
// and colorOverLifetimeColor return copies, so a script must assign a changed copy back. The short
// forms of Play, Pause, Stop and Clear include the children, and Simulate(t) also restarts;
// Simulate(t, false) leaves the children out but still restarts.
void BindParticleSystemClass() {
    // The modules are reached through properties of the system itself (a module copy would not
    // write back).
    lua::Class<ParticleSystem>("Engine.ParticleSystem")
        .Base<Component>()
        .Property("startColor", [](ParticleSystem& p) { return p.main.startColor.Evaluate(0); },
                  [](ParticleSystem& p, const Color& c) { p.main.startColor = MinMaxGradient(c); })
        .Property("mainStartColor", [](ParticleSystem& p) { return p.main.startColor; },
                  [](ParticleSystem& p, const MinMaxGradient& g) { p.main.startColor = g; })
        .Property("colorOverLifetimeColor", [](ParticleSystem& p) { return p.colorOverLifetime.color; },
                  [](ParticleSystem& p, const MinMaxGradient& g) { p.colorOverLifetime.color = g; })
        .Property("colorOverLifetimeEnabled", [](ParticleSystem& p) { return p.colorOverLifetime.enabled; },
                  [](ParticleSystem& p, bool e) { p.colorOverLifetime.enabled = e; })
        .Property("duration", [](ParticleSystem& p) { return p.main.duration; })
        .Property("loop", [](ParticleSystem& p) { return p.main.loop; }, [](ParticleSystem& p, bool l) { p.main.loop = l; })
        .Property("time", &ParticleSystem::time, &ParticleSystem::set_time)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("isPaused", &ParticleSystem::isPaused)
        .Property("isStopped", &ParticleSystem::isStopped)
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Method("Play", [](ParticleSystem& p) { p.Play(); })
        .Method("Play", &ParticleSystem::Play)
        .Method("Pause", [](ParticleSystem& p) { p.Pause(); })
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Stop", [](ParticleSystem& p) { p.Stop(); })
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", [](ParticleSystem& p) { p.Clear(); })
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Simulate", [](ParticleSystem& p, float t) { p.Simulate(t); })
        .Method("Simulate", [](ParticleSystem& p, float t, bool children) { p.Simulate(t, children); })
        .Method("Simulate", &ParticleSystem::Simulate);
}

// startColor and endColor are read-only, computed from colorGradient at 0 and 1, so a script
// changes them through the gradient. GetPosition throws std::out_of_range for an index outside the
// points, negative ones included, since -1 turns into a huge size_t.
void BindTrailRendererClass() {
    lua::Class<TrailRenderer>("Engine.TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("colorGradient", &TrailRenderer::colorGradient)
        .Property("startColor", &TrailRenderer::startColor)
        .Property("endColor", &TrailRenderer::endColor)
        .Property("positionCount", &TrailRenderer::positionCount)
        .Method("GetPosition", &TrailRenderer::GetPosition)
        .Method("AddPosition", &TrailRenderer::AddPosition)
        .Method("Clear", &TrailRenderer::Clear);
}
}  // namespace

// The one function here with external linkage. It registers the gradient types before the classes
// whose properties use them.
void BindParticlesClasses() {
    BindGradientClasses();
    BindParticleSystemClass();
    BindTrailRendererClass();
}
