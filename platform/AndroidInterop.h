#pragma once
// Stand-in for the engine's Android class interop: Java classes by name with static fields and
// methods, and Java objects with fields and methods. Tests and the device stand-in fill the class
// registry; every call is appended to the device record file ("device.jsonl", kind "java_call")
// in a readable form ("com.game.Foo.bar(\"x\", 1)"); nothing of it is kept in memory.
// Asking for a class, field or method that does not exist raises AndroidJavaException, as the
// Java side would. Any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class AndroidJavaObject;
using JavaObjectPtr = std::shared_ptr<AndroidJavaObject>;
// null, boolean, int, long, float, double, String, object
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObjectPtr>;
using JavaArgs = std::vector<JavaValue>;
using JavaMethod = std::function<JavaValue(const JavaArgs&)>;

class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fields and methods by name, under one lock.
class JavaMembers {
public:
    JavaValue Get(const std::string& owner, std::string_view field) const;
    void Set(std::string_view field, JavaValue v);
    JavaValue Call(const std::string& owner, std::string_view method, const JavaArgs& args) const;
    void Define(std::string method, JavaMethod fn);

private:
    mutable std::mutex mu_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    std::map<std::string, JavaMethod, std::less<>> methods_;
};

// A Java object of a class; its methods and fields are whatever its maker gave it.
class AndroidJavaObject {
public:
    explicit AndroidJavaObject(std::string className);
    virtual ~AndroidJavaObject() = default;
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

    const std::string& className() const { return className_; }
    JavaValue Call(std::string_view method, const JavaArgs& args = {});
    JavaValue Get(std::string_view field) const;
    void Set(std::string_view field, JavaValue v);
    void DefineMethod(std::string name, JavaMethod fn);

private:
    std::string className_;
    JavaMembers members_;
};

// A handle to a registered class; every handle of one class shares its static members.
class AndroidJavaClass : public AndroidJavaObject {
public:
    // Raises AndroidJavaException ("java.lang.ClassNotFoundException: ...") for an unknown class.
    explicit AndroidJavaClass(std::string className);
    JavaValue CallStatic(std::string_view method, const JavaArgs& args = {});
    JavaValue GetStatic(std::string_view field) const;
    void SetStatic(std::string_view field, JavaValue v);

private:
    std::shared_ptr<JavaMembers> statics_;
};

// The class registry.
class AndroidInterop {
public:
    // Defines the class when it is not defined yet (its statics stay when it is).
    static void DefineClass(const std::string& className);
    static bool HasClass(std::string_view className);
    static void SetStaticField(const std::string& className, std::string_view field, JavaValue v);
    static void DefineStaticMethod(const std::string& className, std::string method, JavaMethod fn);
    // Forgets every class (tests).
    static void Reset();

    // Internal: statics of a class, or null.
    static std::shared_ptr<JavaMembers> Statics(std::string_view className);
    // Appends one call to the device record file.
    static void Record(const std::string& owner, std::string_view method, const JavaArgs& args);
};

// Readable form of a value: null, true, 1, 2.5, "text", <com.game.Foo>.
std::string JavaValueText(const JavaValue& v);

}  // namespace platform
