/*
 * Reads, writes and compares manifests that list named files with a size and a hash. FromJson
 * feeds the parser's events to ManifestReader, which tracks its depth in the document, fills a
 * fresh manifest and notes refused entries; Check then decides whether the result replaces the
 * current one. PatchMap keeps entries in insertion order beside an index by name, and ToJson
 * writes them in that order as pure ASCII. CompareTo yields the entries of another manifest that
 * are new or differ in hash.
 */
#include "launch/PatchManifest.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"

namespace {

// A JSON scalar as the reader meets it.
struct Scalar {
    // Tells which one of the fields below is set. The string pointer refers to the parser's own
    // buffer, so it is good only during the event that delivered it.
    enum Kind { Null, Bool, Int, Unsigned, Float, String } kind = Null;
    bool b = false;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string* s = nullptr;
};

// Both bounds are exact in a double, so a whole number that passes can be cast without overflow.
bool InInt32(double d) { return d >= -2147483648.0 && d <= 2147483647.0; }

// A "size" value as a 32-bit integer: numbers (fractions to the nearest, halves to even), texts of
// decimal digits, true and false, null; nothing for any other value.
std::optional<int32_t> ToInt32(const Scalar& v) {
    switch (v.kind) {
        case Scalar::Null: return 0;
        case Scalar::Bool: return v.b ? 1 : 0;
        case Scalar::Int:
            if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max()) return std::nullopt;
            return static_cast<int32_t>(v.i);
        // The parser reports non-negative whole numbers as unsigned and negative ones as signed,
        // so only the upper bound matters here.
        case Scalar::Unsigned:
            if (v.u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(v.u);
        case Scalar::Float: {
            // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, so 2147483647.4
            // still passes.
            double d = std::nearbyint(v.d);  // the default rounding: nearest, halves to even
            if (!std::isfinite(d) || !InInt32(d)) return std::nullopt;
            return static_cast<int32_t>(d);
        }
        case Scalar::String: {
            const std::string& s = *v.s;
            size_t b = s.find_first_not_of(" \t\r\n");
            size_t e = s.find_last_not_of(" \t\r\n");
            if (b == std::string::npos) return std::nullopt;
            std::string_view t(s.data() + b, e - b + 1);
            bool negative = false;
            if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
                negative = t[0] == '-';
                t.remove_prefix(1);
            }
            // Ten digits are enough for any 32-bit value and keep the sum below far inside 64
            // bits. Leading zeros count too, so an eleven-digit "00000000001" is refused. " -42 "
            // is trimmed, loses its sign, sums to 42 and returns -42.
            if (t.empty() || t.size() > 10) return std::nullopt;
            int64_t n = 0;
            for (char c : t) {
                if (c < '0' || c > '9') return std::nullopt;
                n = n * 10 + (c - '0');
            }
            if (negative) n = -n;
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
            return static_cast<int32_t>(n);
        }
    }
    return std::nullopt;
}

// Reads a manifest text as it is parsed, without building the document: entries go straight into
// the manifest's map, in document order, so reading is linear in the text. A name or key given twice
// counts as the document's last value at the first one's place, and only that value is checked, as
// reading a whole document would.
class ManifestReader {
public:
    using Json = nlohmann::json;
    explicit ManifestReader(PatchManifest& out) : out_(out) {}

    // The result once the parser has accepted the text: "" when it is a manifest, else why not.
    std::string Check() const {
        // Reports the first problem in a fixed order, so the root and the top-level keys come
        // before any entry.
        if (!rootObject_) return "the manifest is not a JSON object";
        if (!seenBuild_) return "has no \"build\"";
        if (!seenVersion_) return "has no \"version\"";
        if (!seenSvn_) return "has no \"svn\"";
        if (assets_ == Missing) return "has no \"assets\"";
        if (assets_ == NotObject) return "\"assets\" is not an object";
        // The refusals sit in an unordered map; walking the patches instead makes the reported one
        // the first in document order.
        if (!badEntries_.empty())
            for (auto& [name, p] : out_.patches)
                if (auto bad = badEntries_.find(name); bad != badEntries_.end()) return bad->second;
        return {};
    }
    const std::string& parseError() const { return parseError_; }

