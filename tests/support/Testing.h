#pragma once
// Helpers for tests and tools that drive the engine: a fresh world in temporary folders, and a
// capture of every log entry.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine::testing {

struct LogEntry {
    LogType type;
    std::string msg;
};

// Records every engine log entry (any thread) while alive.
class LogCapture {
public:
    explicit LogCapture(bool echo = false) {
        Debug::SetEcho(echo);
        id_ = Debug::AddSink([this](LogType t, const std::string& m) {
            std::lock_guard<std::mutex> lock(mu_);
            entries_.push_back({t, m});
        });
    }
    ~LogCapture() {
        Debug::RemoveSink(id_);
        Debug::SetEcho(true);
    }
    std::vector<LogEntry> entries() const {
        std::lock_guard<std::mutex> lock(mu_);
        return entries_;
    }
    std::vector<std::string> messages(LogType t) const {
        std::vector<std::string> out;
        for (auto& e : entries()) if (e.type == t) out.push_back(e.msg);
        return out;
    }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (auto& e : entries()) out.push_back(e.msg);
        return out;
    }
    // Number of entries whose text contains needle (of the given type, or any when t is null).
    int count(const std::string& needle) const {
        int n = 0;
        for (auto& e : entries()) if (e.msg.find(needle) != std::string::npos) ++n;
        return n;
    }
    int count(LogType t, const std::string& needle) const {
        int n = 0;
        for (auto& e : entries()) if (e.type == t && e.msg.find(needle) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& needle) const { return count(needle) > 0; }
    void clear() {
        std::lock_guard<std::mutex> lock(mu_);
        entries_.clear();
    }

private:
    mutable std::mutex mu_;
    std::vector<LogEntry> entries_;
    int id_ = 0;
};

// A temporary folder removed when the object goes.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("glyph-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A fresh engine world whose packaged, writable and cache folders live in one temporary folder.
class ScopedEngine {
public:
    ScopedEngine() {
        std::filesystem::create_directories(dir_.path() / "packaged");
        std::filesystem::create_directories(dir_.path() / "writable");
        std::filesystem::create_directories(dir_.path() / "cache");
        EngineConfig cfg;
        cfg.dataPath = (dir_.path() / "packaged").string();
        cfg.streamingAssetsPath = cfg.dataPath;
        cfg.persistentDataPath = (dir_.path() / "writable").string();
        cfg.temporaryCachePath = (dir_.path() / "cache").string();
        Engine::Reset(cfg);
    }
    ~ScopedEngine() { Engine::Reset(); }
    Engine& engine() { return Engine::Get(); }
    std::string packaged() const { return (dir_.path() / "packaged").string(); }
    std::string writable() const { return (dir_.path() / "writable").string(); }
    std::string cache() const { return (dir_.path() / "cache").string(); }
    void Frames(int n, float dt = 1.0f / 60.0f) { Engine::Get().RunFrames(n, dt); }

private:
    TempDir dir_;
};

}  // namespace engine::testing
