// Lua bindings of time, the application, the screen and the preference store.
#include "engine/Application.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Properties given one accessor have no setter in this table, so only timeScale and fixedDeltaTime
// are registered with a way to write them. The maximumDeltaTime pair is not registered here.
static void BindTimeClass() {
    lua::Class<Time>("Engine.Time")
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticProperty("time", &Time::time)
        .StaticProperty("unscaledTime", &Time::unscaledTime)
        .StaticProperty("timeScale", &Time::timeScale, &Time::set_timeScale)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::set_fixedDeltaTime)
        .StaticProperty("fixedTime", &Time::fixedTime)
        .StaticProperty("frameCount", &Time::frameCount)
        .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup);
}

// Only the frame rate and the background flag get setters. SetIsEditor, SetSystemLanguage and the
// log subscription stay on the C++ side, so a script reads those states without a binding here to
// change them.
static void BindApplicationClass() {
    lua::Class<Application>("Engine.Application")
        .StaticProperty("dataPath", &Application::dataPath)
        .StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath)
        .StaticProperty("persistentDataPath", &Application::persistentDataPath)
        .StaticProperty("temporaryCachePath", &Application::temporaryCachePath)
        .StaticProperty("isEditor", &Application::isEditor)
        .StaticProperty("isPlaying", &Application::isPlaying)
        .StaticProperty("isFocused", &Application::isFocused)
        .StaticProperty("platform", &Application::platform)
        .StaticProperty("version", &Application::version)
        .StaticProperty("identifier", &Application::identifier)
        .StaticProperty("systemLanguage", &Application::systemLanguage)
        .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::set_targetFrameRate)
        .StaticProperty("runInBackground", &Application::runInBackground, &Application::set_runInBackground)
        .Static("Quit", &Application::Quit)
        .Static("OpenURL", &Application::OpenURL);
}

static void BindScreenClass() {
    lua::Class<Screen>("Engine.Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("dpi", &Screen::dpi)
        .Static("SetResolution", &Screen::SetResolution);
}

// A function pointer does not carry C++ default arguments, so the defaults of the getters are
// stated again through lua::Defaults. Change the numbers here together with those in the header,
// or scripts and C++ will see different fallbacks.
static void BindPlayerPrefsClass() {
    lua::Class<PlayerPrefs>("Engine.PlayerPrefs")
        .Static("GetInt", &PlayerPrefs::GetInt, lua::Defaults(0))
        .Static("SetInt", &PlayerPrefs::SetInt)
        .Static("GetFloat", &PlayerPrefs::GetFloat, lua::Defaults(0.0f))
        .Static("SetFloat", &PlayerPrefs::SetFloat)
        .Static("GetString", &PlayerPrefs::GetString, lua::Defaults(lua::none))
        .Static("SetString", &PlayerPrefs::SetString)
        .Static("HasKey", &PlayerPrefs::HasKey)
        .Static("DeleteKey", &PlayerPrefs::DeleteKey)
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Static("Save", &PlayerPrefs::Save);
}

// The four helpers are static to this file, so this function is their way in. A new helper
// registers nothing until it is called from here.
void BindApplicationClasses() {
    BindTimeClass();
    BindApplicationClass();
    BindScreenClass();
    BindPlayerPrefsClass();
}
