#pragma once
// Sources of translated texts. LocalizationSource keeps the process-wide registry that the
// localization service compiles in order; LanguageLua reads one language's key-to-text table from
// the Lua profile module "Game.Profiles.<Source>". Main thread only.
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Localization {

class LocalizationSource : public std::enable_shared_from_this<LocalizationSource> {
public:
    virtual ~LocalizationSource() = default;

    // The registry, in registration order.
    static std::list<std::shared_ptr<LocalizationSource>>& Instances();

    // Registers the texts of this source in the service's records.
    virtual void Compile(const std::string& primaryLanguage, const std::string& secondaryLanguage) = 0;
    virtual void Clear() = 0;

    // Append to / remove from the registry; each change asks the service for a rebuild.
    void Register();
    void Unregister();

private:
    // Set while registered. Emptying the registry leaves it set: such a source stays dropped.
    bool node = false;
};

class LanguageLua : public LocalizationSource {
public:
    struct Entry {
        std::string Name;
        std::string Text;
    };

    LanguageLua() = default;
    LanguageLua(std::string source, std::string language) : Source(std::move(source)), Language(std::move(language)) {}

    std::string Source;    // profile name: module "Game.Profiles." + Source
    std::string Language;  // the language of the table

    // The table as read, in its iteration order.
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries; }

    void Compile(const std::string& primaryLanguage, const std::string& secondaryLanguage) override;
    void Clear() override;
    // Reads the profile table; a module that fails leaves the entries as they were.
    void LoadFromSource();

private:
    std::vector<std::unique_ptr<Entry>> entries;
    bool entriesMade_ = false;     // the list exists (first read done)
    bool warnedNotTable_ = false;
    static std::vector<std::unique_ptr<Entry>> entryPool;  // spare entries, shared by all sources
};

}  // namespace Localization
