#pragma once
// Particle systems and trail renderers as data: what a particle effect would draw with (start
// colour, colour over lifetime, simulation time, playing state) and a trail's points and colours.
// Headless: no particles are simulated or drawn; the values are kept for callers and tests.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;  // 0..1
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// Colour and alpha keys over 0..1, blended linearly between keys (clamped outside them).
class Gradient {
public:
    Gradient() = default;
    // A gradient of one colour (its alpha included).
    static Gradient Single(const Color& c);
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // White and opaque without keys.
    Color Evaluate(float time) const;
    bool operator==(const Gradient& o) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3, RandomColor = 4 };

// A colour, a gradient, or a range between two of either.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::white();       // Color mode; the upper colour of TwoColors
    Color colorMin = Color::white();    // lower colour of TwoColors
    Gradient gradient;                  // Gradient and RandomColor modes; upper of TwoGradients
    Gradient gradientMin;               // lower gradient of TwoGradients
    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : mode(ParticleSystemGradientMode::Color), color(c) {}
    MinMaxGradient(const Gradient& g) : mode(ParticleSystemGradientMode::Gradient), gradient(g) {}
    MinMaxGradient(const Color& lo, const Color& hi)
        : mode(ParticleSystemGradientMode::TwoColors), color(hi), colorMin(lo) {}
    MinMaxGradient(const Gradient& lo, const Gradient& hi)
        : mode(ParticleSystemGradientMode::TwoGradients), gradient(hi), gradientMin(lo) {}
    // The colour at time t (0..1) for a particle whose random value is r (0..1).
    Color Evaluate(float t, float r = 1) const;
    bool operator==(const MinMaxGradient& o) const;
};

class ParticleSystem : public Component {
    GLYPH_OBJECT(ParticleSystem, Component)
public:
    struct MainModule {
        MinMaxGradient startColor;
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;
    };

    MainModule main;
    ColorOverLifetimeModule colorOverLifetime;

    // Simulation time in seconds (set by Play from a stop, Simulate and the owner; not advanced
    // on its own: nothing is simulated).
    float time() const { return time_; }
    void set_time(float t) { time_ = t < 0 ? 0 : t; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_; }
    // Times Play and Clear ran (what tests read back).
    int playCount() const { return playCount_; }
    int clearCount() const { return clearCount_; }

    // withChildren: the systems of the child objects too.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Sets the simulation time (restart: from 0) and pauses, as a scrubbed preview does.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Fields: startColor [r, g, b, a] or {"gradient": ...}, duration, loop, playOnAwake,
    // startLifetime, colorOverLifetime {"enabled": b, "color": ...}.
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void Awake() override;

private:
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int playCount_ = 0;
    int clearCount_ = 0;
    template <class F> void ForEach(bool withChildren, F&& f);
};

// A trail left behind a moving object: its points and colours.
class TrailRenderer : public Renderer {
    GLYPH_OBJECT(TrailRenderer, Renderer)
public:
    float time = 5;  // seconds a point lives
    float startWidth = 1, endWidth = 1;
    bool emitting = true;
    Gradient colorGradient;
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)); }
    void AddPosition(const Vector3& p);
    // Removes every point.
    void Clear();
    int clearCount() const { return clearCount_; }

    // Fields: those of a renderer, and time, startWidth, endWidth, emitting, colorGradient.
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    std::vector<Vector3> points_;
    int clearCount_ = 0;
};

// Reads a gradient record: {"colorKeys": [[r, g, b, t], ...], "alphaKeys": [[a, t], ...]}.
bool ReadGradient(const nlohmann::json& j, Gradient& out);
// Reads a colour [r, g, b, a], {"gradient": g}, {"min": c, "max": c} or {"min": g, "max": g}.
bool ReadMinMaxGradient(const nlohmann::json& j, MinMaxGradient& out);

}  // namespace engine
