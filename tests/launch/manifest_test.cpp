// The resource manifest: reading (and refusing) manifest texts, the exact text written, entries
// and comparison, and saving to the writable folder.
#include <gtest/gtest.h>

#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"
#include "tests/support/Testing.h"
#include "launch/PatchManifest.h"

namespace {

// Compared as exact text, so member order and the absence of white space are part of what the
// tests hold fixed.
const char* kFresh = R"({"build":"0","version":"0.0.1","svn":"0","assets":{}})";

// The size is pasted in unquoted, so a caller can pass any JSON value: 42 gives a number, while
// "123" with its quotes gives a string.
std::string Entry(const std::string& size) {
    return R"({"build":"1","version":"1.0","svn":"7","assets":{"a.ab":{"name":"a.ab","size":)" + size +
           R"(,"md5":"0123456789abcdef0123456789abcdef"}}})";
}

// Lists the names in the map's own order, so that tests can check the order of entries and not
// just which are present.
std::vector<std::string> Names(const PatchManifest::PatchMap& m) {
    std::vector<std::string> out;
    for (auto& [name, p] : m) out.push_back(name);
    return out;
}

}  // namespace

TEST(PatchManifest, FreshAndEmptyTextsGiveTheInitialManifest) {
    PatchManifest m;
    EXPECT_EQ(m.ToJson(), kFresh);
    // An empty text counts as a successful read and leaves the initial manifest, unlike the
    // malformed texts further down, which are refused.
    EXPECT_TRUE(m.FromJson(""));
    EXPECT_EQ(m.ToJson(), kFresh);
}

TEST(PatchManifest, ReadsEntriesInDocumentOrderKeyedByMemberName) {
    PatchManifest m;
    // "z/b.ab" stands before "a.ab" on purpose: a map sorted by name would turn them round and
    // fail the order check.
    ASSERT_TRUE(m.FromJson(R"({"build":"3","version":"1.2","svn":"99","assets":{
        "z/b.ab":{"name":"z/b.ab","size":10,"md5":"aa"},
        "a.ab":{"name":"other","size":2,"md5":"bb"}}})"));
    EXPECT_EQ(m.build, "3");
    EXPECT_EQ(m.svnVersion, "99");
    EXPECT_EQ(Names(m.patches), (std::vector<std::string>{"z/b.ab", "a.ab"}));
    EXPECT_EQ(m.patches.Find("a.ab")->name, "a.ab");  // the inner "name" is not read
    EXPECT_EQ(m.patches.Find("z/b.ab")->size, 10);
}

