/*
 * Keeps the linked object's active state equal to the toggle's, once at start and then on each
 * change.
 */
#include "ui/Tab.h"

#include "engine/Serialization.h"

void Tab::Start() {
    Toggle::Start();
    ValueChange(isOn());
    // The listener captures a handle and checks it on each call, so it does not rely on this still
    // being alive.
    engine::Handle<Tab> self(this);
    onValueChanged().AddListener([self](bool v) {
        if (Tab* t = self.get()) t->ValueChange(v);
    });
}

void Tab::ValueChange(bool value) {
    engine::GameObject* go = m_connectGameobj.get();
    if (go && go->activeSelf() != value) go->SetActive(value);
}

void Tab::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    Toggle::Deserialize(f, ctx);
    if (auto it = f.find("m_connectGameobj"); it != f.end()) m_connectGameobj = ctx.ResolveObject(*it);
}
