// The layering as the build makes it (the module targets and what each uses, from CMake) against
// what docs/architecture.md's layer table says, each folder's list of bindings files against the
// files on disk, and who includes a folder's detail/ headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ads/AdsModule.h"
#include "assets/AssetsModule.h"
#include "core/CoreModule.h"
#include "engine/EngineModule.h"
#include "game/GameModule.h"
#include "host/HostModules.h"
#include "launch/LaunchModule.h"
#include "localization/LocalizationModule.h"
#include "net/NetModule.h"
#include "platform/PlatformModule.h"
#include "scripting/ScriptingModule.h"
#include "sdk/SdkModule.h"
#include "ui/UiModule.h"

namespace {

namespace fs = std::filesystem;
using Uses = std::set<std::string>;

// What one module target is in the build table. The target's own name is the key of the map that
// BuiltModules returns, so it is not repeated here.
struct Built {
    std::string folder;
    Uses uses;
};

// Empty pieces are dropped and duplicates collapse, and the result comes out sorted rather than in
// text order. A target with nothing after its last colon therefore gets an empty set, not a set
// holding one empty name.
std::set<std::string> Split(const std::string& text, char sep) {
    std::set<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, sep);)
        if (!item.empty()) out.insert(item);
    return out;
}

// target -> folder and uses, from "target:folder:use,use|..." (cmake/GlyphModule.cmake).
std::map<std::string, Built> BuiltModules() {
    std::map<std::string, Built> out;
    for (const std::string& row : Split(GLYPH_MODULE_TABLE, '|')) {
        // A row needs both colons. For "net:net:core,engine", a is 3 and b is 7, so the folder is
        // the 3 characters from 4 and the uses start at 8.
        size_t a = row.find(':'), b = row.find(':', a + 1);
        out[row.substr(0, a)] = {row.substr(a + 1, b - a - 1), Split(row.substr(b + 1), ',')};
    }
    return out;
}

// target -> the module targets named in its "May use" cell; the host's row reads "every folder".
std::map<std::string, Uses> DocumentedLayers(std::set<std::string>& everyFolder) {
    // If the page can't be opened the loop reads no lines and the map stays empty, which the layer
    // table test then reports as a missing row for each built target.
    std::ifstream in(fs::path(GLYPH_SOURCE_DIR) / "docs/architecture.md");
    std::map<std::string, Uses> out;
    // Matches only rows whose first two cells are a backquoted folder with a slash and a
    // backquoted target, so headings, separator lines and prose are passed over. The last group is
    // greedy and runs to the final bar of the line.
    const std::regex row(R"(^\|\s*`[a-z]+/`\s*\|\s*`([a-z_]+)`\s*\|(.*)\|\s*$)");
    const std::regex name("`([a-z_]+)`");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        // These are copies in named strings: the iterator below keeps pointing into cell, so cell
        // has to outlive the loop.
        const std::string target = m[1], cell = m[2];
        // Creates the entry even when the cell names no target, so a module documented as using
        // nothing still counts as having a row.
        Uses& uses = out[target];
        if (cell.find("every folder") != std::string::npos) everyFolder.insert(target);
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it)
            uses.insert((*it)[1]);
    }
    return out;
}

// Sets iterate in sorted order, so equal sets give equal text and a failed comparison prints both
// lists whole. An empty set reads "(nothing)" instead of a blank.
std::string Join(const Uses& s) {
    std::string out;
    for (const std::string& x : s) out += (out.empty() ? "" : " ") + x;
    return out.empty() ? "(nothing)" : out;
}

TEST(Layering, TheLayerTableMatchesWhatEachTargetUses) {
    std::set<std::string> everyFolder;
    const auto documented = DocumentedLayers(everyFolder);
    const auto built = BuiltModules();
    ASSERT_FALSE(built.empty());
    for (const auto& [target, b] : built) {
        auto it = documented.find(target);
        if (it == documented.end()) {
            ADD_FAILURE() << "target " << target << " (" << b.folder << "/) has no row in docs/architecture.md";
            continue;
        }
        // A copy, because a row that says "every folder" is widened here to all the other built
        // targets. A target is left out of its own list.
        Uses expected = it->second;
        if (everyFolder.count(target))
            for (const auto& [other, unused] : built)
                if (other != target) expected.insert(other);
        EXPECT_EQ(Join(b.uses), Join(expected))
            << target << ": its CMake dependencies (left) differ from its row in docs/architecture.md (right)";
    }
    // The other direction: a row left behind after its target was removed or renamed.
    for (const auto& [target, unused] : documented)
        EXPECT_TRUE(built.count(target)) << "docs/architecture.md has a row for " << target << ", which is not built";
}

// Folders every host folder uses but that have no entry of their own in the host's list.
const std::set<std::string> kNotListed = {"binding", "host"};

