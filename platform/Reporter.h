#pragma once
// The on-screen log viewer's stand-in: the component on the scene object "Reporter". The Lua host
// reads its remote-debug switch, address text and port text to start the remote script debugger.
#include <string>

#include "engine/GameObject.h"

class Reporter : public engine::MonoBehaviour {
    GLYPH_OBJECT(Reporter, engine::MonoBehaviour)
public:
    bool remoteDebug = false;
    std::string debugAddress;  // host name or address of the debugger
    std::string debugPort;     // as typed into the viewer

    // Authored fields: {"remoteDebug": true, "debugAddress": "127.0.0.1", "debugPort": "8818"}.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
