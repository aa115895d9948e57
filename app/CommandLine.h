#pragma once
// Command-line conventions shared by the executables: "--opt value" and "--opt=value" alike,
// --help on standard output with exit 0, --version, and exit status 2 for a bad option (0 success,
// 1 failure of the work itself).
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/BuildSettings.h"

namespace cli {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A bad command line: the message, then the usage text on standard error, exit 2.
struct UsageError {
    std::string what;
};

// The version line of a tool: its name and the build tag.
inline std::string VersionLine(std::string_view tool) { return std::string(tool) + " " + build_settings::kDebugBuildVer; }

// Walks argv from index first. Each argument is an option ("--name" or "--name=value"; "-h") or an
// operand; "--" ends the options.
class Args {
public:
    Args(int argc, char** argv, int first = 1) : argc_(argc), argv_(argv), i_(first - 1) {}

    // The next argument; false after the last.
    bool Next() {
        if (++i_ >= argc_) return false;
        std::string_view a = argv_[i_];
        inline_.reset();
        if (!operandsOnly_ && a == "--") {
            operandsOnly_ = true;
            return Next();
        }
        option_ = !operandsOnly_ && a.size() > 1 && a[0] == '-';
        name_ = std::string(a);
        if (option_ && a.rfind("--", 0) == 0) {
            if (size_t eq = a.find('='); eq != std::string_view::npos) {
                name_ = std::string(a.substr(0, eq));
                inline_ = std::string(a.substr(eq + 1));
            }
        }
        return true;
    }
    bool isOption() const { return option_; }
    // The option's name without "=value", or the operand.
    const std::string& name() const { return name_; }
    bool is(std::string_view opt) const { return option_ && name_ == opt; }
    // A switch (no value) of that name.
    bool isSwitch(std::string_view opt) const {
        if (!is(opt)) return false;
        NoValue();
        return true;
    }

    // The option's value: the text after "=", else the next argument.
    std::string Value() {
        if (inline_) return *inline_;
        if (i_ + 1 >= argc_) throw UsageError{name_ + " needs a value"};
        return argv_[++i_];
    }
    // A switch takes no value.
    void NoValue() const {
        if (inline_) throw UsageError{name_ + " takes no value"};
    }
    [[noreturn]] void Unknown() const { throw UsageError{(option_ ? "unknown option " : "unexpected argument ") + name_}; }

    // A whole number from min to max.
    long long Integer(long long min, long long max) {
        std::string v = Value();
        long long n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == v.data() + v.size() && (n < min || n > max)))
            throw UsageError{name_ + " " + v + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")"};
        if (ec != std::errc() || end != v.data() + v.size() || v.empty())
            throw UsageError{name_ + " needs a whole number, not \"" + v + "\""};
        return n;
    }
    // A finite number of at least zero.
    double NonNegative() {
        std::string v = Value();
        char* end = nullptr;
        double d = v.empty() ? NAN : std::strtod(v.c_str(), &end);
        if (!std::isfinite(d) || !end || *end || d < 0)
            throw UsageError{name_ + " needs a number of at least 0, not \"" + v + "\""};
        return d;
    }

private:
    int argc_;
    char** argv_;
    int i_;
    bool option_ = false;
    bool operandsOnly_ = false;
    std::string name_;
    std::optional<std::string> inline_;
};

}  // namespace cli
