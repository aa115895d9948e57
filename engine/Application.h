#pragma once
// Process-level engine state: time, application, screen, device information, preference store.
#include <functional>
#include <string>

#include "engine/Log.h"

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();          // scaled seconds since start of the run
    static float unscaledTime();
    static float timeScale();
    static void set_timeScale(float s);
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float s);
    static float fixedTime();
    static int frameCount();
    static float realtimeSinceStartup();  // wall clock
    static float maximumDeltaTime();
    static void set_maximumDeltaTime(float s);
};

class Application {
public:
    static const std::string& dataPath();
    static const std::string& streamingAssetsPath();  // packaged read-only data
    static const std::string& persistentDataPath();   // writable data
    static const std::string& temporaryCachePath();
    static bool isEditor();
    static void SetIsEditor(bool v);
    static bool isPlaying();
    static bool isFocused();
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    static bool runInBackground();
    static void set_runInBackground(bool v);
    static std::string platform();  // "LinuxPlayer"
    static std::string version();
    static std::string identifier();
    static std::string systemLanguage();  // "English", "ChineseSimplified", ...
    static void SetSystemLanguage(std::string lang);
    // Asks the frame loop to stop after the current frame; the quit callbacks run then.
    static void Quit();
    static bool quitRequested();
    static void OpenURL(const std::string& url);  // recorded in the log

    using LogCallback = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    // Raised for every entry logged on the main thread.
    static int AddLogMessageReceived(LogCallback cb);
    static void RemoveLogMessageReceived(int id);
    // Number of handlers subscribed (tools and tests).
    static size_t logMessageReceivedCount();
};

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
public:
    static ScreenOrientation orientation();  // Portrait until set
    static void set_orientation(ScreenOrientation o);
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int w, int h);  // device stand-in / tests
    static void SetResolution(int w, int h, bool fullscreen);
    static int resolutionWidth();
    static int resolutionHeight();
};

struct DeviceInfo {
    int systemMemorySize = 0;   // MB
    int processorFrequency = 0; // MHz
    int processorCount = 0;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceName;
    int graphicsMemorySize = 0;
    std::string deviceModel;
    std::string deviceUniqueIdentifier;
    std::string operatingSystem;
    std::string region;  // two-letter region code, "US"
};

class SystemInfo {
public:
    static const DeviceInfo& info();
    static void Override(const DeviceInfo& d);  // tests, device stand-in
    static int systemMemorySize() { return info().systemMemorySize; }
    static int processorFrequency() { return info().processorFrequency; }
    static int processorCount() { return info().processorCount; }
    static const std::string& graphicsDeviceVendor() { return info().graphicsDeviceVendor; }
    static const std::string& graphicsDeviceName() { return info().graphicsDeviceName; }
    static const std::string& deviceModel() { return info().deviceModel; }
    static const std::string& deviceUniqueIdentifier() { return info().deviceUniqueIdentifier; }
    static const std::string& operatingSystem() { return info().operatingSystem; }
    // Heap bytes in use by the process (allocator statistics).
    static long long usedHeapBytes();
};

// Key-value store persisted to "playerprefs.json" in the writable folder; every save is atomic.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int v);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetFloat(const std::string& key, float v);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    static std::string FilePath();
};

}  // namespace engine
