// Runs the fuzz targets without the fuzzer, each over its seed files, in the ordinary build:
//   fuzz_seeds <target> <file or folder>...
// Every target is built into this one program (its entry renamed to FuzzTarget_<name>), so a target
// that no longer builds, or a seed that now fails, shows in the test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

#define GLYPH_FUZZ_TARGET(name) extern "C" int FuzzTarget_##name(const uint8_t* data, size_t size);
#include "fuzz_targets.inc"
#undef GLYPH_FUZZ_TARGET

namespace {

using Target = int (*)(const uint8_t*, size_t);

const std::map<std::string, Target>& Targets() {
#define GLYPH_FUZZ_TARGET(name) {#name, &FuzzTarget_##name},
    static const std::map<std::string, Target> targets = {
#include "fuzz_targets.inc"
    };
#undef GLYPH_FUZZ_TARGET
    return targets;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3 || !Targets().count(argv[1])) {
        std::fprintf(stderr, "usage: fuzz_seeds <target> <file or folder>...; targets:");
        for (const auto& [name, fn] : Targets()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const Target target = Targets().at(argv[1]);
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", f.c_str());
            return 1;
        }
        // A buffer of the input's own size, as the fuzzer hands it, so a read past its end is seen.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        target(exact.get(), bytes.size());
    }
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_seeds: no seed files for %s\n", argv[1]);
        return 1;
    }
    std::printf("fuzz_seeds %s: %zu seeds\n", argv[1], files.size());
    return 0;
}
