#pragma once
// The engine world of a fuzz target: made on first use and kept to the end of the process. It is
// never torn down at exit (by then the log's per-thread state is gone, and tearing down objects
// uses it); only its temporary folders are removed.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "tests/support/Testing.h"

inline engine::testing::ScopedEngine& FuzzEngine() {
    static engine::testing::ScopedEngine* eng = [] {
        auto* e = new engine::testing::ScopedEngine;
        static const std::string root = std::filesystem::path(e->packaged()).parent_path().string();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        });
        return e;
    }();
    return *eng;
}

// Turns the log's echo off, once: a fuzz run prints nothing per input.
inline void FuzzQuiet() {
    static const bool once = (engine::Debug::SetEcho(false), true);
    (void)once;
}
