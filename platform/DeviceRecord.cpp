#include "platform/DeviceRecord.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/Application.h"

namespace platform {

const uint64_t kRecordFileMaxBytes = uint64_t{GLYPH_RECORD_FILE_MAX_KIB} * 1024;

namespace {
std::mutex g_fileMutex;
}

std::string RecordFilePath(const std::string& fileName) {
    const std::string& dir = engine::Application::persistentDataPath();
    return dir.empty() ? std::string() : dir + "/" + fileName;
}

bool AppendRecord(const std::string& fileName, const std::string& kind, const nlohmann::json& fields) {
    nlohmann::json line = nlohmann::json::object();
    line["kind"] = kind;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    std::string path = RecordFilePath(fileName);
    if (path.empty()) return true;  // nothing is kept without a writable folder
    // Texts from scripts may be any bytes: invalid UTF-8 is written as U+FFFD, never refused.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() + 1 > kRecordFileMaxBytes) {
        nlohmann::json shortened = {{"kind", line["kind"]}, {"time", line["time"]}, {"truncated", true}, {"bytes", text.size()}};
        text = shortened.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    std::lock_guard<std::mutex> lock(g_fileMutex);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0 && size + text.size() + 1 > kRecordFileMaxBytes) {
        std::filesystem::rename(path, path + ".1", ec);
        if (ec) std::filesystem::remove(path, ec);  // the bound holds even when the older lines cannot be kept
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text << "\n";
    out.close();
    return static_cast<bool>(out);
}

std::vector<nlohmann::json> ReadRecords(const std::string& fileName) {
    std::vector<nlohmann::json> out;
    std::string path = RecordFilePath(fileName);
    if (path.empty()) return out;
    std::lock_guard<std::mutex> lock(g_fileMutex);
    for (const std::string& file : {path + ".1", path}) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) out.push_back(std::move(j));
        }
    }
    return out;
}

}  // namespace platform
