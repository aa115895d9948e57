// `FormatText` format strings from outside (translated texts, script texts): formatting never
// fails; a text that does not fit its arguments comes back unchanged, and the translation form
// raises its own error for it instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "localization/Translation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks how many of the argument kinds follow the format text.
    const std::vector<FormatArg> all = {FormatArg(int64_t{-42}),
                                        FormatArg(std::numeric_limits<uint64_t>::max()),
                                        FormatArg(3.25),
                                        FormatArg(std::numeric_limits<double>::quiet_NaN()),
                                        FormatArg(-std::numeric_limits<double>::infinity()),
                                        FormatArg(true),
                                        FormatArg("text {0}"),
                                        FormatArg(),
                                        FormatArg(std::numeric_limits<int64_t>::min()),
                                        FormatArg(1e300)};
    const std::vector<FormatArg> args(all.begin(), all.begin() + data[0] % (all.size() + 1));
    const std::string format(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string out;
    const bool fits = TryFormatText(format, args, out);
    const std::string plain = FormatText(format, args);
    if (plain != (fits ? out : format)) std::abort();
    try {
        std::string t = Localization::Translation::FormatText(format, args);
        if (t != (args.empty() ? format : out) || (!args.empty() && !fits)) std::abort();
    } catch (const Localization::FormatError&) {
        if (fits || args.empty()) std::abort();
    }
    // Each argument's own format part as well ("{0:X4}" gives the value "X4").
    for (const FormatArg& a : args) (void)a.ToString(format.substr(0, 32));
    return 0;
}
