/*
 * Evaluates colour gradients, reads them from JSON, and keeps the playback state of particle
 * systems and trails. Gradients hold separate colour and alpha keys, which SetKeys sorts so that
 * one sampling routine can serve both. The JSON readers build into locals and write their output
 * on success, which lets the Deserialize methods report an error and go on with the earlier value.
 * Playback is a small state machine of two flags, a time and counters; no particles are simulated
 * here.
 */
#include "engine/Particles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

namespace engine {

namespace {

// Does not clamp t; the callers here pass fractions already within 0 to 1.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Value of sorted keys at t: the key's value before the first and after the last key, linear between.
template <class K, class V, class Get, class Mix>
V Sample(const std::vector<K>& keys, float t, V none, Get get, Mix mix) {
    // Without keys there is nothing to read from, and front() on an empty vector is undefined, so
    // the caller's fallback is returned.
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    // Finds the first key at or after t and mixes it with the one before. With values 0, 1, 0 at
    // times 0, 0.4, 1, t = 0.7 lies halfway from 0.4 to 1 and gives 0.5. Two keys at the same time
    // make a hard step: the first one's value applies at that time, the second one's just after
    // it.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Types are checked first because get<float>() throws on a string or other non-number. On
    // failure out is left untouched.
    for (auto& v : j) if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    return true;
}

}  // namespace

Gradient Gradient::Single(const Color& c) {
    Gradient g;
    // Equal keys at both ends make the result constant. The opacity goes into the alpha keys,
    // since Evaluate overwrites the alpha of the colour keys.
    g.SetKeys({{Color(c.r, c.g, c.b, 1), 0}, {Color(c.r, c.g, c.b, 1), 1}}, {{c.a, 0}, {c.a, 1}});
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    for (auto& k : colors) k.time = std::clamp(k.time, 0.0f, 1.0f);
    for (auto& k : alphas) k.time = std::clamp(k.time, 0.0f, 1.0f);
    // Sample relies on ascending times. Clamping comes first, so a key at 1.5 is sorted as 1, and
    // the stable sort keeps the given order of keys that share a time, which decides the two sides
    // of a hard step.
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colors);
    alphaKeys_ = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    // Colour and alpha are sampled independently, so their keys need not line up. A gradient
    // without any keys gives opaque white.
    Color c = Sample(colorKeys_, t, Color::white(), [](const GradientColorKey& k) { return k.color; }, &LerpColor);
    c.a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; }, &Lerp);
    return c;
}

// Compares the stored keys, not the resulting curve: two gradients that evaluate alike but have
// different keys are unequal.
bool Gradient::operator==(const Gradient& o) const {
    if (colorKeys_.size() != o.colorKeys_.size() || alphaKeys_.size() != o.alphaKeys_.size()) return false;
    for (size_t i = 0; i < colorKeys_.size(); ++i)
        if (!(colorKeys_[i].color == o.colorKeys_[i].color) || colorKeys_[i].time != o.colorKeys_[i].time) return false;
    for (size_t i = 0; i < alphaKeys_.size(); ++i)
        if (alphaKeys_[i].alpha != o.alphaKeys_[i].alpha || alphaKeys_[i].time != o.alphaKeys_[i].time) return false;
    return true;
}

// t is the position along a gradient; r is the caller's random pick. In the two-value modes r
// blends from the minimum to the maximum: black and white with r = 0.25 give a grey of 0.25.
// RandomColor ignores t and uses r as the position.
Color MinMaxGradient::Evaluate(float t, float r) const {
    r = std::clamp(r, 0.0f, 1.0f);
    switch (mode) {
        case ParticleSystemGradientMode::Color: return color;
        case ParticleSystemGradientMode::Gradient: return gradient.Evaluate(t);
        case ParticleSystemGradientMode::TwoColors: return LerpColor(colorMin, color, r);
        case ParticleSystemGradientMode::TwoGradients: return LerpColor(gradientMin.Evaluate(t), gradient.Evaluate(t), r);
        case ParticleSystemGradientMode::RandomColor: return gradient.Evaluate(r);
    }
    return color;
}

// Looks just at the fields the mode uses, so leftovers from another mode don't make two values
// differ. The default branch serves Gradient and RandomColor, which both read the one gradient.
bool MinMaxGradient::operator==(const MinMaxGradient& o) const {
    if (mode != o.mode) return false;
    switch (mode) {
        case ParticleSystemGradientMode::Color: return color == o.color;
        case ParticleSystemGradientMode::TwoColors: return color == o.color && colorMin == o.colorMin;
        case ParticleSystemGradientMode::TwoGradients: return gradient == o.gradient && gradientMin == o.gradientMin;
        default: return gradient == o.gradient;
    }
}

