#pragma once
// Fixture of the SDK tests: the Lua test fixture with every device-side stand-in reset, and a
// frame driver that waits for events the stand-ins raise on their own threads.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/AndroidDevice.h"
#include "platform/DeviceRecord.h"
#include "platform/Permission.h"
#include "platform/Purchasing.h"
#include "platform/StoreServices.h"
#include "sdk/BaseChannel.h"
#include "sdk/GameSDK.h"
#include "tests/support/LuaTest.h"

namespace sdktest {

inline void ResetStandIns() {
    platform::AndroidDevice::ResetForTests();
    platform::Device::ResetForTests();
    platform::Permission::ResetForTests();
    platform::PurchasingLibrary::ResetForTests();
    platform::ServicesCore::ResetForTests();
    platform::AppUpdateManager::ResetForTests();
    platform::ReviewManager::ResetForTests();
    GameChannel::DEVChannel::luacallback = nullptr;
    GameChannel::GameSDK::Release();
}

class SdkTest : public glyph_test::LuaTest {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override {
        platform::PurchasingLibrary::Drain();
        ResetStandIns();
    }

    // Runs frames until done() holds (at most about five seconds); false when it never did.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            eng.Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // A few frames with short pauses, for events that must not come.
    void Settle(int frames = 10) {
        for (int i = 0; i < frames; ++i) {
            eng.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    template <class T>
    T Get(const std::string& expr) {
        env->DoString("__result = " + expr);
        return env->GetGlobal<T>("__result");
    }
    void Run(const std::string& code) { env->DoString(code); }
    // The error text a statement raises in the calling script (empty when it raises none).
    std::string Raises(const std::string& code) {
        env->DoString("local ok, e = pcall(function() " + code + " end) __err = ok and '' or tostring(e)");
        return env->GetGlobal<std::string>("__err");
    }

    // The device records of one kind, oldest first.
    std::vector<nlohmann::json> Records(const std::string& kind) {
        std::vector<nlohmann::json> out;
        for (auto& r : platform::ReadRecords(platform::kDeviceRecordFile))
            if (r.value("kind", "") == kind) out.push_back(r);
        return out;
    }
};

}  // namespace sdktest
