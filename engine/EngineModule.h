#pragma once
#include "engine/ModuleParts.h"

// What the engine folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// EngineModule.cpp: component types, record types and seams the folder installs.
void RegisterEngine();
// EngineModuleBindings.cpp: the folder's Lua classes.
void BindEngine();

// The folder's bindings files, in the order BindEngine() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here. Those of
// engine/ui/ and engine/physics/ are listed by their names alone, so a name is used once in the
// whole folder; a base class's file comes before the files of classes derived from it.
#define GLYPH_ENGINE_BINDING_FILES(X) \
    X(Object) \
    X(GameObject) \
    X(Serialization) \
    X(Routine) \
    X(Math) \
    X(Application) \
    X(Log) \
    X(SceneManager) \
    X(Resources) \
    X(Mathf) \
    X(Material) \
    X(Mesh) \
    X(Rendering) \
    X(Texture) \
    X(RectTransform) \
    X(Canvas) \
    X(Camera) \
    X(RectTransformUtility) \
    X(Graphic) \
    X(Selectable) \
    X(LoopScrollRect) \
    X(Layout) \
    X(EventSystem) \
    X(GraphicRaycaster) \
    X(Ray) \
    X(Physics) \
    X(Graphics) \
    X(Random) \
    X(Audio) \
    X(Particles)
GLYPH_ENGINE_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
