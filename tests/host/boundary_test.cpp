// The scripting boundary: every host class and member the scripts may call, kept here as data, one
// line per member, and checked from Lua against what the installed host offers. A member missing,
// bound under another name, or bound in the wrong place (static where it needs an instance, writable
// where it is read-only) fails the test by name, so the boundary cannot drift. Members the host does
// not offer yet are listed apart with their reason; each must really be missing, so that list
// shrinks as they are bound.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "binding/LuaEnv.h"
#include "tests/support/LuaTest.h"

namespace {

// The kinds differ by where a name is found on a bound class, not by its type. The static kinds
// are looked up through the class table under CS; the others through the metatable of the class's
// instances. One name can have several kinds at once, as Startup does on XLuaManager, so a row
// states one expected place and a name used in two places takes two rows. The walker can also find
// a setter without a getter; no enumerator stands for that, so such a member fails whatever kind
// its row gives.
enum Kind { kStatic, kMethod, kEvent, kField, kReadOnly, kStaticField, kStaticReadOnly };

// What the walker below reports for each kind.
const char* KindName(Kind k) {
    // These strings are a contract with the Lua code in kWalker: Probe looks the returned text up
    // as a key in the table its kinds function fills, so spelling and spacing must match exactly.
    // Changing "static field" here alone, for example, would make every kStaticField row fail. The
    // switch has no default, which lets a compiler warn when a new enumerator is left without a
    // case.
    switch (k) {
        // Found when the class table itself holds a function under the name. It is read with
        // rawget, so a function that is merely handed out by a static getter does not count as
        // static.
        case kStatic: return "static";
        // Found when the name is a key in the table kept as the first upvalue of the instance
        // metatable's __index function. The walker needs no live object for this, so classes are
        // checked without being constructed.
        case kMethod: return "method";
        case kEvent: return "method";  // an event is added to and removed from through a method
        // Needs both halves: a getter in the second upvalue of the instance __index and a setter
        // in the first upvalue of __newindex. With the getter alone the walker reports "readonly",
        // so a kField row whose setter is dropped fails.
        case kField: return "field";
        // Asks for a getter and no setter. The match is strict in both directions: if the host
        // also binds a setter, the walker answers "field" and a kReadOnly row fails, so making a
        // member writable means changing its row too.
        case kReadOnly: return "readonly";
        // The static counterpart of a field: the getter comes from the first upvalue of the class
        // table metatable's __index, and the setter from the first upvalue of its __newindex. Both
        // must be there for the same name.
        case kStaticField: return "static field";
        // Reached in two ways: a value other than a function stored directly in the class table,
        // or a static getter that has no setter. A row passes with either, so the host may bind a
        // constant as a plain value or through a getter without a change here.
        case kStaticReadOnly: return "static readonly";
    }
    // Only a value outside the enumerators gets here. The walker never produces "?" as a kind, so
    // a row with such a value fails its probe instead of passing unnoticed.
    return "?";
}

// A plain aggregate, so the table below can be written as braced rows in the order path, name,
// kind. Path and name are both text, and swapping them still compiles; the mistake shows only when
// the probe reports a class that is not bound. The pointers refer to string literals, which live
// for the whole program, so nothing is owned or freed.
struct Member {
    // The walker splits this on dots and reads one part at a time, starting at CS.
    // "AssetBundles.Manifest" reads AssetBundles from CS and then Manifest from the result. The
    // last part must be a class table, meaning one with its own __type entry; a path that ends at
    // a namespace without that entry is reported as not bound.
    const char* path;  // below CS
    // Used as an exact, case-sensitive table key. The spelling is the one scripts use, so an
    // odd-looking name must not be tidied here unless the host binding and the scripts change with
    // it.
    const char* name;
    // The place the name must be found in. Being found in further places does no harm: Probe
    // passes as soon as this one kind is among those it collected for the name.
    Kind kind;
};

// The boundary, by subsystem.
const Member kBoundary[] = {
    // Core framework
    {"GameUtility", "FormatToUnityPath", kStatic},
    {"GameUtility", "FormatToSysFilePath", kStatic},
    {"GameUtility", "FullPathToAssetPath", kStatic},
    {"GameUtility", "GetFileExtension", kStatic},
    {"GameUtility", "GetSpecifyFilesInFolder", kStatic},
    {"GameUtility", "GetAllFilesInFolder", kStatic},
    {"GameUtility", "GetAllDirsInFolder", kStatic},
    {"GameUtility", "CheckFileAndCreateDirWhenNeeded", kStatic},
    {"GameUtility", "CheckDirAndCreateWhenNeeded", kStatic},
    {"GameUtility", "SafeWriteAllBytes", kStatic},
    {"GameUtility", "SafeWriteAllLines", kStatic},
    {"GameUtility", "SafeWriteAllText", kStatic},
    {"GameUtility", "SafeReadAllBytes", kStatic},
    {"GameUtility", "SafeReadAllLines", kStatic},
    {"GameUtility", "SafeReadAllText", kStatic},
    {"GameUtility", "DeleteDirectory", kStatic},
    {"GameUtility", "SafeClearDir", kStatic},
    {"GameUtility", "SafeDeleteDir", kStatic},
    {"GameUtility", "SafeCopyDir", kStatic},
    {"GameUtility", "SafeDeleteFile", kStatic},
    {"GameUtility", "SafeRenameFile", kStatic},
    {"GameUtility", "SafeCopyFile", kStatic},
    {"GameUtility", "SafeAppendToFile", kStatic},
    {"GameUtility", "GetStingHash", kStatic},
    {"GameUtility", "GetHashWithString", kStatic},
    {"GameUtility", "GetFileHash", kStatic},
    {"GameUtility", "RSAEncryption", kStatic},
    {"GameUtility", "RSADecrypt", kStatic},
    {"GameUtility", "DesEncrypt", kStatic},
    {"GameUtility", "DesDecrypt", kStatic},
    {"GameUtility", "AesEncrypt", kStatic},
    {"GameUtility", "AesDecrypt", kStatic},
    {"GameUtility", "CombinePath", kStatic},
    {"GameUtility", "CheckFileExists", kStatic},
    {"GameUtility", "InitScreenMacthMode", kStatic},
    {"GameUtility", "SetPosition", kStatic},
    {"GameUtility", "SetLocalPosition", kStatic},
    {"GameUtility", "SetPositionX", kStatic},
    {"GameUtility", "SetLocalPositionX", kStatic},
    {"GameUtility", "SetPositionY", kStatic},
    {"GameUtility", "SetLocalPositionY", kStatic},
    {"GameUtility", "SetPositionZ", kStatic},
    {"GameUtility", "SetLocalPositionZ", kStatic},
    {"GameUtility", "SetRotation", kStatic},
    {"GameUtility", "SetLocalRotation", kStatic},
    {"GameUtility", "SetLocalScale", kStatic},
    {"GameUtility", "GetTimeStamp", kStatic},
    {"GameUtility", "GetAngle", kStatic},
    {"GameUtility", "getJavaObjecOfJavaClass", kStatic},
    {"GameUtility", "callJaveStaticMethod", kStatic},
    {"GameUtility", "rt2Tex2D", kStatic},
    {"GameUtility", "SafeStreamRead", kStatic},
    {"GameUtility", "SafeStreamWriteText", kStatic},
    {"GameUtility", "IsBase64", kStatic},
    {"GameUtility", "EncodeTextureToPng", kStatic},
    {"GameUtility", "_KEY", kStaticField},
    {"GameUtility", "_IV", kStaticField},
    {"GameUtility", "ScreenOrientation", kStaticReadOnly},
    {"Logger", "Log", kStatic},
    {"Logger", "LogWarning", kStatic},
    {"Logger", "LogToMainThread", kStatic},
    {"Logger", "Assert", kStatic},
    {"Logger", "LogError", kStatic},
    {"Logger", "LogErrorToMainThread", kStatic},
    {"Logger", "LogStackTrace", kStatic},
    {"Logger", "CheckReportError", kStatic},
    {"Logger", "Watch", kStatic},
    {"Logger", "clientVerstion", kStaticField},
    {"Logger", "loginUid", kStaticField},
    {"Logger", "localIP", kStaticField},
    {"Logger", "platName", kStaticField},
    {"Logger", "sceneName", kStaticField},
    {"Logger", "DEBUG_BUILD_VER", kStaticField},
    {"Logger", "platChannel", kStaticField},
    {"Logger", "useTime", kStaticReadOnly},
    {"Logger", "useMemory", kStaticReadOnly},
    {"LoggerHelper", "Dispose", kMethod},
    {"LoggerHelper", "LogToMainThread", kMethod},
    // Asset bundles and resources
    {"AssetBundles.AssetBundleManager", "SetAssetBundleEncryptKey", kMethod},
    {"AssetBundles.AssetBundleManager", "TestHotfix", kMethod},
    {"AssetBundles.AssetBundleManager", "Initialize", kMethod},
    {"AssetBundles.AssetBundleManager", "Cleanup", kMethod},
    {"AssetBundles.AssetBundleManager", "SetAssetBundleResident", kMethod},
    {"AssetBundles.AssetBundleManager", "IsAssetBundleResident", kMethod},
    {"AssetBundles.AssetBundleManager", "IsAssetBundleLoaded", kMethod},
    {"AssetBundles.AssetBundleManager", "GetAssetBundleCache", kMethod},
    {"AssetBundles.AssetBundleManager", "IsAssetLoaded", kMethod},
    {"AssetBundles.AssetBundleManager", "GetAssetCache", kMethod},
    {"AssetBundles.AssetBundleManager", "AddAssetCache", kMethod},
    {"AssetBundles.AssetBundleManager", "RemoveAssetCache", kMethod},
    {"AssetBundles.AssetBundleManager", "AddAssetbundleAssetsCache", kMethod},
    {"AssetBundles.AssetBundleManager", "ClearAssetsCache", kMethod},
    {"AssetBundles.AssetBundleManager", "GetAssetBundleAsyncCreater", kMethod},
    {"AssetBundles.AssetBundleManager", "LoadAssetBundleAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "DownloadWebResourceAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "DownloadManifestAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "DownloadAssetFileAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "DownloadAssetBundleAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "RequestAssetFileAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "RequestAssetBundleAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "TryUnloadAsset", kMethod},
    {"AssetBundles.AssetBundleManager", "TryUnloadAssetBundle", kMethod},
    {"AssetBundles.AssetBundleManager", "UnloadUnusedAssetBundle", kMethod},
    {"AssetBundles.AssetBundleManager", "UnloadAllUnusedResidentAssetBundles", kMethod},
    {"AssetBundles.AssetBundleManager", "MapAssetPath", kMethod},
    {"AssetBundles.AssetBundleManager", "IsCacheRes", kMethod},
    {"AssetBundles.AssetBundleManager", "LoadAssetAsync", kMethod},
    {"AssetBundles.AssetBundleManager", "ManifestBundleName", kReadOnly},
    {"AssetBundles.AssetBundleManager", "curManifest", kReadOnly},
    {"AssetBundles.AssetBundleManager", "DownloadUrl", kReadOnly},
    {"AssetBundles.AssetBundleManager", "ManifestUrl", kReadOnly},
    {"AssetBundles.AssetBundleManager", "IsProsessRunning", kReadOnly},
    {"AssetBundles.AssetBundleUtility", "GetStreamingAssetsFilePath", kStatic},
    {"AssetBundles.AssetBundleUtility", "GetStreamingAssetsDataPath", kStatic},
    {"AssetBundles.AssetBundleUtility", "GetPersistentFilePath", kStatic},
    {"AssetBundles.AssetBundleUtility", "GetPersistentDataPath", kStatic},
    {"AssetBundles.AssetBundleUtility", "CheckPersistentFileExsits", kStatic},
    {"AssetBundles.AssetBundleUtility", "GetAssetBundleFileUrl", kStatic},
    {"AssetBundles.AssetBundleUtility", "AssetBundlePathToAssetBundleName", kStatic},
    {"AssetBundles.AssetBundleUtility", "PackagePathToAssetsPath", kStatic},
    {"AssetBundles.AssetBundleUtility", "IsPackagePath", kStatic},
    {"AssetBundles.AssetBundleUtility", "AssetsPathToPackagePath", kStatic},
    {"AssetBundles.AssetsPathMapping", "Initialize", kMethod},
    {"AssetBundles.AssetsPathMapping", "MapAssetPath", kMethod},
    {"AssetBundles.AssetsPathMapping", "GetAllAssetNames", kMethod},
    {"AssetBundles.AssetsPathMapping", "GetAssetBundleName", kMethod},
    {"AssetBundles.AssetsPathMapping", "AssetbundleName", kReadOnly},
    {"AssetBundles.AssetsPathMapping", "AssetName", kReadOnly},
    {"AssetBundles.Manifest", "LoadFromAssetbundle", kMethod},
    {"AssetBundles.Manifest", "SaveBytes", kMethod},
    {"AssetBundles.Manifest", "SaveToDiskCahce", kMethod},
    {"AssetBundles.Manifest", "GetAssetBundleHash", kMethod},
    {"AssetBundles.Manifest", "GetAllAssetBundleNames", kMethod},
    {"AssetBundles.Manifest", "GetAllAssetBundlesWithVariant", kMethod},
    {"AssetBundles.Manifest", "GetAllDependencies", kMethod},
    {"AssetBundles.Manifest", "GetDirectDependencies", kMethod},
    {"AssetBundles.Manifest", "CompareTo", kMethod},
    {"AssetBundles.Manifest", "assetbundleManifest", kReadOnly},
    {"AssetBundles.Manifest", "AssetbundleName", kReadOnly},
    {"AssetBundles.Manifest", "Length", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "Init", kMethod},
    {"AssetBundles.ResourceWebRequester", "IsDone", kMethod},
    {"AssetBundles.ResourceWebRequester", "Start", kMethod},
    {"AssetBundles.ResourceWebRequester", "Progress", kMethod},
    {"AssetBundles.ResourceWebRequester", "Update", kMethod},
    {"AssetBundles.ResourceWebRequester", "Dispose", kMethod},
    {"AssetBundles.ResourceWebRequester", "Get", kStatic},
    {"AssetBundles.ResourceWebRequester", "Recycle", kStatic},
    {"AssetBundles.ResourceWebRequester", "Sequence", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "noCache", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "assetbundleName", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "url", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "assetbundle", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "bytes", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "text", kReadOnly},
    {"AssetBundles.ResourceWebRequester", "error", kReadOnly},
    {"AssetBundles.AssetBundleAsyncLoader", "Init", kMethod},
    {"AssetBundles.AssetBundleAsyncLoader", "IsDone", kMethod},
    {"AssetBundles.AssetBundleAsyncLoader", "Progress", kMethod},
    {"AssetBundles.AssetBundleAsyncLoader", "Update", kMethod},
    {"AssetBundles.AssetBundleAsyncLoader", "Dispose", kMethod},
    {"AssetBundles.AssetBundleAsyncLoader", "Get", kStatic},
    {"AssetBundles.AssetBundleAsyncLoader", "Recycle", kStatic},
    {"AssetBundles.AssetBundleAsyncLoader", "Sequence", kReadOnly},
    {"AssetBundles.AssetAsyncLoader", "Init", kMethod},
    {"AssetBundles.AssetAsyncLoader", "IsDone", kMethod},
    {"AssetBundles.AssetAsyncLoader", "Progress", kMethod},
    {"AssetBundles.AssetAsyncLoader", "Update", kMethod},
    {"AssetBundles.AssetAsyncLoader", "Dispose", kMethod},
    {"AssetBundles.AssetAsyncLoader", "Get", kStatic},
    {"AssetBundles.AssetAsyncLoader", "Recycle", kStatic},
    {"AssetBundles.AssetAsyncLoader", "Sequence", kReadOnly},
    {"AssetBundles.AssetAsyncLoader", "AssetName", kReadOnly},
    // Lua host and script bridge
    {"XLuaManager", "GetLuaEnv", kMethod},
    {"XLuaManager", "OnInit", kMethod},
    {"XLuaManager", "Restart", kMethod},
    {"XLuaManager", "SafeDoString", kMethod},
    {"XLuaManager", "StartHotfix", kMethod},
    {"XLuaManager", "StopHotfix", kMethod},
    {"XLuaManager", "StartGame", kMethod},
    {"XLuaManager", "ReloadScript", kMethod},
    {"XLuaManager", "FullGc", kMethod},
    {"XLuaManager", "Dispose", kMethod},
    {"XLuaManager", "OtherLuaScriptsLoader", kStatic},
    {"XLuaManager", "FrameworkLoader", kStatic},
    {"XLuaManager", "CustomLoader", kStatic},
    {"XLuaManager", "gcTime", kField},
    {"XLuaManager", "HasGameStart", kReadOnly},
    {"XLuaManager", "AssetbundleName", kReadOnly},
    {"LuaBehaviour", "OnDrag", kMethod},
    {"LuaBehaviour", "OnPointerDown", kMethod},
    {"LuaBehaviour", "OnPointerUp", kMethod},
    {"LuaBehaviour", "m_kLuaFileName", kField},
    {"LuaBehaviour", "injections", kField},
    {"LuaBehaviour", "luaObj", kField},
    {"LuaInject", "Injection", kMethod},
    {"LuaInject", "UnInjection", kMethod},
    {"LuaInject", "debugInject", kField},
    {"LuaInject", "m_kLuaFileName", kField},
    {"LuaInject", "injections", kField},
    {"LuaInject", "injectedLuaTable", kField},
    {"XLuaObject", "Bind", kStatic},
    {"XLuaObject", "Remove", kStatic},
    {"XLuaObject", "self", kField},
    {"LuaGOPrint", "output", kField},
    {"ButtonEventInterceptor", "Injection", kMethod},
    {"ButtonEventInterceptor", "OnMove", kMethod},
    {"ButtonEventInterceptor", "OnPointerEnter", kMethod},
    {"ButtonEventInterceptor", "OnPointerExit", kMethod},
    {"ButtonEventInterceptor", "OnPointerClick", kMethod},
    {"ButtonEventInterceptor", "OnPointerUp", kMethod},
    {"ButtonEventInterceptor", "OnPointerDown", kMethod},
    {"ButtonEventInterceptor", "OnSelect", kMethod},
    {"ButtonEventInterceptor", "OnDeselect", kMethod},
    {"ButtonEventInterceptor", "OnSubmit", kMethod},
    {"TouchEventCallLua", "InjectionClickCallback", kMethod},
    {"TouchEventCallLua", "Injection", kMethod},
    {"TouchEventCallLua", "OnPointerEnter", kMethod},
    {"TouchEventCallLua", "OnPointerExit", kMethod},
    {"TouchEventCallLua", "OnDrag", kMethod},
    {"TouchEventCallLua", "OnBeginDrag", kMethod},
    {"TouchEventCallLua", "OnEndDrag", kMethod},
    {"TouchEventCallLua", "OnInitializePotentialDrag", kMethod},
    {"TouchEventCallLua", "OnMove", kMethod},
    {"TouchEventCallLua", "OnPointerClick", kMethod},
    {"TouchEventCallLua", "OnPointerUp", kMethod},
    {"TouchEventCallLua", "OnPointerDown", kMethod},
    {"TouchEventCallLua", "isDefaultHandling", kField},
    {"TouchEventCallLua", "isSwallow", kField},
    {"LuaCallCSharpUtils", "ScreenPointToUILocalPoint", kStatic},
    {"LuaCallCSharpUtils", "Raycast", kStatic},
    {"LuaCallCSharpUtils", "ChangeTransLayer", kStatic},
    {"XLuaHelper", "CreateArrayInstance", kStatic},
    {"XLuaHelper", "CreateListInstance", kStatic},
    {"XLuaHelper", "CreateDictionaryInstance", kStatic},
    {"XLuaHelper", "CreateActionDelegate", kStatic},
    {"XLuaHelper", "CreateCallbackDelegate", kStatic},
    {"XLuaHelper", "MakeGenericListType", kStatic},
    {"XLuaHelper", "MakeGenericDictionaryType", kStatic},
    {"XLuaHelper", "MakeGenericActionType", kStatic},
    {"XLuaHelper", "MakeGenericCallbackType", kStatic},
    {"XLuaMessenger", "CreateDelegate", kStatic},
    {"XLuaMessenger", "AddListener", kStatic},
    {"XLuaMessenger", "RemoveListener", kStatic},
    {"XLuaMessenger", "Broadcast", kStatic},
    {"XLuaMessenger", "CastType", kStatic},
    {"XLuaMessenger", "MessageNameTypeMap", kStaticField},
    {"MessageName", "MN_TEST_MSG", kStaticReadOnly},
    // Launch, configuration and resource update
    {"GameLaunch", "appConst", kField},
    {"AppConst", "xxtea_key", kField},
    {"AppConst", "public_key", kField},
    {"AppConst", "encryptMode", kField},
    {"AppConst", "useLuaByteCode", kField},
    {"AppConst", "AssetBundleEncryptKey", kField},
    {"AppConst", "xxteakey", kStaticField},
    {"AppConst", "LuaEncrypt", kStaticField},
    {"AppConst", "LuaByteCode", kStaticField},
    {"AppConst", "publickey", kStaticField},
    {"AppConst", "ABEncryptKey", kStaticField},
    {"AppConst", "Resolution", kField},
    {"MACRO_DEFINE", "Init", kStatic},
    {"MACRO_DEFINE", "RELEASE", kStaticField},
    {"AssetbundleUpdater", "TestHotfix", kMethod},
    {"AssetbundleUpdater", "StartCheckUpdate", kMethod},
    {"AssetbundleUpdater", "StartGame", kMethod},
    {"AssetbundleUpdater", "patches", kField},
    {"UIMessageBox", "ShowOneButtonTip", kMethod},
    {"UIMessageBox", "ShowTwoButtonTip", kMethod},
    {"UIMessageBox", "ShowThreeButtonTip", kMethod},
    {"UIMessageBox", "HideTip", kMethod},
    {"UIMessageBox", "Dispose", kMethod},
    {"UIMessageBox", "UIGameObject", kField},
    {"UIMessageBox", "LastClickIndex", kStaticReadOnly},
    {"UIMessageBox", "IsShowing", kReadOnly},
    {"UIMessageBox", "progress", kReadOnly},
    {"UIMessageBox", "isDone", kReadOnly},
    {"UINoticeTip", "ShowOneButtonTip", kMethod},
    {"UINoticeTip", "ShowTwoButtonTip", kMethod},
    {"UINoticeTip", "ShowThreeButtonTip", kMethod},
    {"UINoticeTip", "HideTip", kMethod},
    {"UINoticeTip", "Dispose", kMethod},
    {"UINoticeTip", "UIGameObject", kField},
    {"UINoticeTip", "LastClickIndex", kStaticReadOnly},
    {"UINoticeTip", "IsShowing", kReadOnly},
    {"UINoticeTip", "progress", kReadOnly},
    {"UINoticeTip", "isDone", kReadOnly},
    // Localization
    {"Localization.Localization", "Reload", kMethod},
    {"Localization.Localization", "InitEnv", kMethod},
    {"Localization.Localization", "GetLuaEnv", kMethod},
    {"Localization.Localization", "RegisterTranslation", kMethod},
    {"Localization.Localization", "ClearSave", kMethod},
    {"Localization.Localization", "SetCurrentLanguage", kMethod},
    {"Localization.Localization", "LanguageExists", kMethod},
    {"Localization.Localization", "TryGetLanguage", kMethod},
    {"Localization.Localization", "AddLanguage", kMethod},
    {"Localization.Localization", "GetTranslation", kMethod},
    {"Localization.Localization", "GetTranslationText", kMethod},
    {"Localization.Localization", "UpdateTranslations", kMethod},
    {"Localization.Localization", "DelayUpdateTranslations", kMethod},
    {"Localization.Localization", "DefaultLanguage", kField},
    {"Localization.Localization", "CurrentLanguage", kField},
    {"Localization.Localization", "CurrentSources", kField},
    {"Localization.Localization", "CurrentLanguages", kField},
    {"Localization.Localization", "CurrentTranslations", kField},
    {"Localization.Localization", "SaveLanguage", kField},
    {"Localization.Localization", "Instance", kStaticReadOnly},
    {"Localization.Localization", "Languages", kReadOnly},
    {"Localization.Localization", "CurrentSaveLanguage", kReadOnly},
    {"Localization.Localization", "OnLocalizationChanged", kEvent},
    {"Localization.LocalizedText", "UpdateTranslation", kMethod},
    {"Localization.LocalizedText", "TranslationArgs", kField},
    // UI toolkit and tutorial guidance
    {"Guide", "SetDiameter", kMethod},
    {"Guide", "SetCenter", kMethod},
    {"Guide", "Play", kMethod},
    {"Guide", "Stop", kMethod},
    {"Guide", "image", kField},
    {"Guide", "canvas1", kField},
    {"StateGroup", "SetState", kMethod},
    {"StateGroup", "m_state", kField},
    {"StateGroup", "m_bSpriteProp", kField},
    {"StateGroup", "m_bPosProp", kField},
    {"StateGroup", "m_bAnchorsPostionProp", kField},
    {"StateGroup", "m_bScaleProp", kField},
    {"StateGroup", "m_bRotationProp", kField},
    {"StateGroup", "m_bActiveProp", kField},
    {"StateGroup", "GoList", kField},
    {"StateGroup", "allState", kField},
    {"GuideStateGroup", "SetState", kMethod},
    {"GuideStateGroup", "m_state", kField},
    {"GuideStateGroup", "m_bSpriteProp", kField},
    {"GuideStateGroup", "m_bPosProp", kField},
    {"GuideStateGroup", "m_bAnchorsPostionProp", kField},
    {"GuideStateGroup", "m_bScaleProp", kField},
    {"GuideStateGroup", "m_bRotationProp", kField},
    {"GuideStateGroup", "m_bActiveProp", kField},
    {"GuideStateGroup", "GoList", kField},
    {"GuideStateGroup", "allState", kField},
    {"ParticleColorState", "SetState", kMethod},
    {"ParticleColorState", "m_state", kField},
    {"ParticleColorState", "GoList", kField},
    {"ParticleColorState", "allState", kField},
    {"ParticleColorState", "curDic", kField},
    {"PageScrollView", "Injection", kMethod},
    {"PageScrollView", "OnBeginDrag", kMethod},
    {"PageScrollView", "OnEndDrag", kMethod},
    {"PageScrollView", "getCurrentPage", kMethod},
    {"PageScrollView", "getTotalPage", kMethod},
    {"PageScrollView", "JumpToPage", kMethod},
    {"PageScrollView", "JumpToNextPage", kMethod},
    {"PageScrollView", "listItem", kField},
    {"PageScrollView", "nowindex", kField},
    {"PageScrollView", "moveTime", kField},
    {"PageScrollView", "PageIndicator", kField},
    {"PageScrollView", "pageIndicatorNode", kField},
    {"PageScrollView", "sensitivity", kField},
    {"MyScrollEventHelper", "OnBeginDrag", kMethod},
    {"MyScrollEventHelper", "SetScrollToPercent", kMethod},
    {"MyScrollEventHelper", "OnDrag", kMethod},
    {"MyScrollEventHelper", "OnEndDrag", kMethod},
    {"MyScrollEventHelper", "sr", kField},
    {"CollisionUtil", "RectAndCircleReflect", kStatic},
    {"CollisionUtil", "CircleAndCircleReflect", kStatic},
    {"PhysicsRaycastX", "Raycast", kStatic},
    {"SpriteBehaviour", "ContainsSpriteName", kMethod},
    {"SpriteBehaviour", "Get", kMethod},
    {"SpriteBehaviour", "GetByIndex", kMethod},
    {"UIUtil", "CalculateLengthOfText", kStatic},
    {"UIUtil", "IsHasSpecialChar", kStatic},
    {"UIUtil", "hasNotch", kStatic},
    {"UIUtil", "IsNotchInitDone", kStatic},
    {"UIUtil", "GetNotchHeight", kStatic},
    {"Dragable", "OnBeginDrag", kMethod},
    {"Dragable", "OnDrag", kMethod},
    {"Dragable", "OnEndDrag", kMethod},
    {"Dragable", "OnPointerDown", kMethod},
    {"Dragable", "OnPointerUp", kMethod},
    {"Dragable", "onDragBegin", kField},
    {"Dragable", "onDragging", kField},
    {"Dragable", "onDragEnd", kField},
    {"Dragable", "onTouchBegin", kField},
    {"Dragable", "onTouchEnd", kField},
    {"UIRichText", "SetVerticesDirty", kMethod},
    {"UIRichText", "OnPointerClick", kMethod},
    {"UIRichText", "onHrefClick", kField},
    {"UIRichText", "funLoadSprite", kStaticField},
    // Sockets and HTTP
    {"Networks.TcpNetwork", "Dispose", kMethod},
    {"Networks.TcpNetwork", "StartAllThread", kMethod},
    {"Networks.TcpNetwork", "StopAllThread", kMethod},
    {"Networks.TcpNetwork", "SendMessage", kMethod},
    {"CustomDataStruct.StreamBuffer", "CopyFrom", kMethod},
    {"CustomDataStruct.StreamBuffer", "CopyTo", kMethod},
    {"CustomDataStruct.StreamBuffer", "Position", kMethod},
    {"CustomDataStruct.StreamBuffer", "ToArray", kMethod},
    {"CustomDataStruct.StreamBuffer", "GetBuffer", kMethod},
    {"CustomDataStruct.StreamBuffer", "ClearBuffer", kMethod},
    {"CustomDataStruct.StreamBuffer", "ResetStream", kMethod},
    {"CustomDataStruct.StreamBuffer", "SetPosition", kMethod},
    {"CustomDataStruct.StreamBuffer", "Dispose", kMethod},
    {"CustomDataStruct.StreamBuffer", "canWrite", kReadOnly},
    {"CustomDataStruct.StreamBuffer", "canRead", kReadOnly},
    {"CustomDataStruct.StreamBuffer", "memStream", kReadOnly},
    {"CustomDataStruct.StreamBuffer", "binaryReader", kReadOnly},
    {"CustomDataStruct.StreamBuffer", "binaryWriter", kReadOnly},
    {"CustomDataStruct.StreamBuffer", "size", kReadOnly},
    {"CustomDataStruct.StreamBufferPool", "GetStream", kStatic},
    {"CustomDataStruct.StreamBufferPool", "RecycleStream", kStatic},
    {"CustomDataStruct.StreamBufferPool", "GetBuffer", kStatic},
    {"CustomDataStruct.StreamBufferPool", "DeepCopy", kStatic},
    {"CustomDataStruct.StreamBufferPool", "RecycleBuffer", kStatic},
    {"SimpleHttp", "StartHttp", kMethod},
    {"SimpleHttp", "HttpGet", kMethod},
    {"SimpleHttp", "HttpPost", kStatic},
    {"SimpleHttp", "HttpPostJson", kStatic},
    {"SimpleHttp", "newInstance", kStaticReadOnly},
    {"NetworkManager", "IsInternetAvailable", kMethod},
    // Device SDK channel, store services and web pages
    {"GameChannel.BaseChannel", "InitSdkCallback", kMethod},
    {"GameChannel.BaseChannel", "Exit", kMethod},
    {"GameChannel.BaseChannel", "SdkCallbackHandler", kMethod},
    {"GameChannel.BaseChannel", "Call", kMethod},
    {"GameChannel.BaseChannel", "setBuglyUserId", kMethod},
    {"GameChannel.BaseChannel", "BuglyLog", kMethod},
    {"GameChannel.BaseChannel", "PostLuaException", kMethod},
    {"GameChannel.BaseChannel", "PostUnityException", kMethod},
    {"GameChannel.BaseChannel", "GetDeviceParam", kMethod},
    {"GameChannel.BaseChannel", "Init", kMethod},
    {"GameChannel.BaseChannel", "DataTrackInit", kMethod},
    {"GameChannel.BaseChannel", "GetCompanyName", kMethod},
    {"GameChannel.BaseChannel", "GetStartUpURL", kMethod},
    {"GameChannel.BaseChannel", "GetBundleID", kMethod},
    {"GameChannel.BaseChannel", "GetiOSManualProvisioningProfileID", kMethod},
    {"GameChannel.BaseChannel", "GetProductName", kMethod},
    {"GameChannel.BaseChannel", "GetResourceUrl", kMethod},
    {"GameChannel.BaseChannel", "GetManifestUrl", kMethod},
    {"GameChannel.BaseChannel", "IsInternalChannel", kMethod},
    {"GameChannel.BaseChannel", "IsGooglePlay", kMethod},
    {"GameChannel.BaseChannel", "DownloadGame", kMethod},
    {"GameChannel.BaseChannel", "InstallApk", kMethod},
    {"GameChannel.BaseChannel", "Login", kMethod},
    {"GameChannel.BaseChannel", "Logout", kMethod},
    {"GameChannel.BaseChannel", "Pay", kMethod},
    {"GameChannel.BaseChannel", "GetLogicChannel", kMethod},
    {"GameChannel.BaseChannel", "GetChannelType", kMethod},
    {"GameChannel.BaseChannel", "GetTargetType", kMethod},
    {"GameChannel.BaseChannel", "GetAccountType", kMethod},
    {"GameChannel.BaseChannel", "GetUnityPlugins", kMethod},
    {"GameChannel.BaseChannel", "callNativeApi", kMethod},
    {"GameChannel.BaseChannel", "callNativeApiWithCallback", kMethod},
    {"GameChannel.GameSDK", "Init", kMethod},
    {"GameChannel.GameSDK", "CreateChannel", kMethod},
    {"GameChannel.GameSDK", "GetChannel", kMethod},
    {"GameChannel.GameSDK", "GetStartUpURL", kMethod},
    {"GameChannel.GameSDK", "IsInternalVersion", kMethod},
    {"GameChannel.GameSDK", "GetProductName", kMethod},
    {"GameChannel.GameSDK", "IsGooglePlay", kMethod},
    {"GameChannel.GameSDK", "InitSDK", kMethod},
    {"GameChannel.GameSDK", "OnInitSDKCompleted", kMethod},
    {"GameChannel.GameSDK", "StartDownloadGame", kMethod},
    {"GameChannel.GameSDK", "OnDownloadGameProgressValueChange", kMethod},
    {"GameChannel.GameSDK", "OnDownloadGameFinished", kMethod},
    {"GameChannel.GameSDK", "InstallGame", kMethod},
    {"GameChannel.GameSDK", "OnInstallGameFinished", kMethod},
    {"GameChannel.GameSDK", "OnLogin", kMethod},
    {"GameChannel.GameSDK", "OnLoginOut", kMethod},
    {"GameChannel.GameSDK", "OnSDKPay", kMethod},
    {"GameChannel.GameSDK", "Dispose", kMethod},
    {"GameChannel.GameSDK", "GetMacAddress", kMethod},
    {"GameChannel.GameSDK", "GetIMEI", kMethod},
    {"GameChannel.GameSDK", "GetLocation", kMethod},
    {"GameChannel.GameSDK", "GetIDFA", kMethod},
    {"GameChannel.GameSDK", "GetADID", kMethod},
    {"GameChannel.GameSDK", "GetBundleID", kMethod},
    {"GameChannel.GameSDK", "GetLogicChannel", kMethod},
    {"GameChannel.GameSDK", "GetChannelType", kMethod},
    {"GameChannel.GameSDK", "GetTargetType", kMethod},
    {"GameChannel.GameSDK", "GetPlatform", kMethod},
    {"GameChannel.GameSDK", "GetResVersion", kMethod},
    {"GameChannel.GameSDK", "GetAccountType", kMethod},
    {"GameChannel.GameSDK", "resVersion", kField},
    {"GameChannel.GameSDK", "appVersion", kField},
    {"GameChannel.GameSDK", "svnVersion", kField},
    {"GameChannel.GameSDK", "onUserAction", kField},
    {"GameChannel.GameSDK", "onPayAction", kField},
    {"GameChannel.GameSDK", "channelName", kReadOnly},
    {"AppReview", "OpenReview", kMethod},
    {"privacyPolicyWebView", "openPrivacy", kMethod},
    {"privacyPolicyWebView", "Url", kField},
    // Advertising, analytics and remote configuration
    {"BaseAD", "requestAD", kMethod},
    {"BaseAD", "playAD", kMethod},
    {"BaseAD", "ChangedUnitId", kMethod},
    {"BaseAD", "requestAdByType", kMethod},
    {"BaseAD", "playAdByType", kMethod},
    {"BaseAD", "mOnAdLoaded", kMethod},
    {"BaseAD", "mOnAdFailLoaded", kMethod},
    {"BaseAD", "mOnAdImpressionRecorded", kMethod},
    {"BaseAD", "mOnAdFullScreenContentOpened", kMethod},
    {"BaseAD", "mOnAdFullScreenContentClosed", kMethod},
    {"BaseAD", "mOnAdPaid", kMethod},
    {"BaseAD", "mOnAdClicked", kMethod},
    {"BaseAD", "mOnAdFullScreenContentFailed", kMethod},
    {"BaseAD", "autoReLoad", kMethod},
    {"BaseAD", "IsRequest", kField},
    {"BaseAD", "IsReady", kField},
    {"BaseAD", "IsShowing", kField},
    {"BaseAD", "adUnitId", kField},
    {"BaseAD", "adName", kField},
    {"BaseAD", "currentLoadCount", kField},
    {"BaseAD", "totalLoadCount", kField},
    {"BaseAD", "totalShowTimes", kField},
    {"BaseAD", "maxAutoReloadCount", kField},
    {"BaseAD", "autoReload", kField},
    {"BaseAD", "OnAdLoaded", kField},
    {"BaseAD", "OnAdFailLoaded", kField},
    {"BaseAD", "OnAdPaid", kField},
    {"BaseAD", "OnAdImpressionRecorded", kField},
    {"BaseAD", "OnAdClicked", kField},
    {"BaseAD", "OnAdFullScreenContentOpened", kField},
    {"BaseAD", "OnAdFullScreenContentClosed", kField},
    {"BaseAD", "OnAdFullScreenContentFailed", kField},
    {"BaseAD", "showNotReadyMsg", kField},
    {"Banner", "requestAdByType", kMethod},
    {"Banner", "showBanner", kMethod},
    {"Banner", "hideBanner", kMethod},
    {"Banner", "bannerView", kField},
    {"Interstitial", "requestAdByType", kMethod},
    {"Interstitial", "playAdByType", kMethod},
    {"Interstitial", "interstitial", kField},
    {"Native", "requestAdByType", kMethod},
    {"Native", "Register", kMethod},
    {"Native", "nativeAd", kField},
    {"OpenApp", "requestAdByType", kMethod},
    {"OpenApp", "playAdByType", kMethod},
    {"OpenApp", "appOpenAd", kField},
    {"OpenApp", "canShowAppOpenAD", kField},
    {"Rewarded", "requestAdByType", kMethod},
    {"Rewarded", "playAdByType", kMethod},
    {"Rewarded", "rewardedAd", kField},
    {"Rewarded", "OnUserEarnedReward", kField},
    {"EventAnalyze", "LogEvent", kStatic},
    {"EventAnalyze", "LogGameStart", kStatic},
    {"EventAnalyze", "LogGameEnd", kStatic},
    {"EventAnalyze", "LogMaxMistake", kStatic},
    {"EventAnalyze", "LogEventWithLevel", kStatic},
    {"EventAnalyze", "LogRestart", kStatic},
    {"EventAnalyze", "LogRevive", kStatic},
    {"EventAnalyze", "LogUnlockAchievement", kStatic},
    {"EventAnalyze", "LogAdShow", kStatic},
    {"EventAnalyze", "LogAdClick", kStatic},
    {"EventAnalyze", "LogAdLoaded", kStatic},
    {"EventAnalyze", "LogAdClose", kStatic},
    {"EventAnalyze", "LogAdTryLoad", kStatic},
    {"EventAnalyze", "LogAdFailLoad", kStatic},
    {"EventAnalyze", "LogAdPaid", kStatic},
    {"EventAnalyze", "LogSoundState", kStatic},
    {"EventAnalyze", "LogSetLanguage", kStatic},
    {"EventAnalyze", "SetUserProperty", kStatic},
    {"EventAnalyze", "LogError", kStatic},
    {"FireBaseMono", "GetFirebaseEnabled", kMethod},
    {"FireBaseMono", "GetFirebaseRemoteConfigEnabled", kMethod},
    {"FireBaseMono", "GetConfigValue", kMethod},
    {"FireBaseMono", "GetConfigBool", kMethod},
    {"FireBaseMono", "GetConfigDouble", kMethod},
    {"FireBaseMono", "GetConfigInt", kMethod},
    {"FireBaseMono", "GetConfigString", kMethod},
    {"FireBaseMono", "Start", kMethod},
    {"FireBaseMono", "initFirebase", kMethod},
    {"FireBaseMono", "FetchDataAsync", kMethod},
    {"FireBaseMono", "OnConfigActive", kField},
    {"FireBaseMono", "ConfigAction", kField},

    // Reached by the scripts through reflection access in the original design; this host binds them
    // like the rest, so they are looked up the same way.
    // The component singletons' inherited Instance and Startup, the plain singletons' instance.
    {"LoggerHelper", "Instance", kStaticReadOnly},
    {"LoggerHelper", "Startup", kStatic},
    {"LoggerHelper", "Startup", kMethod},
    {"AssetBundles.AssetBundleManager", "Instance", kStaticReadOnly},
    {"AssetBundles.AssetBundleManager", "Startup", kStatic},
    {"AssetBundles.AssetBundleManager", "Startup", kMethod},
    {"XLuaManager", "Instance", kStaticReadOnly},
    {"XLuaManager", "Startup", kStatic},
    {"XLuaManager", "Startup", kMethod},
    {"BasicLanguageUtils", "Instance", kStaticReadOnly},
    {"BasicLanguageUtils", "Startup", kStatic},
    {"BasicLanguageUtils", "Startup", kMethod},
    {"UIMessageBox", "Instance", kStaticReadOnly},
    {"UIMessageBox", "Startup", kStatic},
    {"UIMessageBox", "Startup", kMethod},
    {"UINoticeTip", "Instance", kStaticReadOnly},
    {"UINoticeTip", "Startup", kStatic},
    {"UINoticeTip", "Startup", kMethod},
    {"NetworkManager", "Instance", kStaticReadOnly},
    {"NetworkManager", "Startup", kStatic},
    {"NetworkManager", "Startup", kMethod},
    {"UpdateMono", "Instance", kStaticReadOnly},
    {"UpdateMono", "Startup", kStatic},
    {"UpdateMono", "Startup", kMethod},
    {"IAPManager", "Instance", kStaticReadOnly},
    {"IAPManager", "Startup", kStatic},
    {"IAPManager", "Startup", kMethod},
    {"GameChannel.GameSDKListener", "Instance", kStaticReadOnly},
    {"GameChannel.GameSDKListener", "Startup", kStatic},
    {"GameChannel.GameSDKListener", "Startup", kMethod},
    {"GoogleMobileAdsMono", "Instance", kStaticReadOnly},
    {"GoogleMobileAdsMono", "Startup", kStatic},
    {"GoogleMobileAdsMono", "Startup", kMethod},
    {"FaceBookMono", "Instance", kStaticReadOnly},
    {"FaceBookMono", "Startup", kStatic},
    {"FaceBookMono", "Startup", kMethod},
    {"FireBaseMono", "Instance", kStaticReadOnly},
    {"FireBaseMono", "Startup", kStatic},
    {"FireBaseMono", "Startup", kMethod},
    {"GameConfig", "Instance", kStaticReadOnly},
    {"GameConfig", "Startup", kStatic},
    {"GameConfig", "Startup", kMethod},
    {"Guidence.GuideTargetManager", "instance", kStaticReadOnly},
    {"GameChannel.GameSDK", "instance", kStaticReadOnly},
    {"DictSearch", "instance", kStaticReadOnly},
    // The relays of the script behaviour base and the coroutine runner.
    {"ApplicationBehaviour", "BindS", kStatic},
    {"ApplicationBehaviour", "Remove", kStatic},
    {"ApplicationBehaviour", "OnDispose", kMethod},
    {"ApplicationBehaviour", "self", kField},
    {"CollisionBehaviour", "BindS", kStatic},
    {"CollisionBehaviour", "Remove", kStatic},
    {"CollisionBehaviour", "OnDispose", kMethod},
    {"CollisionBehaviour", "self", kField},
    {"Collision2DBehaviour", "BindS", kStatic},
    {"Collision2DBehaviour", "Remove", kStatic},
    {"Collision2DBehaviour", "OnDispose", kMethod},
    {"Collision2DBehaviour", "self", kField},
    {"TriggerBehaviour", "BindS", kStatic},
    {"TriggerBehaviour", "Remove", kStatic},
    {"TriggerBehaviour", "OnDispose", kMethod},
    {"TriggerBehaviour", "self", kField},
    {"Trigger2DBehaviour", "BindS", kStatic},
    {"Trigger2DBehaviour", "Remove", kStatic},
    {"Trigger2DBehaviour", "OnDispose", kMethod},
    {"Trigger2DBehaviour", "self", kField},
    {"MouseBehaviour", "BindS", kStatic},
    {"MouseBehaviour", "Remove", kStatic},
    {"MouseBehaviour", "OnDispose", kMethod},
    {"MouseBehaviour", "self", kField},
    {"CoroutineRunner", "YieldAndCallback", kMethod},
    // What the TCP client inherits from its socket base.
    {"Networks.TcpNetwork", "SetHostPort", kMethod},
    {"Networks.TcpNetwork", "Connect", kMethod},
    {"Networks.TcpNetwork", "Close", kMethod},
    {"Networks.TcpNetwork", "UpdateNetwork", kMethod},
    {"Networks.TcpNetwork", "IsConnect", kMethod},
    {"Networks.TcpNetwork", "OnConnect", kField},
    {"Networks.TcpNetwork", "OnClosed", kField},
    {"Networks.TcpNetwork", "ReceivePkgHandle", kField},
    // Classes without bindings of their own whose callbacks the scripts set.
    {"IAPManager", "OnLuaInited", kField},
    {"IAPManager", "OnLuaProcessPurchase", kField},
    {"IAPManager", "OnLuaRestoration", kField},
    {"IAPManager", "OnLuaPurchaseFailed", kField},
    {"UpdateMono", "OnGetUppdateInfo", kField},
    {"Networks.KcpNetwork", "OnException", kField},
    {"Networks.KcpNetwork", "KcpReceiveHeartHandle", kField},
    {"Networks.KcpNetwork", "OnConnect", kField},
    {"Networks.KcpNetwork", "KcpReceivePkgHandle", kField},
    {"Guidence.EventPermeate", "OnPointerEvent", kEvent},
};

// Classes of the boundary that the host does not build yet, with the reason. Every member of such a
// class is in kBoundary; the class itself must be missing from CS.
struct ClassGap {
    // Must be the whole dotted path exactly as the rows of kBoundary spell it, because it is
    // compared as a complete string. An entry "GameChannel" would not cover "GameChannel.GameSDK".
    // One entry takes all rows of that class out of the reachability test, and the tests further
    // down require that at least one such row exists and that the class cannot be found.
    const char* path;
    const char* reason;
};
// None at present: every class of the lists is bound.
const std::vector<ClassGap> kMissingClasses = {
};

// Members of built classes that the host does not offer yet, with the reason.
struct MemberGap {
    // Compared in full with a row's path, together with the name below. The class itself should be
    // one the host builds; when a whole class is absent, a single ClassGap entry covers all its
    // members instead.
    const char* path;
    // Path and name identify the gap; the kind plays no part. An entry for XLuaManager and Startup
    // would therefore set aside both of that name's rows, the static one and the method one.
    const char* name;
    const char* reason;
};
// None at present: every member of the classes the host builds is bound.
const std::vector<MemberGap> kMissingMembers = {
};

// Engine and platform classes by kind, as far as the engine layer offers them (what it does not
// offer is listed, by kind, in the README's "does not do" section). Each must be a class below CS.
struct KindClasses {
    // A heading put in front of each missing path in the failure text. It has nothing to do with
    // the Kind enum and is not looked up in Lua.
    const char* kind;
    // Paths below CS, resolved by the same walk as those in kBoundary. A step may pass through a
    // class as well as a namespace: "Engine.UI.Dropdown.OptionData" reads OptionData from the
    // Dropdown class table, so the nested class has to be reachable from its outer one.
    std::vector<const char*> paths;
};
// Only the presence of each class is checked from this table, not its members. A class whose
// members matter to the scripts also needs rows in kBoundary, as UIRichText has; there its members
// are probed one by one. Adding a path here is enough to have it tested, since the test loops over
// the whole table.
const std::vector<KindClasses> kEngineByKind = {
    {"engine objects and components",
     {"Engine.Object", "Engine.Component", "Engine.Behaviour", "Engine.MonoBehaviour", "Engine.GameObject",
      "Engine.Transform", "Engine.RectTransform", "Engine.Canvas", "Engine.Camera", "Engine.Renderer",
      "Engine.Material", "Engine.Sprite", "Engine.U2D.SpriteAtlas", "Engine.TextAsset", "Engine.ParticleSystem",
      "Engine.BoxCollider"}},
    {"engine services and values",
     {"Engine.Application", "Engine.Screen", "Engine.Time", "Engine.Debug", "Engine.PlayerPrefs",
      "Engine.Resources", "Engine.SceneManagement.SceneManager", "Engine.Mathf", "Engine.Vector2",
      "Engine.Vector3", "Engine.Vector4", "Engine.Quaternion", "Engine.Color", "Engine.Rect", "Engine.RectOffset",
      "Engine.Bounds", "Engine.Plane", "Engine.Ray", "Engine.Ray2D", "Engine.RaycastHit", "Engine.WaitForSeconds",
      "Engine.WaitForEndOfFrame", "Engine.RectTransformUtility", "Engine.RenderMode",
      "Engine.EventSystems.EventSystem"}},
    {"engine UI",
     {"Engine.UI.Button", "Engine.UI.Image", "Engine.UI.Text", "Engine.UI.InputField", "Engine.UI.Dropdown",
      "Engine.UI.Dropdown.OptionData", "Engine.UI.ScrollRect", "Engine.UI.Scrollbar", "Engine.UI.Slider",
      "Engine.UI.Toggle", "Engine.UI.ToggleGroup", "Engine.UI.CanvasScaler", "Engine.UI.ContentSizeFitter",
      "Engine.UI.LayoutGroup", "Engine.UI.GridLayoutGroup", "Engine.UI.GraphicRaycaster"}},
    {"platform library",
     {"System.Object", "System.Type", "System.Array", "System.Collections.IList", "System.Collections.IDictionary",
      "System.IO.BinaryReader", "System.IO.BinaryWriter", "System.IO.MemoryStream"}},
    {"packages",
     {"UIRichText", "Engine.UI.LoopHorizontalScrollRect", "Engine.UI.LoopVerticalScrollRect", "XXTEA"}},
};

// Looks a member up the way a call from a script would find it, without calling it: the class
// table at its path below CS, its static methods, static getters and setters, and the metatable its
// instances get (kept in the registry under the class's type), with their methods, getters and
// setters. Returns "" when the member is there as `kind`, else what is wrong.
const char* kWalker = R"lua(
local reg = debug.getregistry()
local function up(f, i)
  if type(f) ~= 'function' then return {} end
  local _, v = debug.getupvalue(f, i)
  return type(v) == 'table' and v or {}
end
local function find(path)
  local t = CS
  for part in path:gmatch('[^.]+') do
    if type(t) ~= 'table' then return nil end
    -- read as a script reads (a namespace makes its classes when first read); a class table
    -- raises for a name it does not have
    local ok, v = pcall(function() return t[part] end)
    t = ok and v or nil
  end
  if type(t) == 'table' and rawget(t, '__type') ~= nil then return t end
  return nil
end
local function kinds(ct, name)
  local k = {}
  local v = rawget(ct, name)
  if type(v) == 'function' then k['static'] = true elseif v ~= nil then k['static readonly'] = true end
  local cmt = getmetatable(ct)
  if cmt then
    local get, set = up(cmt.__index, 1), up(cmt.__newindex, 1)
    if get[name] then k[set[name] and 'static field' or 'static readonly'] = true
    elseif set[name] then k['static writeonly'] = true end
  end
  local mt = reg[rawget(ct, '__type')]
  if type(mt) == 'table' then
    if up(mt.__index, 1)[name] then k['method'] = true end
    local get, set = up(mt.__index, 2), up(mt.__newindex, 1)
    if get[name] then k[set[name] and 'field' or 'readonly'] = true
    elseif set[name] then k['writeonly'] = true end
  end
  return k
end
function ClassExists(path) return find(path) ~= nil end
function Probe(path, name, kind)
  local ct = find(path)
  if not ct then return 'class CS.' .. path .. ' is not bound' end
  local k = kinds(ct, name)
  if k[kind] then return '' end
  local found = {}
  for n in pairs(k) do found[#found + 1] = n end
  table.sort(found)
  if #found == 0 then return 'CS.' .. path .. '.' .. name .. ' is missing' end
  return 'CS.' .. path .. '.' .. name .. ' is ' .. table.concat(found, ', ') .. ', not ' .. kind
end
)lua";

// Fixture shared by all the tests below. It loads the Lua walker into the environment and keeps
// its two entry points as C++ callables, so the tests work on plain strings and never handle Lua
// tables. GoogleTest creates a new fixture object for each test, so the callables are fetched
// again every time and are not carried over from one test to the next.
class BoundaryTest : public glyph_test::LuaTest {
protected:
    // Runs before each test body. The assertions here are fatal, and GoogleTest skips the body
    // when setup fails fatally, which is why the tests call probe and classExists without checking
    // them first.
    void SetUp() override {
        // Has to come first, as the next lines dereference env. On failure the macro returns from
        // SetUp at once, so the test reports a missing environment instead of crashing.
        ASSERT_TRUE(env);
        // Running the chunk defines the globals Probe and ClassExists, so it must precede the
        // lookups below. Its helpers are Lua locals and stay reachable only through those two
        // functions. The helper that reads upvalues returns an empty table when given something
        // other than a function or when the upvalue holds no table, so an unexpected binding
        // layout shows up as missing members and not as a Lua error. The flip side is a
        // dependency: if the binding layer changes the order of the upvalues in its indexers, the
        // walker must change with it.
        env->DoString(kWalker, "boundary walker");
        // The signature has to follow Probe's parameters in order: path, name, kind. All three are
        // strings, so the compiler cannot catch a swap. The result is empty when the member is in
        // its place and otherwise a sentence ready for the failure message, which lets callers
        // test success with empty().
        probe = env->GetGlobal<std::function<std::string(std::string, std::string, std::string)>>("Probe");
        // Answers only whether the path ends at a class table. Each step of the walk reads the
        // next part inside a pcall, since a class table raises for a name it lacks; a wrong path
        // therefore gives false here and does not raise.
        classExists = env->GetGlobal<std::function<bool(std::string)>>("ClassExists");
        // A std::function converts to false when it holds nothing, and calling one in that state
        // throws std::bad_function_call. Checking both here turns a failed lookup into one clear
        // setup failure.
        ASSERT_TRUE(probe && classExists);
    }
    // Tells whether a class is excused as a whole. The comparison is by content and needs the full
    // path, so nested classes and namespaces are not matched by a prefix.
    bool GapClass(const std::string& path) {
        // A linear scan is enough for a list meant to stay short. It is repeated for each row of
        // kBoundary that the reachability test visits.
        for (const ClassGap& g : kMissingClasses)
            if (path == g.path) return true;
        // Also the answer for every path while kMissingClasses is empty, in which case no class is
        // excused and all of its rows are probed.
        return false;
    }
    // Tells whether a single row is excused. It looks at path and name but ignores the row's kind,
    // so one gap entry excuses each row that shares the two.
    bool GapMember(const Member& m) {
        // Both sides are C strings, so one of each pair is wrapped in std::string to compare the
        // text. Using == on the raw pointers would compare addresses, and equal literals are not
        // guaranteed to share one.
        for (const MemberGap& g : kMissingMembers)
            if (std::string(m.path) == g.path && std::string(m.name) == g.name) return true;
        // While kMissingMembers is empty this is the answer for every row, so nothing is left out
        // on account of a member gap.
        return false;
    }
    // Called as path, name, kind. It only inspects tables: the member itself is not invoked and no
    // getter for it is run, so probing a name such as Dispose or Restart does not trigger what it
    // does.
    std::function<std::string(std::string, std::string, std::string)> probe;
    // Reading a path may make the host build the classes of a namespace, as the walker notes, so a
    // call can do work on its first use even though it only answers yes or no.
    std::function<bool(std::string)> classExists;
};

// The main check, from the list towards the host: each row that is not excused must be found under
// its exact name in the place its kind gives. It works in one direction only. A member the host
// binds but kBoundary does not list goes unreported, so a new script-facing member needs a row of
// its own to be protected.
TEST_F(BoundaryTest, EveryMemberIsReachableUnderItsNameInItsPlace) {
    // Problems are gathered instead of asserted one at a time, so a single run names every wrong
    // member in one message. That is useful when a whole class has dropped out and dozens of rows
    // fail together.
    std::vector<std::string> wrong;
    for (const Member& m : kBoundary) {
        // Excused rows are passed over here but not forgotten: KnownGapsAreReallyMissing checks
        // the gap lists from the other side and fails once an excuse is no longer needed.
        if (GapClass(m.path) || GapMember(m)) continue;
        // For the row Logger, useTime, kStaticReadOnly the call is probe("Logger", "useTime",
        // "static readonly"). With a static getter and no setter the walker collects exactly that
        // kind and returns an empty string. If a setter were bound as well, it would collect
        // "static field" and return "CS.Logger.useTime is static field, not static readonly".
        std::string problem = probe(m.path, m.name, KindName(m.kind));
        // Each text names the class and, when the class is bound, the member too, so it can be
        // stored without its row. If a class is not bound at all, the same sentence is added once
        // for each of its rows.
        if (!problem.empty()) wrong.push_back(problem);
    }
    std::string all;
    // Each problem goes on its own indented line, in the order of kBoundary, so failures of one
    // subsystem mostly stay together in the output.
    for (const std::string& w : wrong) all += "\n  " + w;
    // The count comes first because the list can be long. The streamed text is used only when the
    // expectation fails.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " members of the boundary are wrong:" << all;
}

// The counterpart of the reachability test: it stops the gap lists from excusing members that have
// since been bound. Once a gap is closed this test fails until its entry is deleted, and from then
// on the first test guards the member. With both lists empty neither loop runs and the test
// passes.
TEST_F(BoundaryTest, KnownGapsAreReallyMissing) {
    // Collects every complaint of this test, including entries that lack a row in kBoundary, and
    // not only those about things that are bound now.
    std::string bound;
    // A class gap ends as soon as the class table can be found, even if few of its members are
    // there. The entry must then go, and members still absent have to be listed one by one in
    // kMissingMembers.
    for (const ClassGap& g : kMissingClasses)
        if (classExists(g.path)) bound += std::string("\n  class CS.") + g.path + " is bound now: remove it from kMissingClasses";
    // A member gap carries no kind of its own, so its row in kBoundary has to be found before the
    // member can be probed.
    for (const MemberGap& g : kMissingMembers) {
        // Points into kBoundary, which has static storage, so it stays valid after the search
        // loop. Null means that no row matched.
        const Member* row = nullptr;
        // The loop does not stop at a match, so the last matching row decides the kind that is
        // probed. For a name listed twice, such as Startup on XLuaManager with kStatic first and
        // kMethod after it, that is the method row.
        for (const Member& m : kBoundary)
            if (std::string(m.path) == g.path && std::string(m.name) == g.name) row = &m;
        // Without a row there is no kind to ask about, and the entry would excuse nothing in the
        // first test. It usually points to a misspelt path or name, so it is reported as an error
        // of the list itself.
        if (!row) {
            bound += std::string("\n  ") + g.path + "." + g.name + " is a known gap without its line in kBoundary";
            // Needed before the probe below, which dereferences row. It also lets the remaining
            // gaps be checked in the same run.
            continue;
        }
        // Here the meaning is reversed: a problem is the expected result and an empty string is
        // the failure.
        std::string problem = probe(row->path, row->name, KindName(row->kind));
        // Only a member bound in the right place ends its gap. One listed as kField but bound with
        // just a getter still yields "is readonly, not field", so its entry remains valid until
        // the setter is bound too.
        if (problem.empty()) bound += std::string("\n  CS.") + g.path + "." + g.name + " is bound now: remove it from kMissingMembers";
    }
    // The collected text is both the condition and the message, so a failure tells the maintainer
    // which entry to remove from which list.
    EXPECT_TRUE(bound.empty()) << bound;
}

// Checks the tables against each other and asks nothing of the host, though the fixture still
// needs a working environment to get this far.
TEST_F(BoundaryTest, ListsHoldEachMemberOnce) {
    // Holds one key per row, built as path, dot, name, slash, kind. The kind is part of the key so
    // that one name may stand in two places: "XLuaManager.Startup/static" and
    // "XLuaManager.Startup/method" are different keys and both are accepted.
    std::set<std::string> seen;
    // The second value returned by insert is false when the key was already present, which is the
    // duplicate being looked for. Because the key uses KindName, kEvent and kMethod count as the
    // same kind: listing one name under both is a duplicate, just as the walker could not tell
    // them apart. The expectation is not fatal, so each further duplicate is reported too.
    for (const Member& m : kBoundary)
        EXPECT_TRUE(seen.insert(std::string(m.path) + "." + m.name + "/" + KindName(m.kind)).second)
            << m.path << "." << m.name << " is listed twice";
    // An excused class must still have its members written down in kBoundary. Otherwise the entry
    // would excuse nothing, and nobody would know what to bind when the class is built.
    for (const ClassGap& g : kMissingClasses) {
        // Starts again for each gap, so a match for one class cannot vouch for the next.
        bool listed = false;
        // Once listed is true the short circuit skips the string comparison, though the loop still
        // runs to the end of the table. One matching row is enough.
        for (const Member& m : kBoundary) listed = listed || std::string(m.path) == g.path;
        // Not fatal, so all gaps without rows are named in one run.
        EXPECT_TRUE(listed) << g.path << " is a known gap but has no members in kBoundary";
    }
}

// Checks presence only. A class passes when the walk reaches a table with a __type entry, whatever
// members it offers, so this test will not notice a method missing from an engine class.
TEST_F(BoundaryTest, EngineAndPlatformClassesByKindAreBound) {
    // Gathered over all groups, so one failure shows everything absent and not just the first
    // class of the first group.
    std::string missing;
    // The group label leads each line of the message, for example "engine UI: CS.Engine.UI.Button
    // is not bound", so the reader can see which part of the engine layer to look at.
    for (const KindClasses& k : kEngineByKind)
        for (const char* path : k.paths)
            if (!classExists(path)) missing += std::string("\n  ") + k.kind + ": CS." + path + " is not bound";
    // Empty text means that each path of each group was found.
    EXPECT_TRUE(missing.empty()) << missing;
}

// The walk looks members up without calling them; these calls show that what it finds behaves so.
TEST_F(BoundaryTest, NamesAreExactAndReadOnlyRefusesWrites) {
    // kBoundary binds this method as InitScreenMacthMode. The call here spells the middle word
    // differently, so it must raise; it would stop doing so if the host also bound the other
    // spelling as an alias.
    std::string misspelt = Fails("CS.GameUtility.InitScreenMatchMode()");
    // It is not enough that the call fails: the error has to contain the name that was asked for,
    // so that a script author can see which name was wrong. The whole error text is printed if it
    // does not.
    EXPECT_NE(misspelt.find("InitScreenMatchMode"), std::string::npos) << misspelt;
    // Differs from the bound name only in the case of one letter, "mode" for "Mode". This shows
    // that lookup is case-sensitive, as the exact table keys used by the walker suggest.
    std::string oneOff = Fails("CS.GameUtility.InitScreenMacthmode()");
    EXPECT_NE(oneOff.find("InitScreenMacthmode"), std::string::npos) << oneOff;
    // The walker finds useTime read-only because it has a getter and no setter. This assignment
    // shows that the binding acts on that and refuses the write with an error, instead of ignoring
    // it or storing the value in the class table.
    std::string readOnly = Fails("CS.Logger.useTime = 1");
    // Ties the failure to its cause. A typing mistake in the Lua line would also raise, but its
    // message would not speak of a read-only member.
    EXPECT_NE(readOnly.find("read-only"), std::string::npos) << readOnly;
    // The opposite case, a static field that must accept a write. The old value is saved and put
    // back because a static field outlives this chunk and other code may read it. The order
    // matters: x takes its copy after the write and before the restore. It is left global on
    // purpose so that C++ can fetch it, while was stays local.
    env->DoString("local was = CS.Logger.platName; CS.Logger.platName = 'boundary'; "
                  "x = CS.Logger.platName; CS.Logger.platName = was");
    // Compares the copy and not the field, which by now holds its earlier value again. Equality
    // shows that the setter and the getter work on the same stored value.
    EXPECT_EQ(env->GetGlobal<std::string>("x"), "boundary");
}

}  // namespace