    // ---- the parser's events ----
    bool null() { return Value(Scalar{}); }
    bool boolean(bool b) {
        Scalar v{Scalar::Bool};
        v.b = b;
        return Value(v);
    }
    bool number_integer(Json::number_integer_t i) {
        Scalar v{Scalar::Int};
        v.i = i;
        return Value(v);
    }
    bool number_unsigned(Json::number_unsigned_t u) {
        Scalar v{Scalar::Unsigned};
        v.u = u;
        return Value(v);
    }
    bool number_float(Json::number_float_t d, const Json::string_t&) {
        Scalar v{Scalar::Float};
        v.d = d;
        return Value(v);
    }
    bool string(Json::string_t& text) {
        Scalar v{Scalar::String};
        v.s = &text;
        return Value(v);
    }
    bool binary(Json::binary_t&) { return Container(); }
    bool start_array(std::size_t) { return Container(); }
    bool end_array() { return End(); }
    bool key(Json::string_t& k) {
        // Keys inside a skipped value are ignored.
        if (skip_ == 0) key_ = std::move(k);
        return true;
    }
    // For {"assets":{"a":{"size":5,"md5":"x"}}} the depth goes 1, 2, 3 with the three opening
    // braces. The two fields then land in entry_, and the first closing brace turns them into
    // patch "a". An object anywhere else counts as a value of the wrong kind and is skipped whole.
    bool start_object(std::size_t) {
        if (skip_ > 0) {
            ++skip_;
        } else if (depth_ == 0) {
            rootObject_ = true;
            depth_ = 1;
        } else if (depth_ == 1 && key_ == "assets") {
            // A later "assets" replaces an earlier one whole.
            assets_ = Object;
            out_.patches.Clear();
            badEntries_.clear();
            depth_ = 2;
        } else if (depth_ == 2) {
            // The name has to be put aside now, because the entry's own keys are about to
            // overwrite key_.
            entryName_ = std::move(key_);
            entry_ = Entry{};
            depth_ = 3;
        } else {
            return Container();
        }
        return true;
    }
    bool end_object() {
        if (skip_ > 0) return End();
        if (depth_ == 3) FinishEntry();
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        parseError_ = e.what();
        return false;
    }

private:
    enum AssetsState { Missing, NotObject, Object };
    struct Entry {
        bool hasSize = false, sizeOk = false, hasMd5 = false;
        int32_t size = 0;
        std::optional<std::string> md5;
    };

    // Moves the text out of the parser's buffer, so it can be taken once per event. Any other kind
    // gives nothing, yet the caller still marks the key as seen: "build": 5 is accepted and leaves
    // build without a value.
    static std::optional<std::string> TextOrNothing(const Scalar* v) {
        if (v && v->kind == Scalar::String) return std::move(*v->s);
        return std::nullopt;
    }

    // A value at the current place; nullptr for an array or an object read no further.
    bool Value(const Scalar& v) { return skip_ > 0 || Take(&v); }
    // The outermost array or object is handed to Take once, as a value without a scalar; whatever
    // is nested in it only moves the counter. For [[1],2] skip_ runs 1, 2, 1, 0, and both numbers
    // are ignored.
    bool Container() {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        if (!Take(nullptr)) return false;
        skip_ = 1;
        return true;
    }
    bool End() {
        --skip_;
        return true;
    }

    // Files a value under the current key at the current depth. Returning false stops the parser,
    // which happens only for a root that is no object; wrong kinds deeper down are noted and
    // judged at the end, since a later duplicate may replace them.
    bool Take(const Scalar* v) {
        switch (depth_) {
            case 0:
                // No parse error is recorded in this case, and FromJson relies on that to pick its
                // own message.
                return false;  // the root is not an object
            case 1:
                if (key_ == "build") {
                    out_.build = TextOrNothing(v);
                    seenBuild_ = true;
                } else if (key_ == "version") {
                    out_.version = TextOrNothing(v);
                    seenVersion_ = true;
                } else if (key_ == "svn") {
                    out_.svnVersion = TextOrNothing(v);
                    seenSvn_ = true;
                } else if (key_ == "assets") {
                    assets_ = NotObject;
                }
                return true;
            case 2:
                // The null patch keeps the name's place in document order, so a later valid value
                // for it lands there and Check can find the refusal.
                out_.patches.Put(key_, nullptr);
                badEntries_[key_] = "entry \"" + key_ + "\" is not an object";
                return true;
            default:
                if (key_ == "size") {
                    // An array or object arrives as null and counts as a size that is present but
                    // not usable. A repeated "size" overwrites both flags, so the last one
                    // decides.
                    std::optional<int32_t> size = v ? ToInt32(*v) : std::nullopt;
                    entry_.hasSize = true;
                    entry_.sizeOk = size.has_value();
                    entry_.size = size.value_or(0);
                } else if (key_ == "md5") {
                    entry_.hasMd5 = true;
                    entry_.md5 = TextOrNothing(v);
                }
                return true;
        }
    }

