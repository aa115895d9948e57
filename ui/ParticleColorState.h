#pragma once
// Particle colour states: authored objects with particle systems and states giving each one a
// start colour, a colour over lifetime and a trail gradient; switching restarts the effects.
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Particles.h"

struct PCBaseItem {
    engine::Handle<engine::GameObject> gameObject;
};

struct PCBaseItemProp {
    engine::Color startColor = engine::Color::white();
    engine::MinMaxGradient lifeColor;
    engine::Gradient trailColor;
};

struct PCState {
    std::vector<PCBaseItemProp> PropList;
    std::string stateDesc;
    std::map<std::string, std::string> dic;
};

class ParticleColorState : public engine::MonoBehaviour {
    GLYPH_OBJECT(ParticleColorState, engine::MonoBehaviour)
public:
    int m_state = 0;
    std::vector<PCBaseItem> GoList;
    std::vector<PCState> allState;
    std::map<std::string, std::string> curDic;  // the texts of the state last applied

    // Applies state id to every object in order and restarts its particle system. A bad index
    // throws std::out_of_range, an object without a particle system std::runtime_error (the
    // objects before it stay changed).
    void SetState(int id);

    // Fields: m_state, GoList [{"gameObject": ref}], allState [{"PropList": [{"startColor": [r,g,b,a],
    // "lifeColor": gradient, "trailColor": gradient}], "stateDesc": text, "dic": {text: text}}].
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
