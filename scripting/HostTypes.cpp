/*
 * Describes run-time types and converts loosely typed values between them. Descriptors are made
 * anew by each factory call and never change, so they are compared by full name and not by
 * address. A conversion goes through ConvertTo, which settles the object, string, null and
 * floating cases first and then sends integral targets through one table of exact ranges. Integers
 * of every width share one signed 64-bit field, so the type name decides how its bits are read.
 */
#include "scripting/HostTypes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "core/Utf8.h"

namespace hosttypes {

namespace {

// Built on first use and kept for the whole run, which lets CodeTypeName hand out pointers into
// its keys.
const std::map<std::string, TypeCode>& Primitives() {
    static const std::map<std::string, TypeCode> m = {
        {"System.Object", TypeCode::Object},   {"System.Boolean", TypeCode::Boolean}, {"System.Char", TypeCode::Char},
        {"System.SByte", TypeCode::SByte},     {"System.Byte", TypeCode::Byte},       {"System.Int16", TypeCode::Int16},
        {"System.UInt16", TypeCode::UInt16},   {"System.Int32", TypeCode::Int32},     {"System.UInt32", TypeCode::UInt32},
        {"System.Int64", TypeCode::Int64},     {"System.UInt64", TypeCode::UInt64},   {"System.Single", TypeCode::Single},
        {"System.Double", TypeCode::Double},   {"System.Decimal", TypeCode::Decimal}, {"System.DateTime", TypeCode::DateTime},
        {"System.String", TypeCode::String},
    };
    return m;
}

// Skips the seven characters of "System.", so Int32 gives "Int32". Codes without an entry, such as
// DBNull, give "Object".
const char* CodeTypeName(TypeCode c) {
    for (auto& [name, code] : Primitives())
        if (code == c) return name.c_str() + 7;  // without "System."
    return "Object";
}

// Separates full names by a comma without a space, as in "System.Int32,System.String". SameType
// compares this text, so its form must stay the same for all types. The arguments must not be
// null.
std::string Join(const std::vector<TypePtr>& args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i]->FullName();
    return s;
}

}  // namespace

void ThrowArityMismatch() {
    throw std::invalid_argument(
        "The number of generic arguments provided doesn't equal the arity of the generic type definition. (Parameter 'instantiation')");
}

// An unknown name is not an error: it gets the Object code, so the code alone does not tell it
// from System.Object.
TypePtr RuntimeType::Named(const std::string& fullName) {
    auto it = Primitives().find(fullName);
    TypeCode code = it == Primitives().end() ? TypeCode::Object : it->second;
    return TypePtr(new RuntimeType(Kind::Plain, fullName, code, {}));
}

TypePtr RuntimeType::ListOf(TypePtr item) {
    return TypePtr(new RuntimeType(Kind::List, "System.Collections.Generic.List`1", TypeCode::Object, {std::move(item)}));
}
TypePtr RuntimeType::DictionaryOf(TypePtr key, TypePtr value) {
    return TypePtr(new RuntimeType(Kind::Dictionary, "System.Collections.Generic.Dictionary`2", TypeCode::Object,
                                   {std::move(key), std::move(value)}));
}
TypePtr RuntimeType::Action(const std::vector<TypePtr>& args) {
    if (args.size() > 4) ThrowArityMismatch();
    // The count follows a backtick only when there are arguments: none gives "System.Action", two
    // give "System.Action`2".
    std::string name = args.empty() ? "System.Action" : "System.Action`" + std::to_string(args.size());
    return TypePtr(new RuntimeType(Kind::Action, name, TypeCode::Object, args));
}
TypePtr RuntimeType::Callback(const std::vector<TypePtr>& args) {
    if (args.size() > 3) ThrowArityMismatch();
    std::string name = args.empty() ? "Callback" : "Callback`" + std::to_string(args.size());
    return TypePtr(new RuntimeType(Kind::Callback, name, TypeCode::Object, args));
}

