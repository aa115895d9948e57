#pragma once
// The platform's permission prompts: AndroidPermission asks to post notifications when it starts;
// ATTSettingJumper offers the iOS tracking-authorization setting (on Android it only logs).
#include "engine/GameObject.h"

class AndroidPermission : public engine::MonoBehaviour {
    GLYPH_OBJECT(AndroidPermission, engine::MonoBehaviour)
public:
    static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";

protected:
    void Start() override;
};

class ATTSettingJumper {
public:
    static void JumpToIOSAttSetting();
};
