/*
 * Builds the word trie and answers lookups by walking it one letter at a time. InitDic feeds each
 * line of the list to Insert, and IsInDictionary passes its word to Search. Every walk starts at
 * the root, node 0, and adds the stored offset to reach the child; an offset of 0 ends the path.
 */
#include "game/DictSearch.h"

#include <stdexcept>

#include "engine/AssetBundle.h"

namespace game {

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void OutOfRange() {
    throw std::out_of_range("Index was outside the bounds of the array.");
}

// Child index of a letter of the accepted range [first, first + 25].
inline unsigned LetterIndex(char c, char first) {
    // The subtraction is unsigned, so one comparison covers both sides: with first 'a', 'c' gives
    // 2, '{' gives 26 and is refused, and 'A' wraps to a huge number and is refused too.
    unsigned i = static_cast<unsigned>(static_cast<unsigned char>(c)) - static_cast<unsigned char>(first);
    if (i >= 26) [[unlikely]] OutOfRange();
    return i;
}

}  // namespace

Trie::Trie() { nodes_.emplace_back(); }

void Trie::Insert(std::string_view word) {
    std::size_t node = 0;
    for (char c : word) {
        unsigned letter = LetterIndex(c, 'a');
        uint32_t off = nodes_[node].Children.offset_[letter];
        if (!off) {
            if (nodes_.size() >= UINT32_MAX) throw std::length_error("Trie.Insert: too many nodes");
            // Taken before the append, while size() is still the new node's index. After "at"
            // fills nodes 1 and 2, the i of "in" becomes node 3, at offset 3 from the root.
            off = static_cast<uint32_t>(nodes_.size() - node);
            nodes_.emplace_back();  // may move the array; links are relative, so they hold
            nodes_[node].Children.offset_[letter] = off;
        }
        node += off;
    }
    nodes_[node].IsEndOfWord = true;
}

bool Trie::Search(std::string_view word) const {
    const TrieNode* node = nodes_.data();
    for (char c : word) {
        // A missing link ends the search at once, so a bad character after it is not looked at and
        // raises nothing.
        uint32_t off = node->Children.offset_[LetterIndex(c, 'A')];
        if (!off) return false;
        node += off;
    }
    return node->IsEndOfWord;
}

TrieNode* Trie::GetNodeByPrefix(std::string_view prefix) {
    TrieNode* node = nodes_.data();
    for (char c : prefix) {
        uint32_t off = node->Children.offset_[LetterIndex(c, 'a')];
        if (!off) return nullptr;
        node += off;
    }
    return node;
}

void DictSearch::InitDic(std::string_view text) {
    trie = std::make_shared<Trie>();
    // At most one node per letter: room for all of them up front, the rest given back at the end.
    trie->Reserve(text.size());
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        trie->Insert(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    trie->Compact();
}

void DictSearch::InitDic(const engine::TextAsset& wordsAsset) {
    const std::vector<uint8_t>& b = wordsAsset.bytes();
    InitDic(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

bool DictSearch::IsInDictionary(std::string_view word) const { return trie ? trie->Search(word) : false; }

void DictSearch::Dispose() { throw std::logic_error("The method or operation is not implemented."); }

}  // namespace game
