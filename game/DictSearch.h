#pragma once
// The word dictionary: a 26-letter trie built from a word list of one lower-case word per line,
// queried with upper-case words. A character outside the accepted letters raises
// std::out_of_range to the caller.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace engine { class TextAsset; }

namespace game {

struct TrieNode {
    // Child per letter, index 0 to 25 in alphabet order; nullptr until used.
    std::array<TrieNode*, 26> Children{};
    bool IsEndOfWord = false;
};

// Made shared (DictSearch keeps it so), so that a node handed out can keep its trie alive.
class Trie : public std::enable_shared_from_this<Trie> {
public:
    Trie();
    Trie(const Trie&) = delete;
    Trie& operator=(const Trie&) = delete;

    // Stores a word of letters "a" to "z"; the empty word marks the root.
    void Insert(std::string_view word);
    // Whether a word of letters "A" to "Z" was stored (in lower case).
    bool Search(std::string_view word) const;
    // The node reached by a prefix of letters "a" to "z"; nullptr when no stored word starts with it.
    TrieNode* GetNodeByPrefix(std::string_view prefix);

    TrieNode* root() { return root_; }
    const TrieNode* root() const { return root_; }
    std::size_t NodeCount() const { return nodes_.size(); }

private:
    std::deque<TrieNode> nodes_;  // owns every node; addresses stay put as it grows
    TrieNode* root_;
};

class DictSearch : public Singleton<DictSearch> {
public:
    // Replaces the trie with one built from the list: split at every line feed (only there) and
    // every piece inserted in order, empty ones included. A bad character stops the build with
    // std::out_of_range; the words before it stay in the new trie.
    void InitDic(std::string_view wordsText);
    void InitDic(const engine::TextAsset& wordsAsset);
    // False while no list has been given.
    bool IsInDictionary(std::string_view word) const;
    // Not implemented: raises std::logic_error.
    void Dispose() override;

    // The current trie, nullptr until InitDic has run.
    std::shared_ptr<Trie> trie;
};

}  // namespace game
