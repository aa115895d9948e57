#pragma once
// Every bound class of the program. The host's folders declare theirs when the host is installed
// (host/HostModules.cpp); declaring one host type under a second name, or two types under one name,
// throws std::logic_error. AddRegistrar queues a function that declares classes when the next
// environment is built (tests add their own classes this way). The class descriptions it holds and
// the layout of CS are the layer's machinery (binding/detail/Core.h, detail/ClassLayout.h).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine { class Object; }

namespace lua::detail {
struct ClassInfo;
struct ClassLayout;
}  // namespace lua::detail

namespace lua {

class Registry {
public:
    static Registry& Get();
    static bool AddRegistrar(void (*fn)());
    // Runs pending registrars and resolves bases; called by every environment build.
    void Prepare();
    const detail::ClassInfo* FindByName(std::string_view fullName) const;
    const std::vector<std::unique_ptr<detail::ClassInfo>>& classes() const { return classes_; }

    // For the binding layer itself (lua::Class declares through it, the conversions find classes).
    detail::ClassInfo& Declare(std::type_index type, std::string_view fullName);
    const detail::ClassInfo* Find(std::type_index type) const;
    // The most derived bound engine class of a live engine object.
    const detail::ClassInfo* ForEngineObject(engine::Object* o);
    // The layout of the classes declared when Prepare last ran. It stays valid for the life of the
    // program (a new one is made when classes were added), so an environment keeps the one it was
    // built with.
    const detail::ClassLayout& layout() const;

private:
    std::vector<std::unique_ptr<detail::ClassInfo>> classes_;
    std::map<std::type_index, detail::ClassInfo*> byType_;
    std::map<std::string, detail::ClassInfo*, std::less<>> byName_;
    std::map<std::type_index, const detail::ClassInfo*> dynamicCache_;
    std::vector<void (*)()> pending_;
    std::vector<std::unique_ptr<detail::ClassLayout>> layouts_;
    size_t layoutClasses_ = 0;  // classes the newest layout holds
    bool preparing_ = false;
};

}  // namespace lua
