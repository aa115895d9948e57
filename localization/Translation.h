#pragma once
// Translation records (one per text key, every language's text and the chosen one) and the
// configured languages with the culture names they are known by. Main thread only.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Format.h"

namespace Localization {

// Raised by Translation::FormatText when a text does not fit its arguments.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Translation {
public:
    struct Entry {
        std::string Language;
        std::string Value;
    };

    explicit Translation(std::string newName) : name(std::move(newName)) {}

    const std::string& Name() const { return name; }
    const std::vector<Entry>& Entries() const { return entries; }

    // The chosen text, or none; Primary tells it came from the current language.
    std::optional<std::string> Data;
    bool Primary = false;

    void Register(const std::string& language, const std::string& value) { entries.push_back({language, value}); }
    void Clear();
    int LanguageCount(const std::string& language) const;

    // None gives the empty text; with arguments the text is a composite format ("{0}", "{{") and
    // a text that does not fit them raises FormatError; without arguments it is returned unchanged.
    static std::string FormatText(const std::optional<std::string>& rawText, const std::vector<FormatArg>& args);

private:
    std::string name;
    std::vector<Entry> entries;
};

class Language {
public:
    Language() = default;
    explicit Language(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::vector<std::string> Cultures;
};

}  // namespace Localization
