/*
 * Applies one authored set of colours to a list of particle objects and restarts their effects.
 * Deserialize fills GoList and allState, and SetState pairs the object at index i with entry i of
 * the chosen state's PropList. Both lists therefore have to keep the same order.
 */
#include "ui/ParticleColorState.h"

#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "ui/StateGroup.h"

using namespace engine;

void ParticleColorState::SetState(int id) {
    // Without any states the call does nothing, and the id is not checked.
    if (allState.empty()) return;
    const PCState& state = stategroup::At(allState, id, "state");
    curDic = state.dic;
    for (size_t i = 0; i < GoList.size(); ++i) {
        GameObject* go = GoList[i].gameObject.get();
        // A skipped object still uses up its index: if the second of three handles is empty, the
        // third object takes PropList[2].
        if (!go) continue;
        const PCBaseItemProp& p = stategroup::At(state.PropList, static_cast<int>(i), "prop");
        auto* ps = go->GetComponent<ParticleSystem>();
        if (!ps) throw std::runtime_error("ParticleColorState.SetState: " + go->name() + " has no particle system");
        ps->main.startColor = MinMaxGradient(p.startColor);
        ps->colorOverLifetime.color = p.lifeColor;
        // The colours are set before the rewind and Play, so the restarted effect begins with
        // them.
        ps->set_time(0);
        ps->Play();
        // The trail is optional, unlike the particle system.
        if (auto* trail = go->GetComponent<TrailRenderer>()) trail->colorGradient = p.trailColor;
    }
}

void ParticleColorState::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Get(f, "m_state", m_state);
    if (auto it = f.find("GoList"); it != f.end() && it->is_array()) {
        GoList.clear();
        for (auto& e : *it) {
            PCBaseItem item;
            if (e.is_object())
                if (auto g = e.find("gameObject"); g != e.end()) item.gameObject = Handle<GameObject>(ctx.ResolveObject(*g));
            // An entry without an object is added too, which keeps the later indices in line with
            // PropList.
            GoList.push_back(item);
        }
    }
    auto it = f.find("allState");
    // Missing or malformed data leaves the present states untouched, because the list is cleared
    // only after this check.
    if (it == f.end() || !it->is_array()) return;
    allState.clear();
    for (auto& s : *it) {
        PCState st;
        if (s.is_object()) {
            fields::Get(s, "stateDesc", st.stateDesc);
            if (auto d = s.find("dic"); d != s.end() && d->is_object())
                for (auto& [k, v] : d->items())
                    if (v.is_string()) st.dic[k] = v.get<std::string>();
            if (auto pl = s.find("PropList"); pl != s.end() && pl->is_array())
                for (auto& pj : *pl) {
                    // Fields that are absent keep the defaults of PCBaseItemProp. A malformed
                    // gradient is reported, but the entry is still added, so the following ones
                    // keep their index.
                    PCBaseItemProp p;
                    if (pj.is_object()) {
                        fields::Col(pj, "startColor", p.startColor);
                        if (auto c = pj.find("lifeColor"); c != pj.end() && !ReadMinMaxGradient(*c, p.lifeColor))
                            ctx.Error("ParticleColorState: lifeColor is not a colour or gradient");
                        if (auto c = pj.find("trailColor"); c != pj.end() && !ReadGradient(*c, p.trailColor))
                            ctx.Error("ParticleColorState: trailColor is not a gradient");
                    }
                    st.PropList.push_back(p);
                }
        }
        allState.push_back(std::move(st));
    }
}
