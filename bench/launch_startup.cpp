// Start-up of a game of 1,000 generated script modules (XXTEA, in a Lua bundle) through the real host
// executable, against the plain lua5.3 interpreter requiring the same sources from files. Both are
// timed from start to exit: the game's Main.Start requires every module and then quits, and the
// plain run ends after its last require.
//
// The host takes its start-up steps one frame at a time at 60 frames per second, so its time is
// mostly pacing: the frames it ran are reported (frames), and the work figure is the time less
// the frames' share (work_ms = time - frames / 60 s).
//
// The work itself, without pacing, is compared by instruction counts (the ratio to report): the
// Instructions benchmarks run both programs to their exit under valgrind's callgrind, one after the
// other in each iteration, and report both counts and their ratio (host_Minstr, lua_Minstr,
// ratio). The row's figure is the one of source modules (what lua5.3 compiles too); the byte-code
// figure (luapack's default) is a second one, for what a shipped game loads. By hand:
//   valgrind --tool=callgrind --callgrind-out-file=host.out build/app/glyphhost
//       --data build/bench-data/startup/xxtea --writable /tmp/su/w --cache /tmp/su/c --quiet
//   (one command line)
//   valgrind --tool=callgrind --callgrind-out-file=lua.out lua5.3 build/bench-data/startup/gen/plain.lua
// and the "Collected" line of each (or callgrind_annotate's total).
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

const std::string kHost = GLYPH_BINARY_DIR "/app/glyphhost";
const std::string kMany = std::string(GLYPH_STARTUP_DATA) + "/xxtea";
const std::string kManyByteCode = std::string(GLYPH_STARTUP_DATA) + "/xxtea-bc";
const std::string kGen = std::string(GLYPH_STARTUP_DATA) + "/gen";

struct Timed {
    double seconds = -1;  // start to exit; negative when the run failed
    int frames = 0;       // frames the host ran, from its closing line
};

Timed TimeToExit(const std::vector<std::string>& argv) {
    auto t0 = std::chrono::steady_clock::now();
    HostRun r = RunProcess(argv);
    Timed t;
    if (r.exitCode != 0) return t;
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string closing = "stopped after ";
    if (size_t p = r.Pos(closing); p != std::string::npos) t.frames = std::atoi(r.output.c_str() + p + closing.size());
    return t;
}

std::vector<std::string> HostArgs(const std::string& data) {
    static const std::string run = std::filesystem::temp_directory_path() / "glyph-bench-startup";
    return {kHost, "--data", data, "--writable", run + "/writable", "--cache", run + "/cache", "--seconds", "60"};
}

void BM_HostToExit_1000Modules(benchmark::State& state) {
    double frames = 0, work = 0;
    for (auto _ : state) {
        Timed t = TimeToExit(HostArgs(kMany));
        if (t.seconds < 0) {
            state.SkipWithError("the host did not run to its exit");
            return;
        }
        state.SetIterationTime(t.seconds);
        frames += t.frames;
        work += t.seconds - t.frames / 60.0;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["work_ms"] = benchmark::Counter(work * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HostToExit_1000Modules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The plain interpreter requiring the same 1,000 modules from files.
void BM_PlainLuaToExit_1000Modules(benchmark::State& state) {
    for (auto _ : state) {
        Timed t = TimeToExit({"lua5.3", kGen + "/plain.lua"});
        if (t.seconds < 0) {
            state.SkipWithError("lua5.3 did not run to its exit");
            return;
        }
        state.SetIterationTime(t.seconds);
    }
}
BENCHMARK(BM_PlainLuaToExit_1000Modules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Instructions of one run to exit as callgrind counts them; negative when the run failed or
// valgrind is missing.
double Instructions(const std::vector<std::string>& argv) {
    std::vector<std::string> cmd = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    cmd.insert(cmd.end(), argv.begin(), argv.end());
    HostRun r = RunProcess(cmd, nullptr, SIGINT, 600);
    const std::string collected = "Collected : ";
    size_t p = r.output.rfind(collected);
    if (r.exitCode != 0 || p == std::string::npos) return -1;
    return std::strtod(r.output.c_str() + p + collected.size(), nullptr);
}

// The host (log echo off, as the interpreter writes nothing) and lua5.3 compiling the sources.
void BM_Instructions(benchmark::State& state, const std::string& data) {
    static const std::string run = std::filesystem::temp_directory_path() / "glyph-bench-startup-instructions";
    double host = 0, plain = 0;
    for (auto _ : state) {
        double h = Instructions({kHost, "--data", data, "--writable", run + "/writable", "--cache", run + "/cache", "--quiet"});
        double l = Instructions({"lua5.3", kGen + "/plain.lua"});
        if (h < 0 || l < 0) {
            state.SkipWithError("valgrind (callgrind) did not run both programs to their exit");
            return;
        }
        host += h;
        plain += l;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["host_Minstr"] = host / n / 1e6;
    state.counters["lua_Minstr"] = plain / n / 1e6;
    state.counters["ratio"] = host / plain;
}
BENCHMARK_CAPTURE(BM_Instructions, SourceModules_1000Xxtea, kMany)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Instructions, ByteCodeModules_1000Xxtea, kManyByteCode)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
