/*
 * Holds a material's values in one map per property kind and converts them from and to JSON
 * records. Parse turns text into JSON and hands it to FromJson, which fills a new material section
 * by section and gives up at the first malformed member, so a caller gets a complete material or
 * null. Keywords from records and setters pass through EnableKeyword, which keeps the list free of
 * duplicates.
 */
#include "engine/Material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Serialization.h"

namespace engine {

// The base starts fresh instead of being copied, so only the name is carried over from it.
// Property maps are copied and can then change independently, but the texture objects in them are
// shared with source.
Material::Material(const Material& source)
    : Object(),
      shaderName_(source.shaderName_),
      floats_(source.floats_),
      colors_(source.colors_),
      vectors_(source.vectors_),
      textures_(source.textures_),
      keywords_(source.keywords_),
      renderQueue_(source.renderQueue_) {
    set_name(source.name());
}

namespace {

// Writes only as many elements as the array has, so the caller's defaults stay in the rest: [1, 0,
// 0] read over {0, 0, 0, 1} keeps alpha 1. out needs room for maxCount values and may be partly
// written on failure.
bool ReadFloats(const nlohmann::json& arr, float* out, size_t minCount, size_t maxCount) {
    if (!arr.is_array() || arr.size() < minCount || arr.size() > maxCount) return false;
    for (size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_number()) return false;
        out[i] = arr[i].get<float>();
    }
    return true;
}

// Callers may pass a null error when they do not want the text.
bool Fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& rec, std::string* error) {
    if (!rec.is_object()) {
        Fail(error, "material record is not an object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Null means the member is absent. A member present with the JSON value null is still
    // returned, and then fails its type check.
    auto section = [&](const char* key) -> const nlohmann::json* {
        auto it = rec.find(key);
        if (it == rec.end()) return nullptr;
        return &*it;
    };
    if (auto* s = section("name")) {
        if (!s->is_string()) { Fail(error, "material \"name\" is not a text"); return nullptr; }
        m->set_name(s->get<std::string>());
    }
    if (auto* s = section("shader")) {
        if (!s->is_string()) { Fail(error, "material \"shader\" is not a text"); return nullptr; }
        m->shaderName_ = s->get<std::string>();
    }
    if (auto* s = section("renderQueue")) {
        // A number written with a fraction, such as 3000.0, is refused too.
        if (!s->is_number_integer()) { Fail(error, "material \"renderQueue\" is not an integer"); return nullptr; }
        m->renderQueue_ = s->get<int>();
    }
    // The branches below tell the sections apart by first letter, with textures as the fallback,
    // so a further section needs a letter of its own and a branch.
    for (const char* key : {"floats", "colors", "vectors", "textures"}) {
        const nlohmann::json* s = section(key);
        if (!s) continue;
        if (!s->is_object()) { Fail(error, std::string("material \"") + key + "\" is not an object"); return nullptr; }
        for (auto& [name, v] : s->items()) {
            std::string where = std::string("material ") + key + " \"" + name + "\"";
            if (key[0] == 'f') {
                if (!v.is_number()) { Fail(error, where + " is not a number"); return nullptr; }
                m->floats_[name] = v.get<float>();
            } else if (key[0] == 'c') {
                float c[4] = {0, 0, 0, 1};
                if (!ReadFloats(v, c, 3, 4)) { Fail(error, where + " needs 3 or 4 numbers"); return nullptr; }
                m->colors_[name] = Color(c[0], c[1], c[2], c[3]);
            } else if (key[0] == 'v') {
                float c[4] = {0, 0, 0, 0};
                if (!ReadFloats(v, c, 1, 4)) { Fail(error, where + " needs 1 to 4 numbers"); return nullptr; }
                m->vectors_[name] = Vector4(c[0], c[1], c[2], c[3]);
            } else {
                if (!v.is_string()) { Fail(error, where + " is not a package path"); return nullptr; }
                std::string path = v.get<std::string>();
                std::shared_ptr<Object> tex;
                // An empty path is never looked up. Without a resolver or an answer the slot is
                // still stored, with a null texture, so the path survives a later ToJson.
                if (const AssetResolver& r = GetAssetResolver(); r && !path.empty()) tex = r(path, {});
                m->textures_[name] = TextureSlot{std::move(tex), std::move(path)};
            }
        }
    }
    if (auto* s = section("keywords")) {
        if (!s->is_array()) { Fail(error, "material \"keywords\" is not a list"); return nullptr; }
        for (auto& k : *s) {
            if (!k.is_string()) { Fail(error, "material keyword is not a text"); return nullptr; }
            // A repeated keyword is dropped: ["A", "B", "A"] gives A, B.
            m->EnableKeyword(k.get<std::string>());
        }
    }
    return m;
}

std::shared_ptr<Material> Material::Parse(std::string_view text, std::string* error) {
    nlohmann::json rec = nlohmann::json::parse(text, nullptr, false);
    if (rec.is_discarded()) {
        Fail(error, "material record is not valid JSON");
        return nullptr;
    }
    return FromJson(rec, error);
}

// Leaves out whatever FromJson would fill in by default (empty name, queue -1, empty sections);
// the shader is written even when empty.
nlohmann::json Material::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    if (!name().empty()) j["name"] = name();
    j["shader"] = shaderName_;
    if (renderQueue_ != -1) j["renderQueue"] = renderQueue_;
    if (!floats_.empty()) {
        auto& o = j["floats"] = nlohmann::json::object();
        for (auto& [k, v] : floats_) o[k] = v;
    }
    if (!colors_.empty()) {
        auto& o = j["colors"] = nlohmann::json::object();
        for (auto& [k, c] : colors_) o[k] = {c.r, c.g, c.b, c.a};
    }
    if (!vectors_.empty()) {
        auto& o = j["vectors"] = nlohmann::json::object();
        for (auto& [k, v] : vectors_) o[k] = {v.x, v.y, v.z, v.w};
    }
    if (!textures_.empty()) {
        auto& o = j["textures"] = nlohmann::json::object();
        // Only the path is written, so a texture set without one is saved as "" and reads back as
        // a slot with no texture.
        for (auto& [k, t] : textures_) o[k] = t.path;
    }
    if (!keywords_.empty()) j["keywords"] = keywords_;
    return j;
}

// Each kind has its own map, so one name may hold, say, a float and a colour at once; any of them
// counts.
bool Material::HasProperty(std::string_view n) const {
    return floats_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n);
}