TEST(PatchManifest, ANameOrKeyGivenTwiceTakesItsLastValueAtItsFirstPlace) {
    // As reading the whole document would: only the last value counts, and only it is checked;
    // values of other keys, however nested, are not read.
    PatchManifest m;
    // The first "assets" holds "a":7, which would be refused if it were checked; the second one
    // replaces it. There "b" comes twice, so its last object counts but it keeps the first place,
    // giving b, a, c. Within that object size goes from 2 to "3", read as 3.
    ASSERT_TRUE(m.FromJson(R"({"build":"1","build":"2","version":"v","svn":"s","assets":{"a":7},
        "assets":{"b":{"size":1,"md5":"x"},"a":{"size":5,"md5":"y"},"b":{"size":2,"size":"3","md5":"z"},
        "c":{"name":[1,{"d":[[]]}],"size":4,"md5":"w","more":{"x":{"y":null}}}},"extra":[{"assets":{}}]})"));
    EXPECT_EQ(m.build, "2");
    EXPECT_EQ(Names(m.patches), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(m.patches.Find("b")->size, 3);
    EXPECT_EQ(m.patches.Find("b")->hash, "z");
    EXPECT_EQ(m.patches.Find("a")->size, 5);
    EXPECT_EQ(m.patches.Find("c")->size, 4);

    // The reverse case: in each text an acceptable value is followed by a bad one under the same
    // key, so the whole text is refused. The manifest keeps build "2" from the read above, not the
    // "1" of these texts.
    for (std::string bad : {
             R"({"build":"1","version":"1","svn":"1","assets":{"a":{"size":1,"md5":"x"},"a":[]}})",
             R"({"build":"1","version":"1","svn":"1","assets":{"a":{"size":1,"md5":"x"}},"assets":null})",
             R"({"build":"1","version":"1","svn":"1","assets":{"a":{"size":1,"md5":"x","size":{}}}})"}) {
        EXPECT_FALSE(m.FromJson(bad)) << bad;
        EXPECT_EQ(m.build, "2") << bad;
    }
}

TEST(PatchManifest, VersionTextsThatAreNotTextsBecomeNothingAndAreWrittenAsNull) {
    PatchManifest m;
    ASSERT_TRUE(m.FromJson(R"({"build":null,"version":2,"svn":"s","assets":{"x":{"size":1,"md5":5}}})"));
    // No value is different from an empty string here: it is what makes ToJson write null. The
    // number 2 is not turned into the text "2".
    EXPECT_FALSE(m.build.has_value());
    EXPECT_FALSE(m.version.has_value());
    EXPECT_FALSE(m.patches.Find("x")->hash.has_value());
    EXPECT_EQ(m.ToJson(), R"({"build":null,"version":null,"svn":"s","assets":{"x":{"name":"x","size":1,"md5":null}}})");
}

TEST(PatchManifest, SizeConversions) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Strings that
    // hold a whole number are accepted, and true, false and null count as 1, 0 and 0. The smallest
    // value is written as -2147483647 - 1 because 2147483648 does not fit in an int.
    const std::vector<std::pair<std::string, int>> ok = {
        {"42", 42},          {"-7", -7},      {"2.5", 2},  {"3.5", 4},          {"-2.5", -2}, {"\"123\"", 123},
        {"true", 1},         {"false", 0},    {"null", 0}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},     {"1e3", 1000},
    };
    for (auto& [text, want] : ok) {
        PatchManifest m;
        ASSERT_TRUE(m.FromJson(Entry(text))) << text;
        EXPECT_EQ(m.patches.Find("a.ab")->size, want) << text;
    }
    // The first two lie one step outside the 32-bit range on either side. An empty string is
    // refused, although null is read as 0.
    for (std::string bad : {"2147483648", "-2147483649", "1e300", "\"12a\"", "\"\"", "[]", "{}", "\"99999999999\""}) {
        PatchManifest m;
        std::string error;
        EXPECT_FALSE(m.FromJson(Entry(bad), &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PatchManifest, AFailedReadLeavesTheManifestAsItWas) {
    PatchManifest m;
    ASSERT_TRUE(m.FromJson(Entry("5")));
    const std::string before = m.ToJson();
    // Several texts go wrong only after good parts: one with build "9" has a valid entry "a"
    // before the bad "b". Storing values while still reading would leave that 9 behind, so the
    // result must be taken over only once everything has been read. The last two hold a byte that
    // is not UTF-8 and half of a surrogate pair.
    for (std::string bad : {
             "not json", "[1,2]", R"({"version":"1","svn":"1","assets":{}})", R"({"build":"1","version":"1","svn":"1"})",
             R"({"build":"1","version":"1","svn":"1","assets":[]})",
             R"({"build":"9","version":"9","svn":"9","assets":{"a":{"size":1,"md5":"x"},"b":7}})",
             R"({"build":"9","version":"9","svn":"9","assets":{"a":{"md5":"x"}}})",
             R"({"build":"9","version":"9","svn":"9","assets":{"a":{"size":1}}})",
             "{\"build\":\"\xff\",\"version\":\"1\",\"svn\":\"1\",\"assets\":{}}",
             R"({"build":"\ud800","version":"1","svn":"1","assets":{}})"}) {
        EXPECT_FALSE(m.FromJson(bad)) << bad;
        EXPECT_EQ(m.ToJson(), before) << bad;
    }
}

TEST(PatchManifest, WritesPlainAsciiWithLowerCaseEscapes) {
    PatchManifest m;
    m.build = std::string("q\"b\\s\b\f\n\r\t\x01\x7f");
    m.version = std::string("\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");  // é, 中, an emoji (a surrogate pair)
    m.svnVersion = std::string("bad\xff");
    EXPECT_EQ(m.ToJson(), R"({"build":"q\"b\\s\b\f\n\r\t\u0001\u007f","version":"\u00e9\u4e2d\ud83d\ude00",)"
                          R"("svn":"bad\ufffd","assets":{}})");
    PatchManifest back;
    ASSERT_TRUE(back.FromJson(m.ToJson()));
    EXPECT_EQ(back.version, m.version);
}

TEST(PatchManifest, ReadingWhatItWroteGivesTheSameManifest) {
    PatchManifest m;
    m.version = std::string("2.0");
    // The names include a slash, a space and non-ASCII text, and are not in sorted order, so both
    // escaping and order have to survive the round trip.
    for (std::string name : {"lua.assetbundle", "ui/a b.assetbundle", "\xe4\xb8\xad.ab", "c.ab"}) {
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        // Sizes follow from the name lengths in bytes and differ for each entry: "c.ab" gets 4000
        // and "lua.assetbundle" 15000, so mixed-up entries would show in the text.
        p->size = static_cast<int32_t>(name.size() * 1000);
        p->hash = GameUtility::GetHashWithString(name);
        m.UpdateAsset(p);
    }
    PatchManifest back;
    ASSERT_TRUE(back.FromJson(m.ToJson()));
    EXPECT_EQ(back.ToJson(), m.ToJson());
    EXPECT_EQ(Names(back.patches), Names(m.patches));
}

TEST(PatchManifest, UpdateAssetKeepsThePlaceAndCompareToReportsNewAndChangedEntries) {
    PatchManifest mine, theirs;
    auto patch = [](const std::string& name, const std::string& hash) {
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        p->hash = hash;
        return p;
    };
    mine.UpdateAsset(patch("a", "11"));
    mine.UpdateAsset(patch("b", "22"));
    mine.UpdateAsset(patch("gone", "33"));
    // A null entry is ignored; the names checked below show that nothing was added.
    mine.UpdateAsset(nullptr);
    // Replaces the entry in place: "a" stays first and does not move behind "gone".
    mine.UpdateAsset(patch("a", "44"));
    EXPECT_EQ(Names(mine.patches), (std::vector<std::string>{"a", "b", "gone"}));
    EXPECT_EQ(*mine.patches.Find("a")->hash, "44");

    EXPECT_TRUE(mine.CompareTo(mine).empty());
    auto changedCase = patch("b", "2A");
    theirs.UpdateAsset(patch("new", "55"));
    theirs.UpdateAsset(changedCase);
    theirs.UpdateAsset(patch("a", "44"));
    // "2a" against "2A": hashes are compared with case, so "b" counts as changed.
    mine.patches.Find("b")->hash = "2a";
    // The result holds the other manifest's entries that are new or differ, in the other's order.
    // "a" is equal and left out; "gone" exists only on this side and is not reported, so a caller
    // does not learn of removed entries from this.
    auto diff = mine.CompareTo(theirs);
    EXPECT_EQ(Names(diff), (std::vector<std::string>{"new", "b"}));
    EXPECT_EQ(diff.Find("b"), changedCase);  // the other's own entry object
}

TEST(PatchManifest, SavesToTheWritableBundleFolder) {
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    PatchManifest m;
    ASSERT_TRUE(m.FromJson(Entry("5")));
    ASSERT_TRUE(m.SaveToDiskCahce());
    std::string path = AssetBundles::AssetBundleUtility::GetPersistentDataPath("manifest.bytes");
    EXPECT_EQ(GameUtility::SafeReadAllText(path), m.ToJson());
    // A folder where the file should be: logged, not raised; the manifest in memory is unchanged.
    GameUtility::SafeDeleteFile(path);
    std::filesystem::create_directories(path + "/x");
    EXPECT_FALSE(m.SaveToDiskCahce());
    EXPECT_TRUE(log.contains("SafeWriteAllText failed!"));
    EXPECT_EQ(m.patches.size(), 1u);
}
