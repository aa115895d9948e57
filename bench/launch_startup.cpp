// Time from process start to the scripts' entry ("Main.Start()") through the real host executable,
// with the example game's bundles and with a Lua bundle of 1,000 generated modules, against the plain
// lua5.3 interpreter compiling the same sources from files. The host's time is mostly its frame
// pacing: start-up takes its waiting steps one frame at a time at 60 frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

const std::string kHost = GLYPH_BINARY_DIR "/app/glyphhost";
const std::string kExample = GLYPH_BINARY_DIR "/examples/game/xxtea";
const std::string kMany = std::string(GLYPH_STARTUP_DATA) + "/xxtea";
const std::string kGen = std::string(GLYPH_STARTUP_DATA) + "/gen";

// Seconds from start to the first output holding marker, or to exit when marker is empty.
double TimeToMarker(const std::vector<std::string>& argv, const std::string& marker) {
    auto t0 = std::chrono::steady_clock::now();
    if (marker.empty()) {
        HostRun r = RunProcess(argv);
        return r.exitCode == 0 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() : -1;
    }
    HostRun r = RunProcess(argv, [&](const std::string& out) { return out.find(marker) != std::string::npos; }, SIGKILL);
    return r.secondsToMatch;
}

std::vector<std::string> HostArgs(const std::string& data) {
    static const std::string run = std::filesystem::temp_directory_path() / "glyph-bench-startup";
    return {kHost, "--data", data, "--writable", run + "/writable", "--cache", run + "/cache", "--seconds", "60"};
}

void Report(benchmark::State& state, double s) {
    if (s < 0) {
        state.SkipWithError("marker not seen");
        return;
    }
    state.SetIterationTime(s);
}

void BM_HostToMainStart_Example(benchmark::State& state) {
    for (auto _ : state) Report(state, TimeToMarker(HostArgs(kExample), "Main.Start: the game starts"));
}
BENCHMARK(BM_HostToMainStart_Example)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HostToMainStart_1000Modules(benchmark::State& state) {
    for (auto _ : state) Report(state, TimeToMarker(HostArgs(kMany), "Main.Start: all modules loaded"));
}
BENCHMARK(BM_HostToMainStart_1000Modules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The plain interpreter compiling the example's sources from files.
void BM_PlainLua_ExampleSources(benchmark::State& state) {
    std::string script = std::filesystem::temp_directory_path() / "glyph-bench-compile.lua";
    FILE* f = std::fopen(script.c_str(), "w");
    std::fprintf(f, "for _, p in ipairs(arg) do assert(loadfile(p)) end\n");
    std::fclose(f);
    std::vector<std::string> run = {"lua5.3", script};
    for (auto& e : std::filesystem::recursive_directory_iterator(GLYPH_SOURCE_DIR "/examples/game/lua"))
        if (e.path().extension() == ".lua") run.push_back(e.path().string());
    for (auto _ : state) Report(state, TimeToMarker(run, ""));
}
BENCHMARK(BM_PlainLua_ExampleSources)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The plain interpreter requiring the same 1,000 modules from files.
void BM_PlainLua_1000Modules(benchmark::State& state) {
    for (auto _ : state) Report(state, TimeToMarker({"lua5.3", kGen + "/plain.lua"}, ""));
}
BENCHMARK(BM_PlainLua_1000Modules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

