#pragma once
// Stand-in for the phone the game runs on, as the host sees it from its side:
// - Device: the running platform (Android unless set) and the network interfaces;
// - EngineMessages: the native side's messages to a scene object's method, delivered on the main
//   thread (as answers of the Android call bridge arrive);
// - AndroidDevice: the app's Android side in the Java class interop: the current activity that
//   carries out "MainActivity." requests with answers tests can script, the native call-bridge
//   class, the telephony service, the default locale and the maker's SDK class with its static
//   "instance".
// Every request the Android side receives is appended to "device.jsonl" in the writable folder.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AndroidInterop.h"

namespace platform {

enum class RuntimePlatform { Android, IPhonePlayer, OSXPlayer, OSXEditor, WindowsPlayer, WindowsEditor, LinuxPlayer };

struct NetworkInterfaceInfo {
    std::string description;      // the interface's name ("en0", "wlan0")
    std::string hardwareAddress;  // upper-case hexadecimal without separators; empty when it has none
};

class Device {
public:
    // The platform the stand-ins play; Android unless set.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    // In the order the system lists them: this machine's, unless a list was set.
    static std::vector<NetworkInterfaceInfo> NetworkInterfaces();
    static void SetNetworkInterfaces(std::vector<NetworkInterfaceInfo> list);
    static void ResetForTests();
};

// A component that takes messages of the native side: method name and one text.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // False when it has no method of that name.
    virtual bool ReceiveMessage(const std::string& method, const std::string& text) = 0;
};

class EngineMessages {
public:
    // Any thread. On the main thread, at the next frame, the first component of the object named
    // objectName that takes the method gets the text; a missing object or method is one error line.
    static void Send(std::string objectName, std::string method, std::string text);
};

class AndroidDevice {
public:
    static constexpr const char* kPlayerClass = "io.glyphhost.engine.Player";  // static "currentActivity"
    static constexpr const char* kActivityClass = "io.quillmoor.glyphswap.MainActivity";
    static constexpr const char* kMakerSdkClass = "com.game.plinth.GameSDK";  // static "instance"
    static constexpr const char* kLocaleClass = "java.util.Locale";

    // The Android class name of the native call bridge and its static request entry (the host's
    // build settings; the sdk folder sets them when the host is installed).
    static void SetCallBridge(std::string className, std::string entry);
    // Defines the Java classes above and the call bridge when they are missing; what exists stays.
    static void Install();

    // What the activity answers to a request for method (the name after "MainActivity."): the
    // handler gets the arguments as {name: value text} and returns answer JSON texts, sent from a
    // thread of the device to the request's answer target (when it has one), in order.
    using RequestHandler = std::function<std::vector<std::string>(const nlohmann::json& args)>;
    static void OnRequest(const std::string& method, RequestHandler handler);
    static void AnswerRequests(const std::string& method, std::vector<std::string> answers);

    static void SetDeviceId(std::string id);   // what the telephony service's "getDeviceId" returns
    static void SetCountry(std::string code);  // what the default locale's "getCountry" returns
    static JavaObjectPtr Activity();
    static JavaObjectPtr MakerSdk();  // tests define its methods

    // Forgets handlers and values; the classes are defined again by the next Install.
    static void ResetForTests();
};

}  // namespace platform
