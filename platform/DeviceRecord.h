#pragma once
// The stand-ins' record of what the game asked the device for: one JSON object per line,
// {"kind": ..., "time": <ms since the epoch>, ...fields}, appended to a file in the writable folder.
// A file is bounded: a line that would take it past kRecordFileMaxBytes first moves it to
// "<name>.1" (replacing the one there), so a record kind keeps at most twice that on disk, the
// newest lines in "<name>". A line longer than the bound alone is written shortened (its kind,
// time and length, "truncated": true). Any thread; nothing is written while the engine has no
// writable folder.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// The device-side stand-ins (Android activity and call bridge, permissions, store services,
// purchases, web view) write here.
inline constexpr const char* kDeviceRecordFile = "device.jsonl";

// Largest record file before it is rotated (cmake/settings.cmake: GLYPH_RECORD_FILE_MAX_KIB).
extern const uint64_t kRecordFileMaxBytes;

// False when the file cannot be written.
bool AppendRecord(const std::string& fileName, const std::string& kind, const nlohmann::json& fields);
// Full path of a record file; empty without a writable folder. Its older lines are in path + ".1".
std::string RecordFilePath(const std::string& fileName);
// Every record of a file and of its rotated copy, oldest first; lines that are not JSON are
// skipped (tests, tools).
std::vector<nlohmann::json> ReadRecords(const std::string& fileName);

}  // namespace platform
