/*
 * Holds two built-in JSON text tables and turns the one for the device's language into an
 * id-to-text map that the lookups read. Init runs the reload, which empties the map, tries the
 * system language and falls back to English when that load returns false. A load checks a whole
 * table on a working copy before the map changes, so a refused table leaves the map as it was. An
 * id without an entry yields a marker text such as "Err: 42" instead of an error.
 */
#include "launch/BasicLanguageUtils.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/Application.h"

namespace {

// The adjacent literals join into one JSON array. An ID has to be a string holding a whole decimal
// int and be unique within the table, or the loader refuses the table as a whole. The {0} in entry
// 15 is handed out unfilled.
const char* const kEnglish =
    R"([{"ID":"1","Language":"Checking resource update...!"},{"ID":"2","Language":"Game Download"},)"
    R"({"ID":"3","Language":"Game updated, need to download new verison!"},{"ID":"4","Language":"Confirm"},)"
    R"({"ID":"5","Language":"Preparing resources..."},{"ID":"6","Language":"Network error"},)"
    R"({"ID":"7","Language":"Check update failed, please make sure network is connected!"},)"
    R"({"ID":"8","Language":"Retry"},{"ID":"9","Language":"Download complete"},)"
    R"({"ID":"10","Language":"Download complete，please confirm installation?"},{"ID":"11","Language":"Install"},)"
    R"({"ID":"12","Language":"Download failed"},{"ID":"13","Language":"Game download failed!"},)"
    R"({"ID":"14","Language":"Update notification"},{"ID":"15","Language":"This update will cost {0}!"},)"
    R"({"ID":"16","Language":"Updating resources..."},)"
    R"({"ID":"17","Language":"Game update failed, please make sure network is connected!"},)"
    R"({"ID":"18","Language":"Verification failed"},)"
    R"({"ID":"19","Language":"File verification failed, please redownload files"}])";

const char* const kChinese =
    R"([{"ID":"1","Language":"正在检测资源更新...！"},{"ID":"2","Language":"游戏下载"},)"
    R"({"ID":"3","Language":"需要下载 新的游戏版本！"},{"ID":"4","Language":"确定"},)"
    R"({"ID":"5","Language":"正在准备资源..."},{"ID":"6","Language":"网络错误"},)"
    R"({"ID":"7","Language":"检测更新失败，请确认网络已经连接！"},{"ID":"8","Language":"重试"},)"
    R"({"ID":"9","Language":"下载完毕"},{"ID":"10","Language":"游戏下载完毕，确认安装？"},)"
    R"({"ID":"11","Language":"安装"},{"ID":"12","Language":"下载失败"},{"ID":"13","Language":"游戏下载失败！"},)"
    R"({"ID":"14","Language":"更新提示"},{"ID":"15","Language":"本次更新需要消耗{0}流量！"},)"
    R"({"ID":"16","Language":"正在更新资源..."},{"ID":"17","Language":"游戏更新失败，请确认网络已经连接！"},)"
    R"({"ID":"18","Language":"效验失败"},{"ID":"19","Language":"有文件效验失败,请重新下载"}])";

}  // namespace

const std::map<std::string, std::string> BasicLanguageUtils::LanToJson = {
    {"Chinese", kChinese},
    {"English", kEnglish},
    {"ChineseSimplified", kChinese},
};

void BasicLanguageUtils::Init() { ReloadLangaugeFromFile(); }

void BasicLanguageUtils::ReloadLangaugeFromFile() {
    // Has to come before the load: a load adds to the entries already there and refuses an id that
    // exists, so loading over a filled map would fail.
    m_LanTable.clear();
    if (!LoadLangaugeFromFile(engine::Application::systemLanguage())) LoadLangaugeFromFile("English");
}

bool BasicLanguageUtils::LoadLangaugeFromFile(const std::string& languageName) {
    auto table = LanToJson.find(languageName);
    if (table == LanToJson.end() || table->second.empty()) return false;
    // The table is read as {"array": table}; entries go in only when all of them read.
    auto doc = nlohmann::json::parse("{\"array\":" + table->second + "}", nullptr, false);
    if (doc.is_discarded() || !doc["array"].is_array()) return false;
    std::map<int, std::string> read = m_LanTable;
    for (auto& e : doc["array"]) {
        if (!e.is_object() || !e.contains("ID") || !e["ID"].is_string() || !e.contains("Language") ||
            !e["Language"].is_string())
            return false;
        const std::string& id = e["ID"].get_ref<const std::string&>();
        int n = 0;
        // The number must use up the whole text: "12" gives 12, while "12a" stops early and ""
        // reports an error, and both refuse the table.
        auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
        if (ec != std::errc() || end != id.data() + id.size()) return false;
        if (!read.emplace(n, e["Language"].get<std::string>()).second) return false;
    }
    m_LanTable = std::move(read);
    return true;
}

std::string BasicLanguageUtils::GetStringFromID(int id) const {
    auto it = m_LanTable.find(id);
    return it == m_LanTable.end() ? "Err: " + std::to_string(id) : it->second;
}
