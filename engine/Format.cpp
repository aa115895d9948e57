/*
 * Builds texts from composite formats. TryFormatText() walks the format once, cuts each
 * placeholder into index, width and format, and has the chosen FormatArg write itself. FormatArg
 * sends numbers through NumericFormat() and falls back on plain text when that declines, so an
 * unknown numeric format does not reject the whole text, while a malformed placeholder does.
 * FormatText() turns such a rejection into the unchanged input.
 */
#include "engine/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string NumberText(double v) {
    // Handled before printing because the C library spells these values differently, and NaN would
    // fail the read-back comparison below.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // 15 digits keep 0.1 as "0.1". When they do not read back to the same double, 17 digits do:
    // 0.1 + 0.2 gives "0.30000000000000004".
    if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string Grouped(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    size_t dot = digits.find('.');
    size_t intEnd = dot == std::string::npos ? digits.size() : dot;
    std::string out = digits.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += digits[i];
        size_t left = intEnd - i - 1;
        // A comma goes in where the integer digits still to come are a multiple of three:
        // "1234567.89" has 6 left after the 1 and 3 left after the 4, giving "1,234,567.89". The
        // sign was copied beforehand, so "-123" gets no comma.
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += digits.substr(intEnd);
    return out;
}

// Standard numeric formats D, X, F, N, P, E, G with an optional precision; others fall back to plain text.
bool NumericFormat(double dv, bool isInt, long long iv, unsigned long long uv, bool isUnsigned, std::string_view f,
                   std::string& out) {
    if (f.empty()) return false;
    char kind = f[0];
    // -1 means that no precision was given; each case then picks its own default.
    int prec = -1;
    if (f.size() > 1) {
        // Custom patterns such as "0.00" end here, and the caller prints the plain value.
        for (size_t i = 1; i < f.size(); ++i)
            if (f[i] < '0' || f[i] > '9') return false;
        prec = std::atoi(std::string(f.substr(1)).c_str());
        if (prec > 99) return false;
    }
    char buf[128];
    switch (kind) {
        case 'D': case 'd': {
            if (!isInt) return false;
            int p = prec < 0 ? 1 : prec;
            if (isUnsigned) std::snprintf(buf, sizeof buf, "%0*llu", p, uv);
            else if (iv < 0) std::snprintf(buf, sizeof buf, "-%0*llu", p, (unsigned long long)(-(iv + 1)) + 1);
            else std::snprintf(buf, sizeof buf, "%0*lld", p, iv);
            out = buf;
            return true;
        }
        case 'X': case 'x': {
            if (!isInt) return false;
            // Signed values were widened to 64 bits in FormatArg, so -1 prints as sixteen F
            // digits.
            unsigned long long bits = isUnsigned ? uv : static_cast<unsigned long long>(iv);
            std::snprintf(buf, sizeof buf, kind == 'X' ? "%0*llX" : "%0*llx", prec < 0 ? 1 : prec, bits);
            out = buf;
            return true;
        }
        case 'F': case 'f':
            std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : prec, dv);
            out = buf;
            return true;
        case 'N': case 'n':
            std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : prec, dv);
            // Grouping works on the rounded text, so 999.999 becomes "1000.00" first and then
            // "1,000.00".
            out = Grouped(buf);
            return true;
        case 'P': case 'p':
            std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : prec, dv * 100.0);
            out = std::string(buf) + " %";
            return true;
        case 'E': case 'e':
            std::snprintf(buf, sizeof buf, kind == 'E' ? "%.*E" : "%.*e", prec < 0 ? 6 : prec, dv);
            out = buf;
            return true;
        case 'G': case 'g':
            // Without a precision, integers are printed from their exact value, since a double
            // cannot hold every integer above 2^53.
            if (prec <= 0) { out = isInt ? (isUnsigned ? std::to_string(uv) : std::to_string(iv)) : NumberText(dv); return true; }
            std::snprintf(buf, sizeof buf, "%.*g", prec, dv);
            out = buf;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string FormatArg::ToString() const {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(uint64_t u) const { return std::to_string(u); }
        std::string operator()(double d) const { return NumberText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, v_);
}

std::string FormatArg::ToString(std::string_view format) const {
    if (format.empty()) return ToString();
    std::string out;
    if (auto* i = std::get_if<int64_t>(&v_)) {
        // Both forms are passed: D, X and plain G use the exact integer, while F, N, P and E work
        // on the double. Flags, strings and empty values ignore the format.
        if (NumericFormat(static_cast<double>(*i), true, *i, 0, false, format, out)) return out;
    } else if (auto* u = std::get_if<uint64_t>(&v_)) {
        if (NumericFormat(static_cast<double>(*u), true, 0, *u, true, format, out)) return out;
    } else if (auto* d = std::get_if<double>(&v_)) {
        if (NumericFormat(*d, false, 0, 0, false, format, out)) return out;
    }
    return ToString();
}

// When this returns false, out may hold the part built before the bad placeholder.
bool TryFormatText(std::string_view f, const std::vector<FormatArg>& args, std::string& out) {
    out.clear();
    out.reserve(f.size() + 16);
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') { out += '}'; i += 2; continue; }
            return false;
        }
        if (c != '{') { out += c; ++i; continue; }
        if (i + 1 < f.size() && f[i + 1] == '{') { out += '{'; i += 2; continue; }
        size_t close = f.find('}', i + 1);
        if (close == std::string_view::npos) return false;
        std::string_view spec = f.substr(i + 1, close - i - 1);
        std::string_view fmt;
        // The colon is cut off before the comma, so a comma after the colon belongs to the format
        // and sets no width.
        size_t colon = spec.find(':');
        if (colon != std::string_view::npos) { fmt = spec.substr(colon + 1); spec = spec.substr(0, colon); }
        std::string_view align;
        size_t comma = spec.find(',');
        if (comma != std::string_view::npos) { align = spec.substr(comma + 1); spec = spec.substr(0, comma); }
        auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
            return s;
        };
        spec = trim(spec);
        align = trim(align);
        // At most six digits keeps the index at 999999 or below, so the sum cannot overflow; the
        // width is capped at five digits likewise.
        if (spec.empty() || spec.size() > 6) return false;
        size_t index = 0;
        for (char d : spec) {
            if (d < '0' || d > '9') return false;
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (index >= args.size()) return false;
        int width = 0;
        if (comma != std::string_view::npos) {
            if (align.empty()) return false;
            bool neg = align[0] == '-';
            std::string_view digits = neg ? align.substr(1) : align;
            if (digits.empty() || digits.size() > 5) return false;
            for (char d : digits) {
                if (d < '0' || d > '9') return false;
                width = width * 10 + (d - '0');
            }
            if (neg) width = -width;
        }
        std::string text = args[index].ToString(fmt);
        size_t w = static_cast<size_t>(width < 0 ? -width : width);
        // With "ab", "{0,5}" pads on the left and "{0,-5}" on the right, to five bytes. Longer
        // text is not cut.
        if (text.size() < w) {
            if (width > 0) text.insert(0, w - text.size(), ' ');
            else text.append(w - text.size(), ' ');
        }
        out += text;
        i = close + 1;
    }
    return true;
}

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    if (!TryFormatText(format, args, out)) return std::string(format);
    return out;
}
