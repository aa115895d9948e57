#pragma once
// The stand-ins' record of what the game asked the device for: one JSON object per line,
// {"kind": ..., "time": <ms since the epoch>, ...fields}, appended to a file in the writable folder.
// Any thread; nothing is written while the engine has no writable folder.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// The device-side stand-ins (Android activity and call bridge, permissions, store services,
// purchases, web view) write here.
inline constexpr const char* kDeviceRecordFile = "device.jsonl";

// False when the file cannot be written.
bool AppendRecord(const std::string& fileName, const std::string& kind, const nlohmann::json& fields);
// Full path of a record file; empty without a writable folder.
std::string RecordFilePath(const std::string& fileName);
// Every record of a file, oldest first; lines that are not JSON are skipped (tests, tools).
std::vector<nlohmann::json> ReadRecords(const std::string& fileName);

}  // namespace platform
