#pragma once
// Every bound class of the program. The host's folders declare theirs when the host is installed
// (host/HostModules.cpp); declaring one host type under a second name, or two types under one name,
// throws std::logic_error. AddRegistrar queues a function that declares classes when the next
// environment is built (tests add their own classes this way). The class descriptions it holds are the layer's machinery (detail/Core.h).
#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "binding/detail/Core.h"

namespace lua {

class Registry {
public:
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

private:
    std::vector<std::unique_ptr<detail::ClassInfo>> classes_;
    std::map<std::type_index, detail::ClassInfo*> byType_;
    std::map<std::string, detail::ClassInfo*, std::less<>> byName_;
    std::map<std::type_index, const detail::ClassInfo*> dynamicCache_;
    std::vector<void (*)()> pending_;
    bool preparing_ = false;
};

}  // namespace lua
