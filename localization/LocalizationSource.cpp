/*
 * Keeps the registry of text sources and turns Lua profile tables into translation records.
 * Registering or unregistering a source only marks a rebuild as pending. Compile hands the entries
 * to the service's records and first calls LoadFromSource when it has none. Loading and clearing
 * can themselves start a rebuild when the source's language is the current one, so the entry list
 * may change while a caller is still at work.
 */
#include "localization/LocalizationSource.h"

#include <algorithm>

#include "binding/LuaEnv.h"
#include "core/Logger.h"
#include "localization/Localization.h"
#include "localization/LuaTables.h"

namespace Localization {

// LoadFromSource puts the entries it replaces here; Clear destroys its entries instead.
std::vector<std::unique_ptr<LanguageLua::Entry>> LanguageLua::entryPool;

std::list<std::shared_ptr<LocalizationSource>>& LocalizationSource::Instances() {
    static std::list<std::shared_ptr<LocalizationSource>> instances;
    return instances;
}

void LocalizationSource::Register() {
    if (node) return;
    // shared_from_this needs a source already owned by a shared_ptr and throws otherwise, before
    // node is set. The registry then shares ownership.
    Instances().push_back(shared_from_this());
    node = true;
    if (Localization* l = Localization::Instance()) l->DelayUpdateTranslations();
}

void LocalizationSource::Unregister() {
    if (!node) return;
    auto& list = Instances();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; });
    // A source dropped when the registry was emptied is no longer in it.
    if (it != list.end()) list.erase(it);
    node = false;
    if (Localization* l = Localization::Instance()) l->DelayUpdateTranslations();
}

void LanguageLua::Compile(const std::string& primaryLanguage, const std::string& secondaryLanguage) {
    if (entries.empty()) LoadFromSource();
    if (!entriesMade_) return;
    Localization* service = Localization::Instance();
    // The count is taken once; a script clearing this source from a change event shortens the walk.
    for (size_t i = entries.size(); i-- > 0;) {
        if (i >= entries.size()) continue;
        // Copied, because the calls below may empty the list and destroy the entry.
        const std::string name = entries[i]->Name;
        const std::string text = entries[i]->Text;
        std::shared_ptr<Translation> record = service->RegisterTranslation(name);
        if (!record) continue;
        record->Register(Language, text);
        // The primary text wins whatever the order of the sources. With primary "French" and
        // secondary "English", an English text compiled first is overwritten by the French one,
        // and one compiled later finds Primary set and leaves Data alone.
        if (Language == primaryLanguage) {
            record->Data = text;
            record->Primary = true;
        } else if (Language == secondaryLanguage && !record->Primary) {
            record->Data = text;
        }
    }
}

void LanguageLua::Clear() {
    if (!entriesMade_) return;
    // entriesMade_ stays set, so the next Compile finds an empty list and reads the profile again.
    entries.clear();
    Localization* service = Localization::Instance();
    if (service->CurrentLanguage() == Language) service->UpdateTranslations(true);
}

void LanguageLua::LoadFromSource() {
    Localization* service = Localization::Instance();
    lua::Env* env = service->GetLuaEnv();
    Logger::Log("从Lua加载配置" + Source);
    if (!env || !env->alive()) {
        Logger::LogWarning("未找到Game.Profiles.{0}.lua 文件,请检查配置 错误:{1}", {Source, std::string("no Lua environment")});
        return;
    }
    try {
        // The result goes through the global KeyValues, which the next source overwrites, so it is
        // read right after. As require caches modules, a repeated read gets the same table unless
        // the module was unloaded.
        env->DoString("KeyValues = require " + detail::QuoteForLua("Game.Profiles." + Source), "chunk");
    } catch (const lua::LuaException& e) {
        Logger::LogWarning("未找到Game.Profiles.{0}.lua 文件,请检查配置 错误:{1}", {Source, e.message()});
        return;
    } catch (const std::exception& e) {
        Logger::LogWarning("未找到Game.Profiles.{0}.lua 文件,请检查配置 错误:{1}", {Source, std::string(e.what())});
        return;
    }
    // Depth 1 opens the top table only; a nested table arrives without its pairs and is skipped
    // below as not a text.
    detail::LuaValue table = detail::ReadGlobal(env, "KeyValues", 1);
    if (!table.isTable() && !warnedNotTable_) {
        // Counted as an empty table; said once per source, as every later compile reads it again.
        warnedNotTable_ = true;
        Logger::LogWarning("Game.Profiles.{0} gives {1}, not a table of texts: language {2} has no texts",
                           {Source, table.Describe(), Language});
    }

    for (size_t i = entries.size(); i-- > 0;) entryPool.push_back(std::move(entries[i]));
    entries.clear();
    entriesMade_ = true;
    for (const auto& [key, value] : table.pairs) {
        // A plain list such as {"a", "b"} has the number keys 1 and 2, so both entries are
        // skipped.
        if (!key.isText() || !value.isText()) {
            Logger::LogWarning("Game.Profiles.{0}: entry [{1}] = {2} skipped: keys and texts must be strings",
                               {Source, key.Describe(), value.Describe()});
            continue;
        }
        std::unique_ptr<Entry> e;
        if (!entryPool.empty()) {
            e = std::move(entryPool.back());
            entryPool.pop_back();
        } else {
            e = std::make_unique<Entry>();
        }
        e->Name = key.text;
        e->Text = value.text;
        entries.push_back(std::move(e));
    }
    // Only a table that gave entries forces the rebuild: an empty one would be read again by the
    // rebuild's own compile, and again, without end.
    if (!entries.empty() && service->CurrentLanguage() == Language) service->UpdateTranslations(true);
}

}  // namespace Localization
