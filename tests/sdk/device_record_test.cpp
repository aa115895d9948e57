// The device stand-in's record: every Java call goes to the record file and nothing of it stays in
// memory; the file is rotated at its build-set bound, and a line longer than the bound is shortened.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>

#include "core/BuildSettings.h"
#include "platform/AndroidInterop.h"
#include "tests/sdk/SdkTest.h"

using sdktest::SdkTest;
namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizer runtimes put their own allocator in place of malloc, so mallinfo2 says nothing useful
// about the heap there. The flag turns off only the growth check; the rest of the test still runs.
constexpr bool kPlainAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPlainAllocator = false;
#else
constexpr bool kPlainAllocator = true;
#endif
#else
constexpr bool kPlainAllocator = true;
#endif

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    // Both parts are needed: uordblks counts bytes handed out from the arenas, while large blocks
    // are mapped separately and appear only in hblkhd.
    return m.uordblks + m.hblkhd;
}

class DeviceRecordTest : public SdkTest {
protected:
    std::string path() const { return platform::RecordFilePath(platform::kDeviceRecordFile); }
    uintmax_t Size(const std::string& file) {
        std::error_code ec;
        uintmax_t n = fs::file_size(file, ec);
        // A file that is missing or can't be read counts as 0 bytes, so a "greater than 0" check
        // on the result also proves that the file exists.
        return ec ? 0 : n;
    }
};

TEST_F(DeviceRecordTest, NativeCallsGoToTheBoundedFileOnly) {
    platform::AndroidDevice::Install();
    Run("CS.GameChannel.GameSDK.instance:Init('dev')");
    std::shared_ptr<GameChannel::BaseChannel> channel = GameChannel::GameSDK::instance()->GetChannel();
    ASSERT_NE(channel, nullptr);
    const std::string big(20000, 'x');
    const std::string json = nlohmann::json{{"data", big}}.dump();
    channel->callNativeApi("warmUp", json);  // first-use allocations before the count
    const size_t before = HeapInUse();
    const int calls = 1000;  // about 40 MB of records: the file is rotated several times
    for (int i = 0; i < calls; ++i) channel->callNativeApi("share" + std::to_string(i), json);
    const size_t after = HeapInUse();
    if (kPlainAllocator) {
        // The limit is 4 MiB, while the payloads alone come to 1000 x 20000 bytes, about 20 MB, so
        // keeping them in memory would break it. The message is built only on failure, when after
        // exceeds before, so its unsigned subtraction can't wrap.
        EXPECT_LT(after, before + (4u << 20)) << "heap grew by " << (after - before) << " bytes over " << calls << " calls";
    }

    const uint64_t bound = platform::kRecordFileMaxBytes;
    EXPECT_LE(Size(path()), bound);
    EXPECT_GT(Size(path() + ".1"), 0u) << "the older lines are kept once";
    EXPECT_LE(Size(path() + ".1"), bound);
    EXPECT_FALSE(fs::exists(path() + ".2"));

    // What a reader of the files finds: the newest calls, oldest first, each whole.
    std::vector<nlohmann::json> java = Records("java_call");
    ASSERT_GT(java.size(), 10u);
    // Rotation has dropped the oldest lines, so fewer than 1000 calls may be left.
    ASSERT_LT(java.size(), static_cast<size_t>(calls));
    const std::string last = java.back().value("call", "");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(last.rfind(std::string(build_settings::kCallBridgeClass) + "." + build_settings::kCallBridgeEntry + "(\"", 0), 0u) << last.substr(0, 200);
    EXPECT_NE(last.find("MainActivity.share" + std::to_string(calls - 1)), std::string::npos);
    EXPECT_NE(last.find(big), std::string::npos);
    std::vector<nlohmann::json> requests = Records("android_request");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().value("name", ""), "MainActivity.share" + std::to_string(calls - 1));
    int64_t time = 0;
    // Equal times are accepted, since neighbouring calls can share a stamp. A record without a
    // time reads as 0 and fails once a positive time has been seen.
    for (const auto& r : java) {
        EXPECT_GE(r.value("time", int64_t{0}), time) << "oldest first";
        time = r.value("time", int64_t{0});
    }
}

TEST_F(DeviceRecordTest, ALineLongerThanTheBoundIsShortened) {
    // The text alone is 10 bytes over the bound, so no JSON line holding it whole could fit.
    const std::string huge(platform::kRecordFileMaxBytes + 10, 'y');
    ASSERT_TRUE(platform::AppendRecord(platform::kDeviceRecordFile, "webview", {{"js", huge}}));
    ASSERT_TRUE(platform::AppendRecord(platform::kDeviceRecordFile, "webview", {{"js", "small"}}));
    EXPECT_LE(Size(path()), platform::kRecordFileMaxBytes);
    std::vector<nlohmann::json> all = Records("webview");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].value("truncated", false), true);
    // The shortened line reports the size before shortening, which is why the number exceeds a
    // bound that the file itself keeps.
    EXPECT_GT(all[0].value("bytes", uint64_t{0}), platform::kRecordFileMaxBytes);
    EXPECT_FALSE(all[0].contains("js"));
    EXPECT_EQ(all[1].value("js", ""), "small");
}

}  // namespace
