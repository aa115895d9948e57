#pragma once
#include "engine/ModuleParts.h"

// What the ads folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// AdsModule.cpp: component types, record types and seams the folder installs.
void RegisterAds();
// AdsModuleBindings.cpp: the folder's Lua classes.
void BindAds();

// The folder's bindings files, in the order BindAds() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_ADS_BINDING_FILES(X) \
    X(BaseAD) \
    X(GoogleMobileAdsMono) \
    X(FireBaseMono) \
    X(FaceBookMono) \
    X(EventAnalyze)
GLYPH_ADS_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
