// docs/chinese-messages.md glosses every fixed Chinese text of the host: each string literal with
// Chinese characters in the host's source folders must appear on that page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// UTF-8 of a CJK ideograph, CJK punctuation or a full-width form.
bool HasChinese(const std::string& s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        if (a >= 0xE4 && a <= 0xE9) return true;          // U+4000..U+9FFF
        if (a == 0xE3 && b >= 0x80 && b <= 0x80) return true;  // U+3000..U+303F
        if (a == 0xEF && (b == 0xBC || b == 0xBD || b == 0xBE || b == 0xBF)) return true;  // U+FF00..U+FFEF
    }
    return false;
}

// The contents of the double-quoted literals of a C++ source (no raw strings, escapes kept).
std::vector<std::string> Literals(const std::string& src) {
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src[i] == '\'') {
            size_t j = i + 1;
            while (j < src.size() && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
            i = j;
        } else if (src[i] == '"' && i > 0 && src[i - 1] == 'R') {
            // A raw string (the host's text tables are JSON in raw strings): its own quoted parts.
            size_t open = src.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
            size_t end = src.find(close, open);
            if (end == std::string::npos) break;
            for (std::string& inner : Literals(src.substr(open + 1, end - open - 1))) out.push_back(std::move(inner));
            i = end + close.size() - 1;
        } else if (src[i] == '"') {
            size_t j = i + 1;
            while (j < src.size() && src[j] != '"' && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
            out.push_back(src.substr(i + 1, j - i - 1));
            i = j;
        }
    }
    return out;
}

TEST(MessageGloss, EveryChineseTextOfTheHostIsGlossed) {
    const fs::path root = GLYPH_SOURCE_DIR;
    const std::string page = ReadFile(root / "docs/chinese-messages.md");
    ASSERT_FALSE(page.empty());
    std::set<std::string> missing;
    int found = 0;
    for (const char* folder : {"engine", "binding", "platform", "core", "assets", "scripting", "net", "game", "ads", "ui",
                               "localization", "sdk", "launch", "host", "app"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (std::string lit : Literals(ReadFile(e.path()))) {
                if (!HasChinese(lit)) continue;
                ++found;
                while (!lit.empty() && lit.front() == ' ') lit.erase(0, 1);
                while (!lit.empty() && lit.back() == ' ') lit.pop_back();
                if (page.find(lit) == std::string::npos)
                    missing.insert(lit + " (" + fs::relative(e.path(), root).string() + ")");
            }
        }
    }
    EXPECT_GT(found, 30) << "the scan finds the host's Chinese texts";
    std::ostringstream list;
    for (const auto& m : missing) list << "\n  " << m;
    EXPECT_TRUE(missing.empty()) << "add these texts, with their English gloss, to docs/chinese-messages.md:" << list.str();
}

}  // namespace
