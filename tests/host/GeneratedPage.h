#pragma once
// A documentation page generated from the host itself and committed beside the code: the test that
// makes it fails while the committed copy differs, naming the first line that differs; with
// GLYPH_WRITE_DOCS=1 it writes the page instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace glyph_test {

inline void ExpectCommittedPage(const char* page, const std::string& generated, const char* regenerate) {
    const std::string path = std::string(GLYPH_SOURCE_DIR) + "/" + page;
    if (const char* w = std::getenv("GLYPH_WRITE_DOCS"); w && *w == '1') {
        std::ofstream(path, std::ios::binary) << generated;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(in)), {});
    if (committed == generated) return;
    std::istringstream a(committed), b(generated);
    std::string la, lb;
    int line = 0;
    while (true) {
        ++line;
        bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        if (!ha || !hb || la != lb) break;
    }
    FAIL() << page << " is out of date (first difference at line " << line << ": committed \"" << la << "\", generated \""
           << lb << "\"). Regenerate it: " << regenerate;
}

}  // namespace glyph_test
