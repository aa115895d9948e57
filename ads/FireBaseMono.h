#pragma once
// The analytics component: checks the analytics service's dependencies when it starts and opens
// the analytics gate. The gate can be read from any thread.
#include <atomic>
#include <functional>

#include "core/MonoSingleton.h"

class FireBaseMono : public MonoSingleton<FireBaseMono> {
    GLYPH_OBJECT(FireBaseMono, MonoBehaviour)
public:
    // The analytics gate: false until the dependency check succeeds; only ever goes to true.
    std::atomic<bool> FirebaseEnabled{false};

    bool GetFirebaseEnabled() const { return FirebaseEnabled.load(); }
    // Keeps the object across scene loads, then checks the dependencies (the scripts may call it too).
    void Start() override;
    void initFirebase();

    // Whether the registered component's gate is open; touches no scene (any thread).
    static bool GateOpen() { return s_gate.load(); }
    // Runs once the gate opens (the remote-configuration start hooks in here).
    static inline std::function<void(FireBaseMono&)> onEnabled;

protected:
    void OnDestroy() override;

private:
    static inline std::atomic<bool> s_gate{false};
};
