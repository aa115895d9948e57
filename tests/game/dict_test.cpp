// The word dictionary: words stored in lower case, looked up in upper case, bad characters raised.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/AssetBundle.h"
#include "game/DictSearch.h"

using game::DictSearch;
using game::Trie;

TEST(DictSearch, LooksUpStoredWordsInUpperCase) {
    DictSearch d;
    d.InitDic("cat\ndog");
    struct Case { const char* word; bool found; };
    for (Case c : {Case{"CAT", true}, {"DOG", true}, {"CA", false}, {"CATS", false}, {"", false}, {"COW", false}})
        EXPECT_EQ(d.IsInDictionary(c.word), c.found) << c.word;

    Trie& t = *d.trie;
    ASSERT_NE(t.GetNodeByPrefix("ca"), nullptr);
    EXPECT_FALSE(t.GetNodeByPrefix("ca")->IsEndOfWord);
    EXPECT_TRUE(t.GetNodeByPrefix("cat")->IsEndOfWord);
    EXPECT_EQ(t.GetNodeByPrefix("cx"), nullptr);
    EXPECT_EQ(t.GetNodeByPrefix(""), t.root());
    // Walking on from a prefix node: "do" has exactly one child, 'g'.
    int children = 0;
    for (auto* c : t.GetNodeByPrefix("do")->Children) children += c != nullptr;
    EXPECT_EQ(children, 1);
    EXPECT_EQ(t.GetNodeByPrefix("do")->Children['g' - 'a'], t.GetNodeByPrefix("dog"));
}

TEST(DictSearch, EmptyPiecesMarkTheRootAndNoListMeansNoWords) {
    DictSearch d;
    EXPECT_FALSE(d.IsInDictionary("CAT"));
    EXPECT_FALSE(d.IsInDictionary(""));
    d.InitDic("cat\n");
    EXPECT_TRUE(d.IsInDictionary(""));
    EXPECT_TRUE(d.IsInDictionary("CAT"));
    d.InitDic("");
    EXPECT_TRUE(d.IsInDictionary(""));
    EXPECT_FALSE(d.IsInDictionary("CAT"));
}

TEST(DictSearch, CharactersOutsideTheAcceptedLettersRaise) {
    DictSearch d;
    d.InitDic("cat");
    // Look-ups take "A" to "Z" only; the neighbours of the range and non-ASCII bytes are refused.
    for (const char* w : {"cat", "CAt", "C4T", "CA T", "@", "[", "\r", "\xC3\x89", "\x80"})
        EXPECT_THROW(d.IsInDictionary(w), std::out_of_range) << w;
    Trie t;
    for (const char* w : {"Cat", "c-t", "`", "{", "\xFF"}) {
        EXPECT_THROW(t.Insert(w), std::out_of_range) << w;
        EXPECT_THROW(t.GetNodeByPrefix(w), std::out_of_range) << w;
    }
    // A look-up that misses before reaching the bad character reports absence, not an error.
    EXPECT_FALSE(t.Search("ZZ9"));
    t.Insert("zz");
    EXPECT_THROW(t.Search("ZZ9"), std::out_of_range);
}

TEST(DictSearch, CarriageReturnsStopTheBuildAfterTheFirstWordsLetters) {
    DictSearch d;
    EXPECT_THROW(d.InitDic("cat\r\ndog\r\n"), std::out_of_range);
    ASSERT_TRUE(d.trie);
    EXPECT_NE(d.trie->GetNodeByPrefix("cat"), nullptr);
    EXPECT_FALSE(d.IsInDictionary("CAT"));
    EXPECT_EQ(d.trie->GetNodeByPrefix("d"), nullptr);
    EXPECT_EQ(d.trie->NodeCount(), 4u);  // root, c, a, t
}

TEST(DictSearch, ASecondListReplacesTheFirst) {
    DictSearch d;
    d.InitDic("cat\ndog");
    auto first = d.trie;
    d.InitDic("cow");
    EXPECT_NE(d.trie, first);
    EXPECT_TRUE(d.IsInDictionary("COW"));
    EXPECT_FALSE(d.IsInDictionary("CAT"));
    EXPECT_FALSE(d.IsInDictionary("DOG"));
    // A script still holding a node of the old trie can keep walking it.
    EXPECT_TRUE(first->Search("DOG"));
}

TEST(DictSearch, ReadsTheListFromATextAsset) {
    DictSearch d;
    engine::TextAsset asset(std::string_view("cat\ndog"));
    d.InitDic(asset);
    EXPECT_TRUE(d.IsInDictionary("DOG"));
    EXPECT_FALSE(d.IsInDictionary(""));
}

TEST(DictSearch, SingletonAndDispose) {
    DictSearch::Release();
    DictSearch* d = DictSearch::instance();
    EXPECT_EQ(DictSearch::instance(), d);
    EXPECT_FALSE(d->IsInDictionary("CAT"));
    EXPECT_THROW(d->Dispose(), std::logic_error);
    DictSearch::Release();
}

TEST(DictSearch, NodesKeepTheirLinksAndIndicesWhenTheTrieGrows) {
    Trie t;
    t.Insert("ab");
    std::size_t ab = t.IndexOf(t.GetNodeByPrefix("ab"));
    // Enough words to move the node array several times over.
    std::string w = "aa";
    for (int i = 0; i < 5000; ++i) {
        w[0] = static_cast<char>('a' + i % 26);
        w[1] = static_cast<char>('a' + (i / 26) % 26);
        t.Insert(w + static_cast<char>('a' + i % 7) + "xyz");
    }
    EXPECT_EQ(t.NodeAt(ab), t.GetNodeByPrefix("ab"));
    EXPECT_TRUE(t.NodeAt(ab)->IsEndOfWord);
    EXPECT_TRUE(t.Search("AB"));
    EXPECT_TRUE(t.Search("BAAXYZ"));
    EXPECT_EQ(t.GetNodeByPrefix("a")->Children['b' - 'a'], t.GetNodeByPrefix("ab"));
}
