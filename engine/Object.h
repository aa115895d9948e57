#pragma once
// Base of every engine object (scene objects, components, assets) and the weak handle that every
// holder keeps to one. A handle reads as absent once its object is destroyed.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace detail { struct Access; }

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return id_; }
    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string n) { name_ = std::move(n); }
    bool IsDestroyed() const { return destroyed_; }

    // Type names for lookups by name (scripts, data files). IsA walks the class chain.
    static constexpr std::string_view StaticTypeName() { return "Object"; }
    virtual std::string_view TypeName() const { return "Object"; }
    virtual bool IsA(std::string_view type) const { return type == "Object"; }

    // Scene objects and components go at the end of the frame (or after delay seconds of scaled
    // time); other objects are released from the engine's hold at once.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

protected:
    friend class Engine;
    friend class GameObject;
    friend struct detail::Access;
    // Called once when the object is destroyed; subclasses release what they hold.
    virtual void OnObjectDestroyed() {}
    void MarkDestroyed() { destroyed_ = true; }

private:
    int id_;
    bool destroyed_ = false;
    std::string name_;
};

// Declares the type-name members of an engine class: GLYPH_OBJECT(Button, Selectable).
#define GLYPH_OBJECT(Class, Base)                                                                   \
public:                                                                                             \
    static constexpr std::string_view StaticTypeName() { return #Class; }                           \
    std::string_view TypeName() const override { return #Class; }                                   \
    bool IsA(std::string_view type) const override { return type == #Class || Base::IsA(type); }   \
                                                                                                    \
private:

// Weak reference to an engine object. get() returns the object while it lives and is not
// destroyed, else nullptr. Never keep the raw pointer beyond the current call.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* obj) { if (obj) Set(static_cast<Object*>(obj)->weak_from_this()); }
    Handle(const std::shared_ptr<T>& obj) { if (obj) Set(std::static_pointer_cast<Object>(obj)); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) { if (U* o = other.get()) Set(static_cast<Object*>(o)->weak_from_this()); }

    // The object, or null once it is destroyed or gone. Asks the control block only whether the
    // object still lives (no reference taken): like the raw pointer it returns, the answer holds
    // on the thread that owns the object, until that thread next destroys something.
    T* get() const {
        if (!raw_ || p_.expired() || raw_->IsDestroyed()) return nullptr;
        return static_cast<T*>(raw_);
    }
    std::shared_ptr<T> lock() const {
        auto s = p_.lock();
        if (!s || s->IsDestroyed()) return nullptr;
        return std::static_pointer_cast<T>(s);
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return get() == nullptr; }
    // Whether the object is gone from memory (cheaper than get(); a destroyed object still in
    // memory is not expired).
    bool IsExpired() const { return p_.expired(); }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }
    // Same object (both absent counts as equal).
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    void Set(std::weak_ptr<Object> p) {
        raw_ = p.lock().get();
        p_ = std::move(p);
    }
    std::weak_ptr<Object> p_;
    Object* raw_ = nullptr;  // the object p_ watches
};

// A dynamic cast through a handle.
template <class T, class U>
T* HandleCast(const Handle<U>& h) { return dynamic_cast<T*>(h.get()); }

}  // namespace engine
