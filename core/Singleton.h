#pragma once
// Base of plain service objects: created on first use of instance(), Init run once per object.
#include <memory>
#include <vector>

template <class T>
class Singleton {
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
    static void Release() {
        if (m_instance) {
            // The released object stays alive for whoever still holds it.
            s_released.push_back(m_instance);
            m_instance.reset();
        }
    }
    virtual void Init() {}
    virtual void Dispose() = 0;

protected:
    static inline std::shared_ptr<T> m_instance;

private:
    static inline std::vector<std::shared_ptr<T>> s_released;
};
