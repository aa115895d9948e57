// The registry of bound classes: registrars run once, classes declared by type and name, bases
// resolved, and the most derived bound class of an engine object found (and cached per type).
#include "binding/LuaRegistry.h"

#include "binding/detail/ClassLayout.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/Object.h"

namespace lua {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

bool Registry::AddRegistrar(void (*fn)()) {
    Get().pending_.push_back(fn);
    return true;
}

void Registry::Prepare() {
    if (preparing_) return;
    preparing_ = true;
    while (!pending_.empty()) {
        auto fns = std::move(pending_);
        pending_.clear();
        for (auto fn : fns) fn();
    }
    for (auto& c : classes_) {
        c->base = nullptr;
        if (c->baseType) {
            auto it = byType_.find(*c->baseType);
            if (it != byType_.end()) c->base = it->second;
        }
    }
    for (auto& c : classes_) {
        int d = 0;
        for (const detail::ClassInfo* b = c->base; b && d < 64; b = b->base) ++d;
        c->depth = d;
    }
    dynamicCache_.clear();
    if (layouts_.empty() || layoutClasses_ != classes_.size()) {
        auto layout = std::make_unique<detail::ClassLayout>();
        auto& nodes = layout->nodes;
        detail::ClassLayout::Node* root = &nodes[""];
        for (auto& c : classes_) {
            std::string_view full = c->fullName;
            detail::ClassLayout::Node* parent = root;
            for (size_t start = 0;;) {
                const size_t dot = full.find('.', start);
                const std::string_view part = full.substr(start, dot == std::string_view::npos ? dot : dot - start);
                detail::ClassLayout::Node* node;
                if (auto it = parent->children.find(part); it != parent->children.end()) {
                    node = const_cast<detail::ClassLayout::Node*>(it->second);
                } else {
                    std::string path(full.substr(0, dot));
                    node = &nodes[path];
                    node->path = std::move(path);
                    parent->children.emplace(std::string(part), node);
                }
                if (dot == std::string_view::npos) {
                    node->cls = c.get();
                    break;
                }
                parent = node;
                start = dot + 1;
            }
        }
        layout->root = root;
        layouts_.push_back(std::move(layout));
        layoutClasses_ = classes_.size();
    }
    preparing_ = false;
    detail::g_environmentBuilt = true;
}

const detail::ClassLayout& Registry::layout() const { return *layouts_.back(); }

const detail::ClassLayout::Node* detail::ClassLayout::Of(const ClassInfo* cls) const {
    auto it = nodes.find(cls->fullName);
    return it != nodes.end() && it->second.cls == cls ? &it->second : nullptr;
}

detail::ClassInfo& Registry::Declare(std::type_index type, std::string_view fullName) {
    // A type is declared once per name: several binding files may add members to one class, but one
    // host type under two names (or two types under one name) would leave scripts with whichever
    // declaration came first, so it stops the host at start-up instead.
    auto it = byType_.find(type);
    if (it != byType_.end()) {
        if (it->second->fullName != fullName)
            throw std::logic_error("host type " + it->second->fullName + " declared again as " + std::string(fullName));
        return *it->second;
    }
    if (auto n = byName_.find(fullName); n != byName_.end())
        throw std::logic_error("two host types declared as " + std::string(fullName));
    auto c = std::make_unique<detail::ClassInfo>();
    c->type = type;
    c->fullName = std::string(fullName);
    size_t dot = fullName.rfind('.');
    c->name = std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
    detail::ClassInfo* raw = c.get();
    classes_.push_back(std::move(c));
    byType_[type] = raw;
    byName_[raw->fullName] = raw;
    return *raw;
}

detail::ClassInfo& detail::DeclareClass(std::type_index type, std::string_view fullName) {
    return Registry::Get().Declare(type, fullName);
}

const detail::ClassInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const detail::ClassInfo* Registry::FindByName(std::string_view fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

const detail::ClassInfo* Registry::ForEngineObject(engine::Object* o) {
    std::type_index t(typeid(*o));
    auto it = dynamicCache_.find(t);
    if (it != dynamicCache_.end()) return it->second;
    const detail::ClassInfo* best = Find(t);
    if (!best) {
        for (auto& c : classes_)
            if (c->isEngineObject && c->fromObject && c->fromObject(o) && (!best || c->depth > best->depth)) best = c.get();
    }
    dynamicCache_[t] = best;
    return best;
}

}  // namespace lua
