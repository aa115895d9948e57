#include "core/AppConst.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/JsonData.h"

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

namespace {

// A field's value as the configuration file shows it (long texts cut short).
std::string Shown(const nlohmann::json& v) {
    std::string t = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return t.size() > 60 ? t.substr(0, 57) + "..." : t;
}

// A field of the wrong type or value, named with what it should hold and what it holds.
struct BadField {
    std::string text;
};

[[noreturn]] void Bad(const char* field, const char* expected, const nlohmann::json& v) {
    throw BadField{std::string("field ") + field + " must be " + expected + ", not " + engine::json_data::Kind(v) + " " +
                   Shown(v)};
}

std::string Text(const nlohmann::json& v, const char* field) {
    if (!v.is_string()) Bad(field, "a text", v);
    return v.get<std::string>();
}

// A number within float's range (a larger one is refused, not converted).
float Side(const nlohmann::json& v) {
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()))
        Bad("Resolution", "[width, height] with two numbers", v);
    return static_cast<float>(v.get<double>());
}

}  // namespace

std::shared_ptr<AppConst> AppConst::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& e) -> std::shared_ptr<AppConst> {
        if (error) *error = e;
        return nullptr;
    };
    nlohmann::json j;
    std::string why;
    // (the nesting limit bounds the recursion of showing a wrong value)
    if (!engine::json_data::Parse(text, j, why)) return fail("configuration is not a JSON object: " + why);
    if (!j.is_object()) return fail("configuration is not a JSON object");
    auto a = std::make_shared<AppConst>();
    try {
        if (auto f = j.find("xxtea_key"); f != j.end()) a->xxtea_key = Text(*f, "xxtea_key");
        if (auto f = j.find("public_key"); f != j.end()) a->public_key = Text(*f, "public_key");
        if (auto f = j.find("encryptMode"); f != j.end()) {
            const char* expected = "NONE, XXTEA or SIGNATURE (or 0, 1 or 2)";
            if (!f->is_string() && !f->is_number_integer()) Bad("encryptMode", expected, *f);
            std::string t = f->is_string() ? f->get<std::string>() : std::to_string(f->get<int64_t>());
            if (!ParseEncryptMode(t, a->encryptMode)) Bad("encryptMode", expected, *f);
        }
        if (auto f = j.find("useLuaByteCode"); f != j.end()) {
            if (!f->is_boolean()) Bad("useLuaByteCode", "a boolean (true or false)", *f);
            a->useLuaByteCode = f->get<bool>();
        }
        if (auto f = j.find("AssetBundleEncryptKey"); f != j.end()) a->AssetBundleEncryptKey = Text(*f, "AssetBundleEncryptKey");
        if (auto f = j.find("Resolution"); f != j.end()) {
            const nlohmann::json& r = *f;
            if (r.is_array() && r.size() == 2) a->Resolution = {Side(r[0]), Side(r[1])};
            else if (r.is_object())
                a->Resolution = {r.contains("x") ? Side(r["x"]) : 1080.0f, r.contains("y") ? Side(r["y"]) : 1920.0f};
            else Bad("Resolution", "[width, height] with two numbers", r);
        }
    } catch (const BadField& e) {
        return fail(e.text);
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
