#pragma once
// Where the bound classes sit below CS: one node per dotted path ("" is CS itself), each with the
// class declared at that path (if any) and the names one level below it. Environments make a class
// table from it when a script first reaches the class (ClassTables.cpp).
#include <map>
#include <string>
#include <unordered_map>

#include "binding/detail/Core.h"

namespace lua::detail {

struct ClassLayout {
    struct Node {
        std::string path;
        const ClassInfo* cls = nullptr;
        std::map<std::string, const Node*, std::less<>> children;
    };
    std::unordered_map<std::string, Node> nodes;  // by path; nodes stay where they are
    const Node* root = nullptr;
    // The node of a class of this layout; null for a class declared after it was made.
    const Node* Of(const ClassInfo* cls) const;
};

}  // namespace lua::detail
