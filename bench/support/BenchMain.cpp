// The main function of every benchmark program: the whole host installed once, then the benchmarks.
#include <benchmark/benchmark.h>

#include "host/HostModules.h"

int main(int argc, char** argv) {
    host::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
