#include "localization/Translation.h"

#include <algorithm>

namespace Localization {

void Translation::Clear() {
    Data.reset();
    Primary = false;
    entries.clear();
}

int Translation::LanguageCount(const std::string& language) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.Language == language; }));
}

std::string Translation::FormatText(const std::optional<std::string>& rawText, const std::vector<FormatArg>& args) {
    if (!rawText) return {};
    if (args.empty()) return *rawText;
    std::string out;
    if (!TryFormatText(*rawText, args, out))
        throw FormatError("the text \"" + *rawText + "\" is not a composite format of its " + std::to_string(args.size()) +
                          (args.size() == 1 ? " argument" : " arguments"));
    return out;
}

}  // namespace Localization
