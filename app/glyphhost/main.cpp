// The host executable: starts the engine on the first scene of a packaged data folder and runs the
// frame loop in real time until the scripts quit, the user interrupts, or a limit is reached.
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../CommandLine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "host/HostModules.h"

#ifndef GLYPH_DEFAULT_PACKAGED_DIR
// The guard lets the build define another folder. A relative path like this one is resolved
// against the working directory.
#define GLYPH_DEFAULT_PACKAGED_DIR "examples/game/packaged"
#endif
#ifndef GLYPH_DEFAULT_RUN_DIR
#define GLYPH_DEFAULT_RUN_DIR "run"
#endif

namespace {

// Shared by the signal handler, which sets it, and the frame loop, which gets its address through
// opt.interrupt.
std::atomic<bool> g_interrupt{false};

// Sets the flag and nothing more, because a signal can arrive in the middle of any call and few
// functions may be used in a handler. The actual stop is left to the frame loop.
void OnSignal(int) { g_interrupt = true; }

void Usage(FILE* to) {
    // The arguments after the text fill its conversions in order: packaged folder, run folder
    // twice (writable and cache), then the frame limit. A new conversion in the text needs its
    // argument at the same place.
    std::fprintf(to,
                 "usage: glyphhost [options]\n"
                 "Runs the game host: loads the first scene from the packaged data folder and runs\n"
                 "frames in real time at the target frame rate until the scripts quit the application,\n"
                 "the user interrupts (Ctrl-C or SIGTERM: the scripts get their quit call, then the\n"
                 "process ends), or a limit below is reached. Options take their value as --opt VALUE\n"
                 "or --opt=VALUE.\n"
                 "\n"
                 "  --data DIR       packaged read-only data folder (default: %s)\n"
                 "  --writable DIR   writable data folder (default: %s/writable)\n"
                 "  --cache DIR      temporary cache folder (default: %s/cache)\n"
                 "  --scene NAME     first scene, read from DIR/Scenes/NAME.json (default: Launch)\n"
                 "  --frames N       stop after N frames (0 to %d)\n"
                 "  --seconds S      stop after S seconds of real time\n"
                 "  --fixed-step     run frames back to back, each 1/target frame rate long, without\n"
                 "                   waiting (tests)\n"
                 "  --quiet          do not echo the engine log to standard error\n"
                 "  --version        the build tag\n"
                 "  --help           this text\n"
                 "Exit status: 0 after a clean quit, 1 when the first scene cannot be loaded, 2 on bad options.\n",
                 GLYPH_DEFAULT_PACKAGED_DIR, GLYPH_DEFAULT_RUN_DIR, GLYPH_DEFAULT_RUN_DIR, INT_MAX);
}

// Why the first scene's file is not there: which file was looked for, and the scenes the data
// folder has.
std::string MissingSceneText(const std::string& data, const std::string& scene) {
    namespace fs = std::filesystem;
    // The calls taking ec report a file system error through it instead of throwing, so an
    // unreadable folder still ends in a message.
    std::error_code ec;
    const fs::path folder = fs::path(data) / "Scenes";
    const fs::path file = folder / (scene + ".json");
    // An empty result means the scene file is there; the caller tests for that. From here on the
    // checks go from the outer folder inwards, so the message names the first thing that is
    // missing.
    if (fs::is_regular_file(file, ec)) return {};
    std::string text = "glyphhost: no first scene " + file.string() + " (--scene " + scene + ", --data " + data + ")";
    if (!fs::is_directory(data, ec)) return text + "; the data folder " + data + " does not exist";
    if (!fs::is_directory(folder, ec)) return text + "; the data folder has no Scenes folder";
    std::vector<std::string> names;
    // The loop also ends when opening or advancing the listing fails, keeping the names found so
    // far. The stem is what --scene takes: "Launch.json" is listed as "Launch".
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) names.push_back(it->path().stem().string());
    // Directory listings come in no fixed order; sorting keeps the message the same from run to
    // run.
    std::sort(names.begin(), names.end());
    if (names.empty()) return text + "; " + folder.string() + " holds no scenes";
    text += "; scenes in " + folder.string() + ":";
    for (auto& n : names) text += " " + n;
    return text;
}

}  // namespace

