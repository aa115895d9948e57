#pragma once
// Every bound class of the program. The host's folders declare theirs when the host is installed
// (host/HostModules.cpp); declaring one host type under a second name, or two types under one name,
// throws std::logic_error. AddRegistrar queues a function that declares classes when the next
// environment is built (tests add their own classes this way). The class descriptions it holds are the layer's machinery (detail/Core.h).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "binding/detail/Core.h"

namespace lua {

class Registry {
public:
    // Where the bound classes sit below CS: one node per dotted path ("" is CS itself), each with
    // the class declared at that path (if any) and the names one level below it. Environments make
    // a class table from it when a script first reaches the class.
    struct Layout {
        struct Node {
            std::string path;
            const detail::ClassInfo* cls = nullptr;
            std::map<std::string, const Node*, std::less<>> children;
        };
        std::unordered_map<std::string, Node> nodes;  // by path; nodes stay where they are
        const Node* root = nullptr;
        // The node of a class of this layout; null for a class declared after it was made.
        const Node* Of(const detail::ClassInfo* cls) const;
    };

    static Registry& Get();
    static bool AddRegistrar(void (*fn)());
    // Runs pending registrars and resolves bases; called by every environment build.
    void Prepare();

    detail::ClassInfo& Declare(std::type_index type, std::string_view fullName);
    const detail::ClassInfo* Find(std::type_index type) const;
    const detail::ClassInfo* FindByName(std::string_view fullName) const;
    // The most derived bound engine class of a live engine object.
    const detail::ClassInfo* ForEngineObject(engine::Object* o);
    const std::vector<std::unique_ptr<detail::ClassInfo>>& classes() const { return classes_; }
    // The layout of the classes declared when Prepare last ran. It stays valid for the life of the
    // program (a new one is made when classes were added), so an environment keeps the one it was
    // built with.
    const Layout& layout() const { return *layouts_.back(); }

private:
    std::vector<std::unique_ptr<detail::ClassInfo>> classes_;
    std::map<std::type_index, detail::ClassInfo*> byType_;
    std::map<std::string, detail::ClassInfo*, std::less<>> byName_;
    std::map<std::type_index, const detail::ClassInfo*> dynamicCache_;
    std::vector<void (*)()> pending_;
    std::vector<std::unique_ptr<Layout>> layouts_;
    size_t layoutClasses_ = 0;  // classes the newest layout holds
    bool preparing_ = false;
};

}  // namespace lua