// A colour key is [r, g, b, time] and an alpha key is [alpha, time]. A missing list counts as
// empty and falls back to white or full opacity on evaluation, while one malformed key rejects the
// whole gradient.
bool ReadGradient(const nlohmann::json& j, Gradient& out) {
    if (!j.is_object()) return false;
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    if (auto it = j.find("colorKeys"); it != j.end()) {
        if (!it->is_array()) return false;
        for (auto& k : *it) {
            if (!k.is_array() || k.size() != 4) return false;
            Color c;
            // The first three entries are repacked as an array so that ReadColor checks their
            // types and sets alpha to 1. [1, 0, 0, 0.5] becomes red at time 0.5.
            if (!ReadColor(nlohmann::json{k[0], k[1], k[2]}, c) || !k[3].is_number()) return false;
            colors.push_back({c, k[3].get<float>()});
        }
    }
    if (auto it = j.find("alphaKeys"); it != j.end()) {
        if (!it->is_array()) return false;
        for (auto& k : *it) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
            alphas.push_back({k[0].get<float>(), k[1].get<float>()});
        }
    }
    out.SetKeys(std::move(colors), std::move(alphas));
    return true;
}

bool ReadMinMaxGradient(const nlohmann::json& j, MinMaxGradient& out) {
    Color c;
    // The JSON shape picks the mode: an array is a colour, an object with "gradient" is one
    // gradient, and an object with "min" and "max" is a pair.
    if (ReadColor(j, c)) {
        out = MinMaxGradient(c);
        return true;
    }
    if (!j.is_object()) return false;
    if (auto it = j.find("gradient"); it != j.end()) {
        Gradient g;
        if (!ReadGradient(*it, g)) return false;
        out = MinMaxGradient(g);
        return true;
    }
    auto lo = j.find("min"), hi = j.find("max");
    if (lo == j.end() || hi == j.end()) return false;
    Color a, b;
    // Both ends must be of the same kind; a colour paired with a gradient passes neither test and
    // is refused.
    if (ReadColor(*lo, a) && ReadColor(*hi, b)) {
        out = MinMaxGradient(a, b);
        return true;
    }
    Gradient ga, gb;
    if (ReadGradient(*lo, ga) && ReadGradient(*hi, gb)) {
        out = MinMaxGradient(ga, gb);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- ParticleSystem

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    // A component without a game object has no hierarchy to search, so the action applies to it
    // alone.
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Awake() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Time restarts from a stopped state, while a paused system resumes where it was. Calling
        // this on a playing system keeps its time but still raises playCount_.
        if (!p.playing_ && !p.paused_) p.time_ = 0;
        p.playing_ = true;
        p.paused_ = false;
        ++p.playCount_;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // A stopped system is left stopped; marking it paused would make the next Play resume from
        // the old time instead of 0.
        if (p.playing_) { p.playing_ = false; p.paused_ = true; }
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { ++p.clearCount_; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEach(withChildren, [t, restart](ParticleSystem& p) {
        // With time_ at 2, t = 0.5 passes 2.5, or 0.5 on a restart. The system ends up paused, so
        // a later Play continues from the simulated time rather than resetting it.
        p.set_time(restart ? t : p.time_ + t);
        p.playing_ = false;
        p.paused_ = true;
    });
}

void ParticleSystem::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    // A missing startColor is no error. A malformed one is reported, the current value stays, and
    // the remaining fields are still read.
    if (auto it = f.find("startColor"); it != f.end() && !ReadMinMaxGradient(*it, main.startColor))
        ctx.Error("particle system startColor is not a colour or gradient");
    fields::Get(f, "duration", main.duration);
    fields::Get(f, "loop", main.loop);
    fields::Get(f, "playOnAwake", main.playOnAwake);
    fields::Get(f, "startLifetime", main.startLifetime);
    if (auto it = f.find("colorOverLifetime"); it != f.end() && it->is_object()) {
        fields::Get(*it, "enabled", colorOverLifetime.enabled);
        if (auto c = it->find("color"); c != it->end() && !ReadMinMaxGradient(*c, colorOverLifetime.color))
            ctx.Error("particle system colorOverLifetime colour is not a colour or gradient");
    }
}

// ---------------------------------------------------------------- TrailRenderer

void TrailRenderer::AddPosition(const Vector3& p) { points_.push_back(p); }

void TrailRenderer::Clear() {
    points_.clear();
    ++clearCount_;
}

void TrailRenderer::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    // The base class reads its own fields from the same JSON object first.
    Renderer::Deserialize(f, ctx);
    fields::Get(f, "time", time);
    fields::Get(f, "startWidth", startWidth);
    fields::Get(f, "endWidth", endWidth);
    fields::Get(f, "emitting", emitting);
    // Takes the plain gradient form; a bare colour array, which startColor accepts, is an error
    // here.
    if (auto it = f.find("colorGradient"); it != f.end() && !ReadGradient(*it, colorGradient))
        ctx.Error("trail renderer colorGradient is not a gradient");
}

}  // namespace engine
