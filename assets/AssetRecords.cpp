// Record classes that bundles can carry (".asset" files whose JSON names them in "$type").
#include "engine/AssetBundle.h"
#include "launch/AppConst.h"

namespace {

const bool registered = [] {
    engine::AssetBundle::RegisterRecordType("AppConst", [](std::string_view json, std::string* error) {
        return std::static_pointer_cast<engine::Object>(AppConst::FromJson(json, error));
    });
    return true;
}();

}  // namespace
