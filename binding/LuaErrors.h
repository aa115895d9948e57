#pragma once
// The errors that cross between Lua and the host.
#include <stdexcept>
#include <string>

namespace lua {

// A Lua error that reached the host: its text (the error value's text form) and the stack trace.
class LuaException : public std::runtime_error {
public:
    LuaException(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), trace_(std::move(stackTrace)) {}
    std::string message() const { return what(); }
    const std::string& stackTrace() const { return trace_; }

private:
    std::string trace_;
};

// Thrown by a module loader to fail the require with this text.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lua