void Material::SetFloat(std::string_view n, float v) { floats_.insert_or_assign(std::string(n), v); }
// The maps compare with std::less<>, so lookups take the view directly; only the setters build a
// string for the key.
float Material::GetFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetColor(std::string_view n, const Color& c) { colors_.insert_or_assign(std::string(n), c); }
Color Material::GetColor(std::string_view n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}
void Material::SetVector(std::string_view n, const Vector4& v) { vectors_.insert_or_assign(std::string(n), v); }
Vector4 Material::GetVector(std::string_view n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? Vector4() : it->second;
}
// Replaces the whole slot: setting a texture without a path also drops the path stored earlier.
void Material::SetTexture(std::string_view n, std::shared_ptr<Object> texture, std::string path) {
    textures_.insert_or_assign(std::string(n), TextureSlot{std::move(texture), std::move(path)});
}
// Null both for an unset name and for a slot whose path was not resolved; HasProperty tells the
// two apart.
std::shared_ptr<Object> Material::GetTexture(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second.texture;
}
std::string Material::GetTexturePath(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? std::string() : it->second.path;
}

void Material::EnableKeyword(std::string_view k) {
    if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}
void Material::DisableKeyword(std::string_view k) {
    // The remaining keywords keep their order; an unknown keyword changes nothing.
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), k), keywords_.end());
}
bool Material::IsKeywordEnabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}
// Takes the list by value, so passing this material's own shaderKeywords() survives the clear.
// Adding one by one keeps the first of any duplicates.
void Material::set_shaderKeywords(std::vector<std::string> k) {
    keywords_.clear();
    for (auto& s : k) EnableKeyword(s);
}

}  // namespace engine
