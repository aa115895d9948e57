#pragma once
// Shared helpers of the asset tests: the bundles packed from fixtures/ and small file utilities.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assettest {

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    WriteAll(p, std::vector<uint8_t>(text.begin(), text.end()));
}

// Copies the packed fixture bundles into <dataFolder>/AssetBundles.
inline void InstallBundles(const std::string& dataFolder) {
    std::filesystem::copy(GLYPH_TEST_BUNDLES, std::filesystem::path(dataFolder) / "AssetBundles",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Runs the bundle tool; returns its exit status and its output.
inline int RunTool(const std::string& args, std::string* output = nullptr) {
    std::string cmd = std::string(GLYPH_BUNDLETOOL) + " " + args + " 2>&1";
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        int rc = pclose(f);
        if (output) *output = out;
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return -1;
}

}  // namespace assettest