// Drops the namespace and the type arguments; an array takes its element's short name first, then
// the brackets. "System.Collections.Generic.List`1" becomes "List`1", and a name without a dot is
// returned whole.
std::string RuntimeType::Name() const {
    if (kind_ == Kind::Array) return args_[0]->Name() + "[]";
    auto dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

// Recurses through the arguments, so a list of Int32 arrays reads
// "System.Collections.Generic.List`1[System.Int32[]]".
std::string RuntimeType::FullName() const {
    if (kind_ == Kind::Array) return args_[0]->FullName() + "[]";
    if (args_.empty()) return name_;
    return name_ + "[" + Join(args_) + "]";
}

bool RuntimeType::IsValueType() const {
    if (kind_ != Kind::Plain) return false;
    // Each primitive code other than Object and String is a value type. Names that carry the
    // Object code count as reference types, except the two listed below.
    if (code_ != TypeCode::Object && code_ != TypeCode::String) return true;
    return name_ == "System.TimeSpan" || name_ == "System.Guid";
}

bool SameType(const TypePtr& a, const TypePtr& b) {
    // Two null types are the same; a null and a real type are not.
    if (!a || !b) return a == b;
    return a->FullName() == b->FullName();
}

// ---------------------------------------------------------------- values

// An empty value of a kind under the full name of its type.
static Boxed Typed(Boxed::Kind kind, std::string typeName) {
    Boxed b;
    b.kind = kind;
    b.typeName = std::move(typeName);
    return b;
}

Boxed Boxed::Bool(bool v) {
    Boxed b = Typed(Kind::Boolean, "System.Boolean");
    b.flag = v;
    return b;
}
// Stores the number under the given type name without checking that it fits; the range checks are
// made by the conversion helpers before they come here.
Boxed Boxed::Int(int64_t v, std::string typeName) {
    Boxed b = Typed(Kind::Integer, std::move(typeName));
    b.integer = v;
    return b;
}
Boxed Boxed::Num(double v, std::string typeName) {
    Boxed b = Typed(Kind::Number, std::move(typeName));
    b.number = v;
    return b;
}
Boxed Boxed::Str(std::string v) {
    Boxed b = Typed(Kind::Text, "System.String");
    b.text = std::move(v);
    return b;
}

// Writes the shortest text that reads back as the same value, so 3.0 gives "3". A single is
// narrowed first: 0.1 held as a float prints "0.1" and not the longer digits of its double form.
// The shortest form fits well within the buffer.
static std::string NumberText(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Boxed::ToString() const {
    switch (kind) {
        case Kind::Null: return "";
        case Kind::Boolean: return flag ? "True" : "False";
        case Kind::Integer:
            // A character is held as its code and written as UTF-8, so 65 gives "A" and not "65".
            if (typeName == "System.Char") {
                std::string s;
                utf8::Append(s, static_cast<uint32_t>(integer));
                return s;
            }
            // Values above the Int64 range are stored as negative numbers; read as unsigned, a
            // stored -1 prints 18446744073709551615.
            if (typeName == "System.UInt64") return std::to_string(static_cast<uint64_t>(integer));
            return std::to_string(integer);
        case Kind::Number: return NumberText(number, typeName == "System.Single");
        case Kind::Text: return text;
        case Kind::Object: return typeName;
    }
    return "";
}

// ---------------------------------------------------------------- conversion

namespace {

// The range of an integer type under a type code, held exactly: its ends as integers, and as
// doubles the low end and the first value past the high end (both zero or powers of two).
struct Range {
    TypeCode code;
    bool isUnsigned;
    int64_t min;
    uint64_t max;
    double lowEnd, pastEnd;
    const char* name;
    const char* phrase;
};

template <class T>
constexpr Range RangeOf(TypeCode code, const char* name, const char* phrase) {
    using L = std::numeric_limits<T>;
    // The first value past the high end is built from half the maximum, because adding one to the
    // maximum itself would not fit the type. For a byte, 255 / 2 + 1 is 128, and doubled it is
    // 256. For 64-bit types the maximum has no exact double, but this power of two has.
    return {code, !L::is_signed, static_cast<int64_t>(L::min()), static_cast<uint64_t>(L::max()),
            static_cast<double>(L::min()), static_cast<double>(L::max() / 2 + 1) * 2, name, phrase};
}

// Returns null for a code that is not integral. The table is static, so the returned pointer stays
// valid.
const Range* IntegralRange(TypeCode c) {
    static const Range r[] = {
        RangeOf<char16_t>(TypeCode::Char, "Char", "a character"), RangeOf<int8_t>(TypeCode::SByte, "SByte", "a signed byte"),
        RangeOf<uint8_t>(TypeCode::Byte, "Byte", "an unsigned byte"), RangeOf<int16_t>(TypeCode::Int16, "Int16", "an Int16"),
        RangeOf<uint16_t>(TypeCode::UInt16, "UInt16", "a UInt16"),    RangeOf<int32_t>(TypeCode::Int32, "Int32", "an Int32"),
        RangeOf<uint32_t>(TypeCode::UInt32, "UInt32", "a UInt32"),    RangeOf<int64_t>(TypeCode::Int64, "Int64", "an Int64"),
        RangeOf<uint64_t>(TypeCode::UInt64, "UInt64", "a UInt64"),
    };
    for (auto& x : r) if (x.code == c) return &x;
    return nullptr;
}

// Both types appear by short name, as in "Invalid cast from 'Double' to 'DateTime'."
[[noreturn]] void InvalidCast(const Boxed& v, TypeCode to) {
    std::string from = v.typeName;
    if (auto dot = from.rfind('.'); dot != std::string::npos) from = from.substr(dot + 1);
    throw std::invalid_argument("Invalid cast from '" + from + "' to '" + CodeTypeName(to) + "'.");
}

[[noreturn]] void Overflow(const Range& r) {
    throw std::out_of_range(std::string("Value was either too large or too small for ") + r.phrase + ".");
}

Boxed Integral(int64_t bits, const Range& r) { return Boxed::Int(bits, std::string("System.") + r.name); }

// A UInt64 above the Int64 range is held as its bit pattern.
Boxed FromSigned(int64_t v, const Range& r) {
    // For an unsigned target the sign is tested before the cast, since a negative number would
    // turn into a huge unsigned one. A signed target's maximum fits int64_t, so that comparison is
    // exact: 200 to SByte exceeds 127 and overflows.
    if (r.isUnsigned ? v < 0 || static_cast<uint64_t>(v) > r.max : v < r.min || v > static_cast<int64_t>(r.max)) Overflow(r);
    return Integral(v, r);
}
Boxed FromUnsigned(uint64_t v, const Range& r) {
    // Compared as unsigned, so a UInt64 of 2^63 is refused for Int64 instead of turning negative.
    if (v > r.max) Overflow(r);
    return Integral(static_cast<int64_t>(v), r);
}
// An integral double (already rounded).
Boxed FromWhole(double v, const Range& r) {
    // The high end is exclusive: 256 for a byte fails because it is not below 256. The test must
    // come before the casts, as casting a double outside the integer's range is undefined. Written
    // as a negation, it refuses NaN too.
    if (!(v >= r.lowEnd && v < r.pastEnd)) Overflow(r);
    return r.isUnsigned ? FromUnsigned(static_cast<uint64_t>(v), r) : FromSigned(static_cast<int64_t>(v), r);
}

double ParseNumber(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    std::string t = a == std::string::npos ? "" : s.substr(a, e - a + 1);
    double v = 0;
    const char* first = t.data();
    // from_chars does not accept a leading plus, so it is stepped over.
    if (!t.empty() && t[0] == '+') ++first;
    auto r = std::from_chars(first, t.data() + t.size(), v);
    // The number must use up the whole trimmed text: " 12 " is read as 12, while "12x" and blank
    // text are format errors.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        throw std::invalid_argument("Input string was not in a correct format.");
    return v;
}

}  // namespace

// The order of the tests matters: Object and String targets take null and opaque objects, so they
// are settled before those are refused. Past the refusals the value is a flag, an integer, a
// number or text, which the later default branches rely on.
Boxed ConvertTo(const Boxed& v, TypeCode code) {
    if (code == TypeCode::Object) return v;
    // Null stays null instead of becoming an empty string; an opaque object becomes its type name.
    if (code == TypeCode::String) return v.IsNull() ? v : Boxed::Str(v.ToString());
    if (v.IsNull()) throw std::invalid_argument("Null object cannot be converted to a value type.");
    if (v.kind == Boxed::Kind::Object) throw std::invalid_argument("Object must implement IConvertible.");
    if (code == TypeCode::DateTime || code == TypeCode::DBNull || code == TypeCode::Empty) InvalidCast(v, code);

    // Characters share the Integer kind with numbers, so the type name is what tells them apart.
    // They do not convert to a flag or a floating type.
    bool isChar = v.typeName == "System.Char";
    if (code == TypeCode::Boolean) {
        switch (v.kind) {
            case Boxed::Kind::Boolean: return v;
            case Boxed::Kind::Integer: if (isChar) InvalidCast(v, code); return Boxed::Bool(v.integer != 0);
            case Boxed::Kind::Number: return Boxed::Bool(v.number != 0);
            default: {
                std::string t = v.text;
                // Makes the match ignore case, so "TRUE" is accepted. tolower needs a value in the
                // unsigned char range, hence the inner cast.
                for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (t == "true") return Boxed::Bool(true);
                if (t == "false") return Boxed::Bool(false);
                throw std::invalid_argument("String '" + v.text + "' was not recognized as a valid Boolean.");
            }
        }
    }
    if (code == TypeCode::Single || code == TypeCode::Double || code == TypeCode::Decimal) {
        if (isChar) InvalidCast(v, code);
        double d = v.kind == Boxed::Kind::Boolean ? (v.flag ? 1 : 0)
                 : v.kind == Boxed::Kind::Integer ? static_cast<double>(v.integer)
                 : v.kind == Boxed::Kind::Number  ? v.number
                                                   : ParseNumber(v.text);
        // Passing through float drops the extra precision although the field is a double, so the
        // value matches its System.Single name.
        if (code == TypeCode::Single) return Boxed::Num(static_cast<float>(d), "System.Single");
        if (code == TypeCode::Decimal) {
            // A decimal is held as a double, so the limit is checked here. NaN would pass the
            // comparison with the limit, hence the separate finite test.
            if (!std::isfinite(d) || std::fabs(d) > 7.9228162514264337593543950335e28)
                throw std::out_of_range("Value was either too large or too small for a Decimal.");
            return Boxed::Num(d, "System.Decimal");
        }
        return Boxed::Num(d, "System.Double");
    }
    const Range* r = IntegralRange(code);
    // The non-integral codes have been settled above, so null is met only for a value outside the
    // enum.
    if (!r) InvalidCast(v, code);
    if (code == TypeCode::Char) {
        if (v.kind == Boxed::Kind::Integer) return FromSigned(v.integer, *r);
        if (v.kind == Boxed::Kind::Text) {
            if (v.text.size() != 1) throw std::invalid_argument("String must be exactly one character long.");
            return Boxed::Int(static_cast<unsigned char>(v.text[0]), "System.Char");
        }
        // Flags and floating numbers have no conversion to a character.
        InvalidCast(v, code);
    }
    switch (v.kind) {
        case Boxed::Kind::Boolean: return FromSigned(v.flag ? 1 : 0, *r);
        case Boxed::Kind::Integer:
            // A UInt64 must be read back as unsigned before its range check: a stored -1 is
            // 18446744073709551615 and overflows Int32 instead of passing as -1.
            return v.typeName == "System.UInt64" ? FromUnsigned(static_cast<uint64_t>(v.integer), *r) : FromSigned(v.integer, *r);
        case Boxed::Kind::Number:
            // Rounded to the nearest integer, halves to the even one.
            if (std::isnan(v.number)) Overflow(*r);
            // Rounding comes before the range check, so for a byte 254.5 becomes 254 and fits,
            // while 255.5 becomes 256 and overflows.
            return FromWhole(std::nearbyint(v.number), *r);
        default: {
            std::string t = v.text;
            size_t a = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
            t = a == std::string::npos ? "" : t.substr(a, e - a + 1);
            if (!t.empty() && t[0] == '+') t = t.substr(1);
            int64_t i = 0;
            uint64_t u = 0;
            const bool unsignedTarget = r->isUnsigned;
            // Parsed at full 64-bit width with the target's signedness, so that a UInt64 above the
            // Int64 range can be read.
            auto res = unsignedTarget ? std::from_chars(t.data(), t.data() + t.size(), u)
                                      : std::from_chars(t.data(), t.data() + t.size(), i);
            // On overflow from_chars still moves past all the digits, so the end test separates
            // the errors: "12x" is a bad format, while a long run of digits goes on to the
            // overflow below.
            if (t.empty() || res.ptr != t.data() + t.size() ||
                (res.ec != std::errc() && res.ec != std::errc::result_out_of_range))
                throw std::invalid_argument("Input string was not in a correct format.");
            if (res.ec == std::errc::result_out_of_range) Overflow(*r);
            // Narrower targets are checked here: "300" parses well but overflows a byte.
            return unsignedTarget ? FromUnsigned(u, *r) : FromSigned(i, *r);
        }
    }
}

}  // namespace hosttypes
