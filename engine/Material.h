#pragma once
// A material: a shader name, named float, colour, vector and texture properties, and enabled
// keywords. Headless: nothing is drawn; the values are kept so that callers and tests can read back
// what was set.
//
// Record format (a material asset in a bundle or a data file):
//   {"name": "GuideMask", "shader": "UI/Default", "renderQueue": 3000,
//    "floats":   {"_Silder": 0.5},
//    "colors":   {"_Color": [r, g, b, a]},          (alpha may be left out: 1)
//    "vectors":  {"_Center": [x, y, z, w]},         (missing components are 0)
//    "textures": {"_MainTex": "Assets/AssetsPackage/UI/mask.png"},
//    "keywords": ["_USE_MASK"]}
// Every member is optional. A texture reference is a package path; it is looked up through the
// asset resolver, and the path is kept even when nothing answers for it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Material : public Object {
    GLYPH_OBJECT(Material, Object)
public:
    Material() = default;
    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}
    // A new material with the same shader, properties and keywords (an instance of source).
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    // Reads a record (format above). Returns nullptr and sets error when the record is malformed.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& record, std::string* error = nullptr);
    static std::shared_ptr<Material> Parse(std::string_view text, std::string* error = nullptr);
    // The record of this material (textures by their package paths).
    nlohmann::json ToJson() const;

    const std::string& shaderName() const { return shaderName_; }

    // Whether any property of that name has been set (of any kind).
    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;  // (0, 0, 0, 0) when unset
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;  // zero when unset
    // Textures are engine assets of any texture class; path is the package path, when known.
    void SetTexture(std::string_view name, std::shared_ptr<Object> texture, std::string path = {});
    std::shared_ptr<Object> GetTexture(std::string_view name) const;
    std::string GetTexturePath(std::string_view name) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Object> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Object> t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Enabled keywords in the order they were first enabled.
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    void set_shaderKeywords(std::vector<std::string> k);

    int renderQueue() const { return renderQueue_; }
    void set_renderQueue(int q) { renderQueue_ = q; }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }

private:
    struct TextureSlot {
        std::shared_ptr<Object> texture;
        std::string path;
    };
    std::string shaderName_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;  // -1: the shader's own queue
};

}  // namespace engine
