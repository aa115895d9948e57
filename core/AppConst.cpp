#include "core/AppConst.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/Format.h"
#include "engine/GameObject.h"

std::string AppConst::xxteakey = build_settings::kXxteaKey;
EncryptMode AppConst::LuaEncrypt = EncryptMode::XXTEA;
bool AppConst::LuaByteCode = true;
std::string AppConst::publickey = build_settings::kScriptPublicKey;
std::string AppConst::ABEncryptKey;

const std::string AppConst::AppConstAssetPath = "Assets/AssetsPackage/Config";
const std::string AppConst::AppConstAssetFileName = FormatText("{0}/{1}.asset", {AppConst::AppConstAssetPath, "AppConst"});

const char* EncryptModeName(EncryptMode m) {
    switch (m) {
        case EncryptMode::NONE: return "NONE";
        case EncryptMode::XXTEA: return "XXTEA";
        case EncryptMode::SIGNATURE: return "SIGNATURE";
    }
    return "NONE";
}

bool ParseEncryptMode(std::string_view t, EncryptMode& out) {
    if (t == "NONE" || t == "0") { out = EncryptMode::NONE; return true; }
    if (t == "XXTEA" || t == "1") { out = EncryptMode::XXTEA; return true; }
    if (t == "SIGNATURE" || t == "2") { out = EncryptMode::SIGNATURE; return true; }
    return false;
}

AppConst::AppConst() : xxtea_key(build_settings::kXxteaKey), public_key(build_settings::kScriptPublicKey) {
    set_name("AppConst");
}

void AppConst::ResetCopies() {
    xxteakey = build_settings::kXxteaKey;
    LuaEncrypt = EncryptMode::XXTEA;
    LuaByteCode = true;
    publickey = build_settings::kScriptPublicKey;
    ABEncryptKey.clear();
}

std::shared_ptr<AppConst> AppConst::FromJson(std::string_view text, std::string* error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const std::string& e) -> std::shared_ptr<AppConst> {
        if (error) *error = e;
        return nullptr;
    };
    if (j.is_discarded() || !j.is_object()) return fail("configuration is not a JSON object");
    auto a = std::make_shared<AppConst>();
    try {
        if (j.contains("xxtea_key")) a->xxtea_key = j["xxtea_key"].get<std::string>();
        if (j.contains("public_key")) a->public_key = j["public_key"].get<std::string>();
        if (j.contains("encryptMode")) {
            auto& m = j["encryptMode"];
            if (!m.is_string() && !m.is_number_integer()) return fail("encryptMode must be a name or a whole number");
            std::string t = m.is_string() ? m.get<std::string>() : std::to_string(m.get<int64_t>());
            if (!ParseEncryptMode(t, a->encryptMode)) return fail("unknown encryptMode " + t);
        }
        if (j.contains("useLuaByteCode")) a->useLuaByteCode = j["useLuaByteCode"].get<bool>();
        if (j.contains("AssetBundleEncryptKey")) a->AssetBundleEncryptKey = j["AssetBundleEncryptKey"].get<std::string>();
        if (j.contains("Resolution")) {
            auto& r = j["Resolution"];
            // A number beyond float's range is refused, not converted.
            auto side = [](const nlohmann::json& v) {
                if (!v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()))
                    throw std::runtime_error("Resolution must hold two numbers");
                return static_cast<float>(v.get<double>());
            };
            if (r.is_array() && r.size() == 2) a->Resolution = {side(r[0]), side(r[1])};
            else if (r.is_object())
                a->Resolution = {r.contains("x") ? side(r["x"]) : 1080.0f, r.contains("y") ? side(r["y"]) : 1920.0f};
            else return fail("Resolution must be [width, height]");
        }
    } catch (const std::exception& e) {
        return fail(std::string("bad configuration field: ") + e.what());
    }
    return a;
}

std::string AppConst::ToJson() const {
    nlohmann::json j = {{"xxtea_key", xxtea_key},
                        {"public_key", public_key},
                        {"encryptMode", EncryptModeName(encryptMode)},
                        {"useLuaByteCode", useLuaByteCode},
                        {"AssetBundleEncryptKey", AssetBundleEncryptKey},
                        {"Resolution", {Resolution.x, Resolution.y}}};
    return j.dump(2);
}

void MACRO_DEFINE::Init() {
    engine::GameObject* reporter = engine::GameObject::Find("Reporter");
    if (reporter) reporter->SetActive(!RELEASE);
}
