#include "platform/AndroidInterop.h"

#include <nlohmann/json.hpp>

#include "platform/DeviceRecord.h"

namespace platform {

namespace {

struct Registry {
    std::mutex mu;
    std::map<std::string, std::shared_ptr<JavaMembers>, std::less<>> classes;
};
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

std::string JavaValueText(const JavaValue& v) {
    struct {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(float f) const { return nlohmann::json(f).dump() + "f"; }
        std::string operator()(double d) const { return nlohmann::json(d).dump(); }
        std::string operator()(const std::string& s) const { return nlohmann::json(s).dump(); }
        std::string operator()(const JavaObjectPtr& o) const { return o ? "<" + o->className() + ">" : "null"; }
    } visit;
    return std::visit(visit, v);
}

// ---- JavaMembers ----

JavaValue JavaMembers::Get(const std::string& owner, std::string_view field) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = fields_.find(field);
    if (it == fields_.end()) throw AndroidJavaException("java.lang.NoSuchFieldError: no field " + std::string(field) + " in " + owner);
    return it->second;
}

void JavaMembers::Set(std::string_view field, JavaValue v) {
    std::lock_guard<std::mutex> lock(mu_);
    fields_[std::string(field)] = std::move(v);
}

JavaValue JavaMembers::Call(const std::string& owner, std::string_view method, const JavaArgs& args) const {
    JavaMethod fn;
    {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = methods_.find(method);
        if (it != methods_.end()) fn = it->second;
    }
    AndroidInterop::Record(owner, method, args);
    if (!fn) throw AndroidJavaException("java.lang.NoSuchMethodError: no method " + std::string(method) + " in " + owner);
    return fn(args);  // outside the lock: a method may call back into the interop
}

void JavaMembers::Define(std::string method, JavaMethod fn) {
    std::lock_guard<std::mutex> lock(mu_);
    methods_[std::move(method)] = std::move(fn);
}

// ---- objects and classes ----

AndroidJavaObject::AndroidJavaObject(std::string className) : className_(std::move(className)) {}
JavaValue AndroidJavaObject::Call(std::string_view method, const JavaArgs& args) { return members_.Call(className_, method, args); }
JavaValue AndroidJavaObject::Get(std::string_view field) const { return members_.Get(className_, field); }
void AndroidJavaObject::Set(std::string_view field, JavaValue v) { members_.Set(field, std::move(v)); }
void AndroidJavaObject::DefineMethod(std::string name, JavaMethod fn) { members_.Define(std::move(name), std::move(fn)); }

AndroidJavaClass::AndroidJavaClass(std::string className)
    : AndroidJavaObject(className), statics_(AndroidInterop::Statics(className)) {
    if (!statics_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
}

JavaValue AndroidJavaClass::CallStatic(std::string_view method, const JavaArgs& args) {
    return statics_->Call(className(), method, args);
}
JavaValue AndroidJavaClass::GetStatic(std::string_view field) const { return statics_->Get(className(), field); }
void AndroidJavaClass::SetStatic(std::string_view field, JavaValue v) { statics_->Set(field, std::move(v)); }

// ---- registry ----

void AndroidInterop::DefineClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(Reg().mu);
    auto& slot = Reg().classes[className];
    if (!slot) slot = std::make_shared<JavaMembers>();
}

bool AndroidInterop::HasClass(std::string_view className) { return Statics(className) != nullptr; }

std::shared_ptr<JavaMembers> AndroidInterop::Statics(std::string_view className) {
    std::lock_guard<std::mutex> lock(Reg().mu);
    auto it = Reg().classes.find(className);
    return it == Reg().classes.end() ? nullptr : it->second;
}

void AndroidInterop::SetStaticField(const std::string& className, std::string_view field, JavaValue v) {
    DefineClass(className);
    Statics(className)->Set(field, std::move(v));
}

void AndroidInterop::DefineStaticMethod(const std::string& className, std::string method, JavaMethod fn) {
    DefineClass(className);
    Statics(className)->Define(std::move(method), std::move(fn));
}

void AndroidInterop::Record(const std::string& owner, std::string_view method, const JavaArgs& args) {
    std::string line = owner + "." + std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + JavaValueText(args[i]);
    line += ")";
    AppendRecord(kDeviceRecordFile, "java_call", {{"call", std::move(line)}});
}

void AndroidInterop::Reset() {
    std::lock_guard<std::mutex> lock(Reg().mu);
    Reg().classes.clear();
}

}  // namespace platform
