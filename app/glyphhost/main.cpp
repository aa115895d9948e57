// The host executable: starts the engine on the first scene of a packaged data folder and runs the
// frame loop in real time until the scripts quit, the user interrupts, or a limit is reached.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "host/HostModules.h"

#ifndef GLYPH_DEFAULT_PACKAGED_DIR
#define GLYPH_DEFAULT_PACKAGED_DIR "examples/game/packaged"
#endif
#ifndef GLYPH_DEFAULT_RUN_DIR
#define GLYPH_DEFAULT_RUN_DIR "run"
#endif

namespace {

std::atomic<bool> g_interrupt{false};

void OnSignal(int) { g_interrupt = true; }

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: glyphhost [options]\n"
                 "Runs the game host: loads the first scene from the packaged data folder and runs\n"
                 "frames in real time at the target frame rate until the scripts quit the application,\n"
                 "the user interrupts (Ctrl-C or SIGTERM: the scripts get their quit call, then the\n"
                 "process ends), or a limit below is reached.\n"
                 "\n"
                 "  --data DIR       packaged read-only data folder (default: %s)\n"
                 "  --writable DIR   writable data folder (default: %s/writable)\n"
                 "  --cache DIR      temporary cache folder (default: %s/cache)\n"
                 "  --scene NAME     first scene, read from DIR/Scenes/NAME.json (default: Launch)\n"
                 "  --frames N       stop after N frames\n"
                 "  --seconds S      stop after S seconds of real time\n"
                 "  --quiet          do not echo the engine log to standard error\n"
                 "  --help           this text\n"
                 "Exit status: 0 after a clean quit, 1 when the first scene cannot be loaded, 2 on bad options.\n",
                 GLYPH_DEFAULT_PACKAGED_DIR, GLYPH_DEFAULT_RUN_DIR, GLYPH_DEFAULT_RUN_DIR);
}

bool NeedValue(int i, int argc, const char* opt) {
    if (i + 1 < argc) return true;
    std::fprintf(stderr, "glyphhost: %s needs a value\n", opt);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    host::Install();
    std::string data = GLYPH_DEFAULT_PACKAGED_DIR;
    std::string run = GLYPH_DEFAULT_RUN_DIR;
    std::string writable, cache, scene = "Launch";
    engine::RunOptions opt;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--data") {
            if (!NeedValue(i, argc, "--data")) return 2;
            data = argv[++i];
        } else if (a == "--writable") {
            if (!NeedValue(i, argc, "--writable")) return 2;
            writable = argv[++i];
        } else if (a == "--cache") {
            if (!NeedValue(i, argc, "--cache")) return 2;
            cache = argv[++i];
        } else if (a == "--scene") {
            if (!NeedValue(i, argc, "--scene")) return 2;
            scene = argv[++i];
        } else if (a == "--frames") {
            if (!NeedValue(i, argc, "--frames")) return 2;
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0) { std::fprintf(stderr, "glyphhost: bad --frames value\n"); return 2; }
            opt.maxFrames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!NeedValue(i, argc, "--seconds")) return 2;
            char* end = nullptr;
            double s = std::strtod(argv[++i], &end);
            if (!end || *end || s < 0) { std::fprintf(stderr, "glyphhost: bad --seconds value\n"); return 2; }
            opt.maxSeconds = s;
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::fprintf(stderr, "glyphhost: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (writable.empty()) writable = run + "/writable";
    if (cache.empty()) cache = run + "/cache";
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
    std::filesystem::create_directories(cache, ec);

    engine::EngineConfig cfg;
    cfg.dataPath = data;
    cfg.streamingAssetsPath = data;
    cfg.persistentDataPath = writable;
    cfg.temporaryCachePath = cache;
    engine::Engine::Reset(cfg);
    if (quiet) engine::Debug::SetEcho(false);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!engine::SceneManager::LoadScene(scene)) {
        std::fprintf(stderr, "glyphhost: cannot load the first scene '%s' from %s\n", scene.c_str(), data.c_str());
        engine::Engine::Shutdown();
        return 1;
    }
    opt.interrupt = &g_interrupt;
    int frames = engine::Engine::Get().RunRealtime(opt);
    engine::Debug::Log("glyphhost: stopped after " + std::to_string(frames) + " frames");
    engine::Engine::Shutdown();
    return 0;
}
