#pragma once
// Short built-in texts by id in the device's system language (Chinese or English, English as the
// fallback), for the dialogs of the resource download, which can run before the game's own
// translation tables are loaded.
#include <map>
#include <string>

#include "core/MonoSingleton.h"

class BasicLanguageUtils : public MonoSingleton<BasicLanguageUtils> {
    GLYPH_OBJECT(BasicLanguageUtils, engine::MonoBehaviour)
public:
    // Table texts by language name: "Chinese", "English", "ChineseSimplified".
    static const std::map<std::string, std::string> LanToJson;

    // Loads the table of the system language again (English when that fails).
    void ReloadLangaugeFromFile();
    // Adds the entries of the named table; false when the name has no table or the table is malformed.
    bool LoadLangaugeFromFile(const std::string& languageName);
    // The text stored under id, else "Err: " and the id.
    std::string GetStringFromID(int id) const;

    size_t count() const { return m_LanTable.size(); }

protected:
    void Init() override;

private:
    std::map<int, std::string> m_LanTable;
};
