// Lua bindings of GameUtility (CS.GameUtility).
#include "core/GameUtility.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "platform/AndroidInterop.h"
#include "binding/LuaEnv.h"
#include "core/CoreModule.h"

namespace {

using GU = GameUtility;
using StringList = GU::StringList;

// The scaler arrives as any component: a component that is not a canvas scaler is refused.
void InitScreenMacthMode(engine::Component* c, const engine::Vector2& resolution) {
    auto* scaler = dynamic_cast<engine::CanvasScaler*>(c);
    if (c && !scaler) throw std::invalid_argument("InitScreenMacthMode needs a CanvasScaler");
    GU::InitScreenMacthMode(scaler, resolution);
}

}  // namespace

void BindGameUtilityClasses() {
    lua::Class<GU>("GameUtility")
        .Ctor<>()
        .Const("AssetsFolderName", std::string(GU::AssetsFolderName))
        .StaticField("_KEY", &GU::_KEY)
        .StaticField("_IV", &GU::_IV)
        .StaticProperty("ScreenOrientation", &GU::ScreenOrientation)
        // paths
        .Static("FormatToUnityPath", &GU::FormatToUnityPath)
        .Static("FormatToSysFilePath", &GU::FormatToSysFilePath)
        .Static("FullPathToAssetPath", &GU::FullPathToAssetPath)
        .Static("GetFileExtension", &GU::GetFileExtension)
        .Static("CombinePath", [](std::string_view a, std::string_view b) { return GU::CombinePath(a, b); })
        .Static("CombinePath", [](std::string_view a, std::string_view b, std::string_view c) { return GU::CombinePath(a, b, c); })
        .Static("CombinePath", [](std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
            return GU::CombinePath(a, b, c, d);
        })
        .Static("CheckFileExists", &GU::CheckFileExists)
        // listing and folders
        .Static("GetSpecifyFilesInFolder", [](std::string_view path) { return GU::GetSpecifyFilesInFolder(path, std::nullopt, false); })
        .Static("GetSpecifyFilesInFolder", [](std::string_view path, const std::optional<StringList>& ext) {
            return GU::GetSpecifyFilesInFolder(path, ext, false);
        })
        .Static("GetSpecifyFilesInFolder", [](std::string_view path, const std::optional<StringList>& ext, bool exclude) {
            return GU::GetSpecifyFilesInFolder(path, ext, exclude);
        })
        .Static("GetSpecifyFilesInFolder", [](std::string_view path, std::string_view pattern) {
            return GU::GetSpecifyFilesInFolder(path, pattern);
        })
        .Static("GetAllFilesInFolder", &GU::GetAllFilesInFolder)
        .Static("GetAllDirsInFolder", &GU::GetAllDirsInFolder)
        .Static("CheckFileAndCreateDirWhenNeeded", &GU::CheckFileAndCreateDirWhenNeeded)
        .Static("CheckDirAndCreateWhenNeeded", &GU::CheckDirAndCreateWhenNeeded)
        .Static("DeleteDirectory", &GU::DeleteDirectory)
        // safe operations
        .Static("SafeWriteAllBytes", &GU::SafeWriteAllBytes)
        .Static("SafeWriteAllLines", &GU::SafeWriteAllLines)
        .Static("SafeWriteAllText", &GU::SafeWriteAllText)
        .Static("SafeStreamWriteText", &GU::SafeStreamWriteText)
        .Static("SafeAppendToFile", &GU::SafeAppendToFile)
        .Static("SafeReadAllBytes", &GU::SafeReadAllBytes)
        .Static("SafeReadAllLines", &GU::SafeReadAllLines)
        .Static("SafeReadAllText", &GU::SafeReadAllText)
        .Static("SafeStreamRead", &GU::SafeStreamRead)
        .Static("SafeClearDir", &GU::SafeClearDir)
        .Static("SafeDeleteDir", &GU::SafeDeleteDir)
        .Static("SafeCopyDir", [](std::string_view from, std::string_view to) { return GU::SafeCopyDir(from, to); })
        .Static("SafeCopyDir", [](std::string_view from, std::string_view to, const std::optional<StringList>& ext) {
            return GU::SafeCopyDir(from, to, ext, false);
        })
        .Static("SafeCopyDir", &GU::SafeCopyDir)
        .Static("SafeCopyFile", &GU::SafeCopyFile)
        .Static("SafeDeleteFile", &GU::SafeDeleteFile)
        .Static("SafeRenameFile", &GU::SafeRenameFile)
        // digests
        .Static("GetStingHash", &GU::GetStingHash)
        .Static("GetHashWithString", &GU::GetHashWithString)
        .Static("GetFileHash", &GU::GetFileHash)
        // ciphers
        .Static("RSAEncryption", &GU::RSAEncryption)
        .Static("RSAEncryption", [](std::string_view text) { return GU::RSAEncryption(text); })
        .Static("RSADecrypt", &GU::RSADecrypt)
        .Static("RSADecrypt", [](std::string_view text) { return GU::RSADecrypt(text); })
        .Static("DesEncrypt", &GU::DesEncrypt)
        .Static("DesDecrypt", &GU::DesDecrypt)
        .Static("AesEncrypt", &GU::AesEncrypt)
        .Static("AesDecrypt", &GU::AesDecrypt)
        .Static("IsBase64", &GU::IsBase64)
        // engine helpers
        .Static("InitScreenMacthMode", &InitScreenMacthMode)
        .Static("SetPosition", &GU::SetPosition)
        .Static("SetLocalPosition", &GU::SetLocalPosition)
        .Static("SetPositionX", &GU::SetPositionX)
        .Static("SetPositionY", &GU::SetPositionY)
        .Static("SetPositionZ", &GU::SetPositionZ)
        .Static("SetLocalPositionX", &GU::SetLocalPositionX)
        .Static("SetLocalPositionY", &GU::SetLocalPositionY)
        .Static("SetLocalPositionZ", &GU::SetLocalPositionZ)
        .Static("SetRotation", &GU::SetRotation)
        .Static("SetLocalRotation", &GU::SetLocalRotation)
        .Static("SetLocalScale", &GU::SetLocalScale)
        .Static("GetTimeStamp", &GU::GetTimeStamp)
        .Static("GetAngle", &GU::GetAngle)
        .Static("getJavaObjecOfJavaClass", &GU::getJavaObjecOfJavaClass)
        .Static("callJaveStaticMethod", &GU::callJaveStaticMethod)
        .Static("rt2Tex2D", &GU::rt2Tex2D)
        .Static("EncodeTextureToPng", &GU::EncodeTextureToPng);
}
