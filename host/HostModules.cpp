/*
 * Walks one constant table of folders in order, running each folder's registration function and
 * then its binding function. Install() does the walk; Modules() hands out a view of the same
 * table.
 */
#include "host/HostModules.h"

#include <mutex>

#include "ads/AdsModule.h"
#include "assets/AssetsModule.h"
#include "core/CoreModule.h"
#include "engine/EngineModule.h"
#include "game/GameModule.h"
#include "launch/LaunchModule.h"
#include "localization/LocalizationModule.h"
#include "net/NetModule.h"
#include "platform/PlatformModule.h"
#include "scripting/ScriptingModule.h"
#include "ui/UiModule.h"
#include "sdk/SdkModule.h"

namespace host {

namespace {

constexpr Module kModules[] = {
    {"engine", &RegisterEngine, &BindEngine},
    {"platform", &RegisterPlatform, &BindPlatform},
    {"core", &RegisterCore, &BindCore},
    {"assets", &RegisterAssets, &BindAssets},
    {"scripting", &RegisterScripting, &BindScripting},
    {"net", nullptr, &BindNet},
    {"game", &RegisterGame, &BindGame},
    {"ads", &RegisterAds, &BindAds},
    {"ui", &RegisterUi, &BindUi},
    {"localization", &RegisterLocalization, &BindLocalization},
    {"sdk", &RegisterSdk, &BindSdk},
    {"launch", &RegisterLaunch, &BindLaunch},
};

}  // namespace

std::span<const Module> Modules() { return kModules; }

void Install() {
    static std::once_flag once;
    // Callers on other threads wait here until the walk has ended. If an entry throws, the flag
    // stays unset, so a later call starts again from the first entry.
    std::call_once(once, [] {
        for (const Module& m : kModules) {
            if (m.registerTypes) m.registerTypes();
            if (m.bind) m.bind();
        }
    });
}

}  // namespace host
