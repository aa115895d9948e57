#pragma once
// The word dictionary: a 26-letter trie built from a word list of one lower-case word per line,
// queried with upper-case words. A character outside the accepted letters raises
// std::out_of_range to the caller.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace engine { class TextAsset; }

namespace game {

struct TrieNode;

// A node's 26 children, index 0 to 25 in alphabet order; a child reads as nullptr until used.
// Stored as 32-bit offsets from the node itself to the child within the trie's one node array, so
// a node costs 26 indices and a flag, and the array can grow or move without fixing any link.
class TrieChildren {
public:
    TrieNode* operator[](std::size_t i) const;
    static constexpr std::size_t size() { return 26; }

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TrieNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TrieNode*;
        iterator() = default;
        iterator(const TrieChildren* c, std::size_t i) : c_(c), i_(i) {}
        TrieNode* operator*() const { return (*c_)[i_]; }
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { iterator t = *this; ++i_; return t; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
    private:
        const TrieChildren* c_ = nullptr;
        std::size_t i_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, 26}; }

private:
    friend class Trie;
    const TrieNode* Self() const;
    std::array<uint32_t, 26> offset_{};  // 0: no child (a child always lies after its parent)
};

struct TrieNode {
    TrieChildren Children;  // first member: its address is the node's
    bool IsEndOfWord = false;
};

inline const TrieNode* TrieChildren::Self() const { return reinterpret_cast<const TrieNode*>(this); }
inline TrieNode* TrieChildren::operator[](std::size_t i) const {
    return offset_[i] ? const_cast<TrieNode*>(Self()) + offset_[i] : nullptr;
}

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
    // Node addresses stay valid until the next Insert (the node array may move as it grows); the
    // node's index (IndexOf) stays valid for the trie's life.
    TrieNode* GetNodeByPrefix(std::string_view prefix);

    TrieNode* root() { return nodes_.data(); }
    const TrieNode* root() const { return nodes_.data(); }
    std::size_t NodeCount() const { return nodes_.size(); }
    std::size_t IndexOf(const TrieNode* n) const { return static_cast<std::size_t>(n - nodes_.data()); }
    TrieNode* NodeAt(std::size_t index) { return &nodes_[index]; }

    // Room for the nodes of that many more letters, so a build does not move the array as it goes.
    void Reserve(std::size_t letters) { nodes_.reserve(nodes_.size() + letters); }
    // Gives back the array's unused room.
    void Compact() { nodes_.shrink_to_fit(); }

private:
    std::vector<TrieNode> nodes_;  // every node, the root first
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
