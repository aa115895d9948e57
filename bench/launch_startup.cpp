// Start-up of a game of 1,000 generated script modules (XXTEA, in a Lua bundle) through the real host
// executable, against the plain lua5.3 interpreter requiring the same sources from files. Both are
// timed from start to exit: the game's Main.Start requires every module and then quits, and the
// plain run ends after its last require.
//
// The host takes its start-up steps one frame at a time at 60 frames per second, so its time is
// mostly pacing: the frames it ran are reported (frames), and the work figure is the time less
// the frames' share (work_ms = time - frames / 60 s).
//
// The work itself, without pacing, is compared by instruction counts (the ratio to report):
//   valgrind --tool=callgrind --callgrind-out-file=host.out build/app/glyphhost/glyphhost \
//       --data build/bench-data/startup/xxtea --writable /tmp/su/w --cache /tmp/su/c --quiet
//   valgrind --tool=callgrind --callgrind-out-file=lua.out lua5.3 build/bench-data/startup/gen/plain.lua
// and the "Collected" line of each (or callgrind_annotate's total).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

const std::string kHost = GLYPH_BINARY_DIR "/app/glyphhost";
const std::string kMany = std::string(GLYPH_STARTUP_DATA) + "/xxtea";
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

}  // namespace
