/*
 * Loads the debugger settings from authored JSON; a missing or wrongly typed field leaves the
 * member's current value in place.
 */
#include "platform/Reporter.h"

#include <nlohmann/json.hpp>

#include "engine/Serialization.h"


void Reporter::Deserialize(const nlohmann::json& fields, engine::SerializationContext&) {
    if (fields.contains("remoteDebug") && fields["remoteDebug"].is_boolean()) remoteDebug = fields["remoteDebug"].get<bool>();
    if (fields.contains("debugAddress") && fields["debugAddress"].is_string()) debugAddress = fields["debugAddress"].get<std::string>();
    if (fields.contains("debugPort")) {
        // Accepts text or an integer, so both "8818" and 8818 store "8818".
        const auto& p = fields["debugPort"];
        if (p.is_string()) debugPort = p.get<std::string>();
        else if (p.is_number_integer()) debugPort = std::to_string(p.get<long long>());
    }
}
