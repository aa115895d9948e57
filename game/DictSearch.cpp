#include "game/DictSearch.h"

#include <stdexcept>

#include "engine/AssetBundle.h"

namespace game {

namespace {

// Child index of a letter of the accepted range [first, first + 25].
int LetterIndex(char c, char first) {
    int i = static_cast<unsigned char>(c) - static_cast<unsigned char>(first);
    if (i < 0 || i >= 26) throw std::out_of_range("Index was outside the bounds of the array.");
    return i;
}

}  // namespace

Trie::Trie() : root_(&nodes_.emplace_back()) {}

void Trie::Insert(std::string_view word) {
    TrieNode* node = root_;
    for (char c : word) {
        TrieNode*& child = node->Children[LetterIndex(c, 'a')];
        if (!child) child = &nodes_.emplace_back();
        node = child;
    }
    node->IsEndOfWord = true;
}

bool Trie::Search(std::string_view word) const {
    const TrieNode* node = root_;
    for (char c : word) {
        node = node->Children[LetterIndex(c, 'A')];
        if (!node) return false;
    }
    return node->IsEndOfWord;
}

TrieNode* Trie::GetNodeByPrefix(std::string_view prefix) {
    TrieNode* node = root_;
    for (char c : prefix) {
        node = node->Children[LetterIndex(c, 'a')];
        if (!node) return nullptr;
    }
    return node;
}

void DictSearch::InitDic(std::string_view text) {
    trie = std::make_shared<Trie>();
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        trie->Insert(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void DictSearch::InitDic(const engine::TextAsset& wordsAsset) {
    const std::vector<uint8_t>& b = wordsAsset.bytes();
    InitDic(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

bool DictSearch::IsInDictionary(std::string_view word) const { return trie ? trie->Search(word) : false; }

void DictSearch::Dispose() { throw std::logic_error("The method or operation is not implemented."); }

}  // namespace game
