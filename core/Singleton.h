#pragma once
// Base of plain service objects: created on first use of instance(), Init run once per object.
// The instance is shared: scripts that hold it keep it alive, so a released object goes once the
// last holder lets go.
#include <memory>

template <class T>
class Singleton : public std::enable_shared_from_this<T> {
public:
    virtual ~Singleton() = default;
    static T* instance() {
        if (!m_instance) {
            m_instance = std::make_shared<T>();
            m_instance->Init();
        }
        return m_instance.get();
    }
    // Forgets the instance without disposing it; the next instance() makes a new one.
    static void Release() { m_instance.reset(); }
    virtual void Init() {}
    virtual void Dispose() = 0;

protected:
    static inline std::shared_ptr<T> m_instance;
};