TEST(Layering, EveryBuiltFolderHasAnEntryInTheHostList) {
    std::set<std::string> listed;
    for (const host::Module& m : host::Modules()) listed.insert(m.folder);
    std::set<std::string> folders;
    for (const auto& [target, b] : BuiltModules()) folders.insert(b.folder);
    for (const std::string& f : folders) {
        if (kNotListed.count(f)) continue;
        EXPECT_TRUE(listed.count(f)) << f << "/ is built but has no entry in host/HostModules.cpp";
    }
    for (const std::string& f : listed) EXPECT_TRUE(folders.count(f)) << f << " is listed in host/HostModules.cpp but not built";
}

// Passed to a folder's list macro, this turns each name into a string and a comma, so entries Foo
// and Bar become "Foo", "Bar", inside the braces. The trailing comma is legal in an initializer
// list.
#define GLYPH_NAME_OF_BINDING_FILE(file) #file,

// Keyed by folder, with names that lack the "Bindings.cpp" ending. A folder in the host list
// without a row here fails the test below.
const std::map<std::string, Uses> kBindingLists = {
    {"ads", {GLYPH_ADS_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"assets", {GLYPH_ASSETS_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"core", {GLYPH_CORE_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"engine", {GLYPH_ENGINE_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"game", {GLYPH_GAME_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"launch", {GLYPH_LAUNCH_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"localization", {GLYPH_LOCALIZATION_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"net", {GLYPH_NET_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"platform", {GLYPH_PLATFORM_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"scripting", {GLYPH_SCRIPTING_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"sdk", {GLYPH_SDK_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
    {"ui", {GLYPH_UI_BINDING_FILES(GLYPH_NAME_OF_BINDING_FILE)}},
};

TEST(Layering, EachFolderListsEveryBindingsFileItHas) {
    for (const host::Module& m : host::Modules()) {
        auto it = kBindingLists.find(m.folder);
        if (it == kBindingLists.end()) {
            ADD_FAILURE() << m.folder << ": its module header's list of bindings files is not checked here";
            continue;
        }
        Uses onDisk;
        // Subfolders are walked too, but only the file name is kept, so the lists carry no paths.
        for (const auto& e : fs::recursive_directory_iterator(fs::path(GLYPH_SOURCE_DIR) / m.folder)) {
            const std::string name = e.path().filename().string();
            const std::string suffix = "Bindings.cpp";
            // The size check skips a file called just "Bindings.cpp", which would leave an empty
            // name. "ImageBindings.cpp" has 17 characters, and taking off the 12 of the suffix
            // leaves "Image".
            if (name.size() > suffix.size() && name.ends_with(suffix) && !name.ends_with("ModuleBindings.cpp"))
                onDisk.insert(name.substr(0, name.size() - suffix.size()));
        }
        for (const std::string& f : onDisk)
            EXPECT_TRUE(it->second.count(f)) << m.folder << "/" << f << "Bindings.cpp is missing from its module header's list";
        for (const std::string& f : it->second)
            EXPECT_TRUE(onDisk.count(f)) << m.folder << "/: its module header lists " << f << ", which has no bindings file";
    }
}

// A folder's detail/ headers are its machinery: only the folder itself and its tests include them.
// Walks every source of the tree (the build folders and third-party code aside).
TEST(Layering, DetailHeadersAreIncludedOnlyByTheirFolderAndItsTests) {
    const fs::path root = GLYPH_SOURCE_DIR;
    // Group 1 is the whole included path and group 2 the folder before /detail/.
    // "engine/detail/Foo.h" gives "engine", while "ui/text/detail/Foo.h" gives "ui/text", which
    // narrows the allowed includers to that subfolder and its tests.
    const std::regex include(R"re(^\s*#\s*include\s*[<"](([a-z_]+(/[a-z_]+)*)/detail/[^">]+)[">])re");
    const std::set<std::string> sources = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    size_t scanned = 0;
    // The iterator is stepped by hand because pruning a directory needs the iterator itself, which
    // a range-based loop hides.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // Must run before the next increment, which is when the walk would enter the
            // directory.
            if (name.starts_with(".") || name.starts_with("build") || name == "third_party" || name == "_deps")
                it.disable_recursion_pending();
            continue;
        }
        if (!sources.count(it->path().extension().string())) continue;
        // Forward slashes on every platform, as the prefix checks below expect.
        const std::string file = fs::relative(it->path(), root).generic_string();
        ++scanned;
        std::ifstream in(it->path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string folder = m[2];
            // The added slash makes the match end at a whole folder name, so "ui" does not also
            // admit a folder such as "uikit".
            if (!file.starts_with(folder + "/") && !file.starts_with("tests/" + folder + "/"))
                ADD_FAILURE() << file << " includes " << m[1] << ", which only " << folder << "/ and tests/" << folder << "/ may include";
        }
    }
    // Without this, a wrong root that holds few or no sources would pass, since nothing would be
    // found to complain about.
    EXPECT_GT(scanned, 100u);
}

}  // namespace
