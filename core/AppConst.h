#pragma once
// The launch configuration asset and the process-wide copies of its values.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

enum class EncryptMode : int { NONE = 0, XXTEA = 1, SIGNATURE = 2 };

const char* EncryptModeName(EncryptMode m);
// Parses "NONE", "XXTEA", "SIGNATURE" or a number; false when unknown.
bool ParseEncryptMode(std::string_view text, EncryptMode& out);

class AppConst : public engine::Object {
    GLYPH_OBJECT(AppConst, engine::Object)
public:
    AppConst();

    // Asset fields, in their serialised order.
    std::string xxtea_key;
    std::string public_key;
    EncryptMode encryptMode = EncryptMode::XXTEA;
    bool useLuaByteCode = true;
    std::string AssetBundleEncryptKey;
    engine::Vector2 Resolution{1080, 1920};

    // Process-wide copies.
    static std::string xxteakey;
    static EncryptMode LuaEncrypt;
    static bool LuaByteCode;
    static std::string publickey;
    static std::string ABEncryptKey;

    static const std::string AppConstAssetPath;
    static const std::string AppConstAssetFileName;

    // Reads the asset's data file (JSON with the field names above; missing fields keep their defaults).
    // Returns nullptr and sets error when the text is not a configuration record.
    static std::shared_ptr<AppConst> FromJson(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;
    // Puts the copies back to their initial values (tests).
    static void ResetCopies();
};

// Server base addresses of the asset service's downloads; empty until set.
class URLSetting {
public:
    static const std::string& SERVER_MANIFEST_URL() { return manifest_; }
    static void set_SERVER_MANIFEST_URL(std::string v) { manifest_ = std::move(v); }
    static const std::string& SERVER_RESOURCE_URL() { return resource_; }
    static void set_SERVER_RESOURCE_URL(std::string v) { resource_ = std::move(v); }
    static const std::string& APP_DOWNLOAD_URL() { return app_; }
    static void set_APP_DOWNLOAD_URL(std::string v) { app_ = std::move(v); }
    static const std::string& REPORT_ERROR_URL() { return report_; }
    static void set_REPORT_ERROR_URL(std::string v) { report_ = std::move(v); }

private:
    static inline std::string manifest_, resource_, app_, report_;
};

class MACRO_DEFINE {
public:
    static inline bool RELEASE = true;
    // Shows the on-screen log viewer "Reporter" exactly when RELEASE is false.
    static void Init();
};
