/*
 * Switches a group of objects between stored looks. Deserialize fills GoList with the objects and
 * allState with one property list per state, and the two are matched by position. SetState walks
 * the objects and, for each, first applies the active flag and then the look. The group's flags
 * decide which properties are touched at all.
 */
#include "ui/StateGroup.h"

#include "engine/Lifetime.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace stategroup {

// The result tells the caller whether to go on with the look. With the flag off the object's
// activity is left alone and the look is still applied; with it on, an item being switched off
// gets no look.
bool ApplyActive(const StateFlags& f, const UIBaseItem& item, const UIBaseItemProp& p) {
    if (!f.m_bActiveProp) return true;
    if (GameObject* go = item.gameObject.get()) go->SetActive(p.active);
    return p.active;
}

void ApplyLook(const StateFlags& f, const UIBaseItem& item, GameObject& go, const UIBaseItemProp& p) {
    if (f.m_bSpriteProp)
        if (Image* img = item.image.get()) img->set_sprite(p.sprite);
    // The two positions exclude each other: when both flags are set, the local position wins and
    // the anchored one is ignored.
    if (f.m_bPosProp) {
        go.transform()->set_localPosition(p.pos);
    } else if (f.m_bAnchorsPostionProp) {
        // An object with a plain transform has no anchored position and is skipped.
        if (auto* rt = dynamic_cast<RectTransform*>(go.transform())) rt->set_anchoredPosition3D(p.anchorsPosition3d);
    }
    if (f.m_bScaleProp) go.transform()->set_localScale(p.scale);
    if (f.m_bRotationProp) go.transform()->set_localRotation(p.rotation);
}

void ReadFlags(const nlohmann::json& f, StateFlags& flags) {
    fields::Get(f, "m_bSpriteProp", flags.m_bSpriteProp);
    fields::Get(f, "m_bPosProp", flags.m_bPosProp);
    fields::Get(f, "m_bAnchorsPostionProp", flags.m_bAnchorsPostionProp);
    fields::Get(f, "m_bScaleProp", flags.m_bScaleProp);
    fields::Get(f, "m_bRotationProp", flags.m_bRotationProp);
    fields::Get(f, "m_bActiveProp", flags.m_bActiveProp);
}

void ReadItems(const nlohmann::json& f, SerializationContext& ctx, std::vector<UIBaseItem>& out) {
    auto it = f.find("GoList");
    if (it == f.end() || !it->is_array()) return;
    out.clear();
    for (auto& e : *it) {
        UIBaseItem item;
        if (e.is_object()) {
            if (auto g = e.find("gameObject"); g != e.end()) item.gameObject = Handle<GameObject>(ctx.ResolveObject(*g));
            if (auto i = e.find("image"); i != e.end()) item.image = Handle<Image>(dynamic_cast<Image*>(ctx.ResolveComponent(*i)));
        }
        // A malformed entry still adds an empty item, so later objects keep the index that pairs
        // them with their properties. If entry 1 of three is bad, object 2 still uses property 2.
        out.push_back(item);
    }
}

void ReadProp(const nlohmann::json& j, SerializationContext& ctx, UIBaseItemProp& p) {
    if (!j.is_object()) return;
    if (auto s = j.find("sprite"); s != j.end()) p.sprite = ctx.ResolveAssetAs<Sprite>(*s);
    fields::Vec3(j, "pos", p.pos);
    fields::Vec3(j, "scale", p.scale);
    fields::Vec3(j, "anchorsPosition3d", p.anchorsPosition3d);
    // Anything but an array of four numbers' length leaves the rotation at its earlier value.
    if (auto r = j.find("rotation"); r != j.end() && r->is_array() && r->size() == 4)
        p.rotation = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
    fields::Get(j, "active", p.active);
}

}  // namespace stategroup

void StateGroup::SetState(int id) {
    if (allState.empty()) return;
    // Activating an object runs its scripts, which may destroy it or this group, or replace the
    // lists: the pass applies the lists as they were when it began, and re-checks after each
    // activation. The scope keeps this group's memory while it does.
    CallOutScope scope;
    // Both lists are copies, so the references taken in the loop stay valid even if a script
    // replaces the members.
    const std::vector<UIBaseItemProp> props = stategroup::At(allState, id, "state").PropList;
    const std::vector<UIBaseItem> items = GoList;
    for (size_t i = 0; i < items.size(); ++i) {
        // An empty item is passed over before its property entry is looked up.
        if (!items[i].gameObject) continue;
        const UIBaseItemProp& p = stategroup::At(props, static_cast<int>(i), "prop");
        if (!stategroup::ApplyActive(*this, items[i], p)) continue;
        // The look step reads this group's flags, so the pass ends once a script has destroyed the
        // group.
        if (IsDestroyed()) return;
        // The handle is read again because the activation may have destroyed the object.
        if (GameObject* go = items[i].gameObject.get()) stategroup::ApplyLook(*this, items[i], *go, p);
    }
}

void StateGroup::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Get(f, "m_state", m_state);
    stategroup::ReadFlags(f, *this);
    stategroup::ReadItems(f, ctx, GoList);
    if (auto it = f.find("allState"); it != f.end() && it->is_array()) {
        allState.clear();
        for (auto& s : *it) {
            UIState st;
            if (s.is_object()) {
                fields::Get(s, "stateDesc", st.stateDesc);
                if (auto pl = s.find("PropList"); pl != s.end() && pl->is_array())
                    for (auto& pj : *pl) {
                        UIBaseItemProp p;
                        stategroup::ReadProp(pj, ctx, p);
                        st.PropList.push_back(p);
                    }
            }
            // A state that is not an object is stored empty, so the states after it keep their
            // ids.
            allState.push_back(std::move(st));
        }
    }
}