// Options are read before the engine is set up, so help, version and option errors return without
// a shutdown. After Engine::Reset, each return below is preceded by Engine::Shutdown.
int main(int argc, char** argv) {
    host::Install();
    std::string data = GLYPH_DEFAULT_PACKAGED_DIR;
    std::string run = GLYPH_DEFAULT_RUN_DIR;
    // Empty means not given; the defaults for writable and cache are filled in after the options
    // are read.
    std::string writable, cache, scene = "Launch";
    engine::RunOptions opt;
    bool quiet = false;
    try {
        cli::Args args(argc, argv);
        while (args.Next()) {
            if (args.isSwitch("--help") || args.isSwitch("-h")) {
                Usage(stdout);
                return 0;
            } else if (args.isSwitch("--version")) {
                std::printf("%s\n", cli::VersionLine("glyphhost").c_str());
                return 0;
            } else if (args.is("--data")) {
                data = args.Value();
            } else if (args.is("--writable")) {
                writable = args.Value();
            } else if (args.is("--cache")) {
                cache = args.Value();
            } else if (args.is("--scene")) {
                scene = args.Value();
            } else if (args.is("--frames")) {
                // The upper bound of INT_MAX keeps the cast to int from losing anything.
                opt.maxFrames = static_cast<int>(args.Integer(0, INT_MAX));
            } else if (args.is("--seconds")) {
                opt.maxSeconds = args.NonNegative();
            } else if (args.isSwitch("--fixed-step")) {
                opt.fixedStep = true;
            } else if (args.isSwitch("--quiet")) {
                quiet = true;
            } else {
                args.Unknown();
            }
        }
    } catch (const cli::UsageError& e) {
        std::fprintf(stderr, "glyphhost: %s\n", e.what.c_str());
        Usage(stderr);
        return cli::kExitUsage;
    }
    // With the stock run folder these become "run/writable" and "run/cache". Each is replaced on
    // its own, so giving only --writable leaves the cache at its default.
    if (writable.empty()) writable = run + "/writable";
    if (cache.empty()) cache = run + "/cache";
    std::error_code ec;
    // Missing parent folders are made as well, and a folder that already exists is no error.
    std::filesystem::create_directories(writable, ec);
    std::filesystem::create_directories(cache, ec);

    engine::EngineConfig cfg;
    // The packaged folder serves as both the data and the streaming assets path, while the two
    // folders meant for writing are kept apart from it.
    cfg.dataPath = data;
    cfg.streamingAssetsPath = data;
    cfg.persistentDataPath = writable;
    cfg.temporaryCachePath = cache;
    engine::Engine::Reset(cfg);
    // This concerns the engine log only; the error messages of this function go straight to
    // standard error and appear even with --quiet.
    if (quiet) engine::Debug::SetEcho(false);

    // The handlers are in place before the scene loads. A Ctrl-C during loading therefore only
    // sets the flag, which is still set when the loop receives it.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Looking for the file first allows a message that lists the scenes there are; a failure of
    // LoadScene below then concerns a file that was found.
    if (std::string why = MissingSceneText(data, scene); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        engine::Engine::Shutdown();
        return 1;
    }
    if (!engine::SceneManager::LoadScene(scene)) {
        std::fprintf(stderr, "glyphhost: cannot load the first scene '%s' from %s\n", scene.c_str(), data.c_str());
        engine::Engine::Shutdown();
        return 1;
    }
    // The flag has static lifetime, so the pointer stays valid for the whole run.
    opt.interrupt = &g_interrupt;
    int frames = engine::Engine::Get().RunRealtime(opt);
    engine::Debug::Log("glyphhost: stopped after " + std::to_string(frames) + " frames");
    engine::Engine::Shutdown();
    // Reached however the loop ended, so an interrupt or a frame or time limit also gives status
    // 0.
    return 0;
}