    void FinishEntry() {
        const char* why = !entry_.hasSize ? "has no \"size\""
                          : !entry_.sizeOk ? "\"size\" is not a 32-bit integer"
                          : !entry_.hasMd5 ? "has no \"md5\""
                                           : nullptr;
        if (why) {
            out_.patches.Put(entryName_, nullptr);
            badEntries_[entryName_] = "entry \"" + entryName_ + "\" " + why;
            return;
        }
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = entryName_;
        p->size = entry_.size;
        p->hash = std::move(entry_.md5);
        out_.patches.Put(entryName_, std::move(p));
        // A valid value lifts the refusal that an earlier value of the same name left behind.
        if (!badEntries_.empty()) badEntries_.erase(entryName_);
    }

    PatchManifest& out_;
    int depth_ = 0;  // 1 in the root object, 2 in "assets", 3 in an entry
    int skip_ = 0;   // depth inside a value read no further
    std::string key_, entryName_, parseError_;
    Entry entry_;
    bool rootObject_ = false, seenBuild_ = false, seenVersion_ = false, seenSvn_ = false;
    AssetsState assets_ = Missing;
    std::unordered_map<std::string, std::string> badEntries_;  // entries whose last value is refused, and why
};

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
        // An ill-formed lead uses up a single byte, so the bytes after it are examined on their
        // own. This also keeps the loop moving on any input.
        size_t len = 1;
        auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF && cont(1)) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            uint32_t v = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
            // Refuses overlong forms, meaning code points below 0x800 that would fit in two bytes:
            // E0 80 80 gives 0 here and comes out as three U+FFFD.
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

// Null can mean two things: the name is unknown, or it is stored with a null patch.
PatchManifest::PatchPtr PatchManifest::PatchMap::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : items_[it->second].second;
}

// A known name keeps its position and only its patch is replaced, so the positions held in index_
// stay right.
void PatchManifest::PatchMap::Put(const std::string& name, PatchPtr patch) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        items_[it->second].second = std::move(patch);
        return;
    }
    // The size before the append is the position the new item gets, so this line has to precede
    // the next.
    index_.emplace(name, items_.size());
    items_.emplace_back(name, std::move(patch));
}

void PatchManifest::PatchMap::Clear() {
    // Items and index are emptied together; a leftover index entry would point past the end of the
    // items.
    items_.clear();
    index_.clear();
}

bool PatchManifest::FromJson(std::string_view json, std::string* error) {
    // Empty text counts as success and leaves the manifest unchanged.
    if (json.empty()) return true;
    // Read into a copy; this manifest changes only when the whole text has been read.
    PatchManifest read;
    ManifestReader reader(read);
    std::string why;
    try {
        if (!nlohmann::json::sax_parse(json.begin(), json.end(), &reader))
            why = reader.parseError().empty() ? "the manifest is not a JSON object" : reader.parseError();
        else
            why = reader.Check();
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!why.empty()) {
        // Written only on failure; after a success the caller's string still holds what it held
        // before.
        if (error) *error = why;
        return false;
    }
    *this = std::move(read);
    return true;
}

// The map key is the entry's name in the output. The "name" field inside is extra, as the reader
// takes the name from the key. A null patch is written with size 0 and a null md5, which reads
// back as a real patch without a hash.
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

// Files the patch under its own name, replacing an entry of that name in place or appending a new
// one. The pointer is stored, so later changes to the patch object show up here.
void PatchManifest::UpdateAsset(const PatchPtr& newPatch) {
    if (!newPatch) return;
    patches.Put(newPatch->name, newPatch);
}

// Works one way and by hash alone. With a:h1, b:h2, c:h3 here and a:h1, b:h9, d:h4 in the other,
// the result is b and d: c is not reported, and a change of size alone goes unnoticed. Two patches
// that both lack a hash count as equal, while a null patch on the other side is listed as null.
PatchManifest::PatchMap PatchManifest::CompareTo(const PatchManifest& otherManifest) const {
    PatchMap changed;
    for (auto& [name, theirs] : otherManifest.patches) {
        PatchPtr mine = patches.Find(name);
        if (!mine || !theirs || mine->hash != theirs->hash) changed.Put(name, theirs);
    }
    return changed;
}
