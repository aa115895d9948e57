#pragma once
// The text of a caught exception, for the error lines of the socket and HTTP clients.
#include <exception>
#include <string>

namespace Networks {

inline std::string ExceptionText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace Networks
