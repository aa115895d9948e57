#include "launch/PatchManifest.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"

namespace {

using Json = nlohmann::ordered_json;

struct ReadError {
    std::string what;
};

[[noreturn]] void Fail(std::string what) { throw ReadError{std::move(what)}; }

std::optional<std::string> TextOrNothing(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

const Json& Member(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(where + "has no \"" + key + "\"");
    return *it;
}

bool InInt32(double d) { return d >= -2147483648.0 && d <= 2147483647.0; }

// A "size" value as a 32-bit integer: numbers (fractions to the nearest, halves to even), texts of
// decimal digits, true and false, null.
int32_t ToInt32(const Json& v, const std::string& where) {
    switch (v.type()) {
        case Json::value_t::null: return 0;
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::number_integer: {
            int64_t i = v.get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) break;
            return static_cast<int32_t>(i);
        }
        case Json::value_t::number_unsigned: {
            uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) break;
            return static_cast<int32_t>(u);
        }
        case Json::value_t::number_float: {
            double d = std::nearbyint(v.get<double>());  // the default rounding: nearest, halves to even
            if (!std::isfinite(d) || !InInt32(d)) break;
            return static_cast<int32_t>(d);
        }
        case Json::value_t::string: {
            const std::string& s = v.get_ref<const std::string&>();
            size_t b = s.find_first_not_of(" \t\r\n");
            size_t e = s.find_last_not_of(" \t\r\n");
            if (b == std::string::npos) break;
            std::string_view t(s.data() + b, e - b + 1);
            bool negative = false;
            if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
                negative = t[0] == '-';
                t.remove_prefix(1);
            }
            if (t.empty() || t.size() > 10) break;
            int64_t n = 0;
            for (char c : t) {
                if (c < '0' || c > '9') goto bad;
                n = n * 10 + (c - '0');
            }
            if (negative) n = -n;
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) break;
            return static_cast<int32_t>(n);
        }
        default:
            break;
    }
bad:
    Fail(where + "\"size\" is not a 32-bit integer");
}

void AppendEscaped(std::string& out, const std::optional<std::string>& text) {
    if (!text) {
        out += "null";
        return;
    }
    static const char* hex = "0123456789abcdef";
    auto unit = [&](uint32_t u) {
        out += "\\u";
        out += hex[(u >> 12) & 15];
        out += hex[(u >> 8) & 15];
        out += hex[(u >> 4) & 15];
        out += hex[u & 15];
    };
    out += '"';
    const std::string& s = *text;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // One UTF-8 sequence as its UTF-16 code units; an ill-formed byte becomes U+FFFD.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF && cont(1)) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            uint32_t v = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
            if (v >= 0x800) {
                cp = v;
                len = 3;
            }
        } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            uint32_t v = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
            if (v >= 0x10000 && v <= 0x10FFFF) {
                cp = v;
                len = 4;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
        i += len;
    }
    out += '"';
}

}  // namespace

PatchManifest::PatchPtr PatchManifest::PatchMap::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : items_[it->second].second;
}

void PatchManifest::PatchMap::Put(const std::string& name, PatchPtr patch) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        items_[it->second].second = std::move(patch);
        return;
    }
    index_.emplace(name, items_.size());
    items_.emplace_back(name, std::move(patch));
}

void PatchManifest::PatchMap::Clear() {
    items_.clear();
    index_.clear();
}

bool PatchManifest::FromJson(std::string_view json, std::string* error) {
    if (json.empty()) return true;
    // Read into a copy; this manifest changes only when the whole text has been read.
    PatchManifest read;
    try {
        Json root = Json::parse(json.begin(), json.end());
        if (!root.is_object()) Fail("the manifest is not a JSON object");
        read.build = TextOrNothing(Member(root, "build", ""));
        read.version = TextOrNothing(Member(root, "version", ""));
        read.svnVersion = TextOrNothing(Member(root, "svn", ""));
        const Json& assets = Member(root, "assets", "");
        if (!assets.is_object()) Fail("\"assets\" is not an object");
        for (auto& [name, value] : assets.items()) {
            std::string where = "entry \"" + name + "\" ";
            if (!value.is_object()) Fail(where + "is not an object");
            auto p = std::make_shared<Patch>();
            p->name = name;
            p->size = ToInt32(Member(value, "size", where), where);
            p->hash = TextOrNothing(Member(value, "md5", where));
            read.patches.Put(name, std::move(p));
        }
    } catch (const ReadError& e) {
        if (error) *error = e.what;
        return false;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    *this = std::move(read);
    return true;
}

std::string PatchManifest::ToJson() const {
    std::string out = "{\"build\":";
    AppendEscaped(out, build);
    out += ",\"version\":";
    AppendEscaped(out, version);
    out += ",\"svn\":";
    AppendEscaped(out, svnVersion);
    out += ",\"assets\":{";
    bool first = true;
    for (auto& [name, p] : patches) {
        if (!first) out += ',';
        first = false;
        AppendEscaped(out, name);
        out += ":{\"name\":";
        AppendEscaped(out, p ? std::optional<std::string>(p->name) : std::nullopt);
        out += ",\"size\":";
        out += std::to_string(p ? p->size : 0);
        out += ",\"md5\":";
        AppendEscaped(out, p ? p->hash : std::nullopt);
        out += '}';
    }
    out += "}}";
    return out;
}

bool PatchManifest::SaveToDiskCahce() const {
    return GameUtility::SafeWriteAllText(AssetBundles::AssetBundleUtility::GetPersistentDataPath(kFileName), ToJson());
}

void PatchManifest::UpdateAsset(const PatchPtr& newPatch) {
    if (!newPatch) return;
    patches.Put(newPatch->name, newPatch);
}

PatchManifest::PatchMap PatchManifest::CompareTo(const PatchManifest& otherManifest) const {
    PatchMap changed;
    for (auto& [name, theirs] : otherManifest.patches) {
        PatchPtr mine = patches.Find(name);
        if (!mine || !theirs || mine->hash != theirs->hash) changed.Put(name, theirs);
    }
    return changed;
}
