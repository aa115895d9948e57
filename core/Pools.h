#pragma once
// Generic pools of plain objects and lists: a stack-based pool with optional get and release
// actions, and three process-wide pools built on it. No locks: one thread at a time (the
// process-wide pools belong to the main thread).
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"

// Objects that can be put back to their initial state before they are pooled.
class IReset {
public:
    virtual ~IReset() = default;
    virtual void Reset() = 0;
};

template <class T>
class BasePool {
public:
    using Ptr = std::shared_ptr<T>;
    using Action = std::function<void(T&)>;

    BasePool(Action actionOnGet = nullptr, Action actionOnRelease = nullptr)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    // A stored element (the last released) or a new one.
    Ptr Get() {
        Ptr element;
        if (m_Stack.empty()) {
            element = std::make_shared<T>();
            ++countAll_;
        } else {
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
            stored_.erase(element.get());
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    // Stores the element. One that is stored already is refused with an error line, so it can
    // never be handed to two users.
    void Release(const Ptr& element) {
        if (!element) return;
        if (stored_.count(element.get())) {
            engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(element);
        stored_.insert(element.get());
    }

    // Elements this pool has constructed, stored, and handed out.
    int countAll() const { return countAll_; }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll_ - countInactive(); }

private:
    std::vector<Ptr> m_Stack;  // top is the back
    std::unordered_set<const T*> stored_;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int countAll_ = 0;
};

template <class T>
class ClassPool {
public:
    static std::shared_ptr<T> Get() { return pool().Get(); }
    static void Release(const std::shared_ptr<T>& element) { pool().Release(element); }
    static BasePool<T>& pool() { return _objectPool; }

private:
    static inline BasePool<T> _objectPool{};
};

template <class T>
class ClassPoolWithReset {
    static_assert(std::is_base_of_v<IReset, T>, "ClassPoolWithReset needs an IReset element");

public:
    static std::shared_ptr<T> Get() { return pool().Get(); }
    static void Release(const std::shared_ptr<T>& element) { pool().Release(element); }
    static BasePool<T>& pool() { return _objectPool; }

private:
    static inline BasePool<T> _objectPool{nullptr, [](T& e) { e.Reset(); }};
};

template <class T>
class ListPool {
public:
    using List = std::vector<T>;
    static std::shared_ptr<List> Get() { return pool().Get(); }
    static void Release(const std::shared_ptr<List>& toRelease) { pool().Release(toRelease); }
    static BasePool<List>& pool() { return s_ListPool; }

private:
    static inline BasePool<List> s_ListPool{nullptr, [](List& l) { l.clear(); }};
};
