#include "core/CoreModule.h"

#include "core/AppConst.h"
#include "engine/AssetBundle.h"

void RegisterCore() {
    // The launch configuration is a record that bundles carry (".asset" files naming it in "$type").
    engine::AssetBundle::RegisterRecordType("AppConst", [](std::string_view json, std::string* error) {
        return std::static_pointer_cast<engine::Object>(AppConst::FromJson(json, error));
    });
}
