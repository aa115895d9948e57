#pragma once
// Static helpers shared by the host and the scripts: files, folders, paths and digests
// (GameUtilityFiles.cpp), text ciphers (GameUtilityCipher.cpp) and small engine operations
// (GameUtilityEngine.cpp).
//
// The Safe* operations never throw: a failure writes one error line through Logger::LogError and
// returns false, nullopt or an empty text. The other helpers throw std::exception subclasses
// (std::filesystem::filesystem_error for file-system failures, std::invalid_argument for bad
// arguments, std::runtime_error for cipher failures, platform::AndroidJavaException for Java calls).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class CanvasScaler;
class GameObject;
class RenderTexture;
class Texture2D;
}  // namespace engine
namespace platform {
class AndroidJavaClass;
class AndroidJavaObject;
}  // namespace platform

class GameUtility {
public:
    using Bytes = std::vector<uint8_t>;
    using StringList = std::vector<std::string>;

    GameUtility() = default;

    static constexpr const char* AssetsFolderName = "Assets";

    // ---- Paths ----
    static std::string FormatToUnityPath(std::string_view path);
    static std::string FormatToSysFilePath(std::string_view path);
    // "Assets" + the part after the engine's data folder, or nullopt outside it.
    static std::optional<std::string> FullPathToAssetPath(std::string_view full_path);
    // Lower-case extension of the last path part with its dot; "" when there is none.
    static std::string GetFileExtension(std::string_view path);
    // Drops one leading "/" from path2, joins, turns backslashes into "/".
    static std::string CombinePath(std::string_view path1, std::string_view path2);
    static std::string CombinePath(std::string_view path1, std::string_view path2, std::string_view path3);
    static std::string CombinePath(std::string_view path1, std::string_view path2, std::string_view path3,
                                   std::string_view path4);
    static bool CheckFileExists(std::string_view filename);

    // ---- Listing and folders (throw on failure) ----
    // Every file below path, recursively, as paths beginning with path; nullopt when path is empty
    // or not a folder. With extensions, keeps the files whose GetFileExtension is (exclude false)
    // or is not (exclude true) in the list.
    static std::optional<StringList> GetSpecifyFilesInFolder(std::string_view path,
                                                             const std::optional<StringList>& extensions = std::nullopt,
                                                             bool exclude = false);
    // Files below path whose name matches the wildcard pattern ("*", "?"); nullopt for an empty
    // path; throws when the folder does not exist.
    static std::optional<StringList> GetSpecifyFilesInFolder(std::string_view path, std::string_view pattern);
    static std::optional<StringList> GetAllFilesInFolder(std::string_view path);
    static StringList GetAllDirsInFolder(std::string_view path);
    static void CheckFileAndCreateDirWhenNeeded(std::string_view filePath);
    static void CheckDirAndCreateWhenNeeded(std::string_view folderPath);
    // Deletes the tree. Links inside it are removed, never followed.
    static void DeleteDirectory(std::string_view dirPath);

    // ---- Safe operations ----
    // Writes go to a temporary file beside the target that replaces it only once complete, so a
    // failure leaves the old file as it was.
    static bool SafeWriteAllBytes(std::string_view outFile, const Bytes& outBytes);
    static bool SafeWriteAllLines(std::string_view outFile, const StringList& outLines);
    static bool SafeWriteAllText(std::string_view outFile, std::string_view text);
    static bool SafeStreamWriteText(std::string_view path, std::string_view text);
    // A failed append leaves the file at its old length.
    static bool SafeAppendToFile(std::string_view filename, std::string_view text);
    static std::optional<Bytes> SafeReadAllBytes(std::string_view inFile);
    static std::optional<StringList> SafeReadAllLines(std::string_view inFile);
    static std::optional<std::string> SafeReadAllText(std::string_view inFile);
    static std::string SafeStreamRead(std::string_view path);
    static bool SafeClearDir(std::string_view folderPath);
    static bool SafeDeleteDir(std::string_view folderPath);
    // False when the source is missing or any file could not be copied (the others are copied).
    static bool SafeCopyDir(std::string_view fromDir, std::string_view toDir,
                            const std::optional<StringList>& extensions = std::nullopt, bool exclude = false);
    static bool SafeCopyFile(std::string_view fromFile, std::string_view toFile);
    static bool SafeDeleteFile(std::string_view filePath);
    static bool SafeRenameFile(std::string_view sourceFileName, std::string_view destFileName);

    // ---- Digests (MD5, 32 lower-case hexadecimal digits) ----
    static std::string GetStingHash(const Bytes& content);
    static std::string GetHashWithString(std::string_view content);
    // "" when the file does not exist or cannot be read (the latter with an error line).
    static std::string GetFileHash(std::string_view filename);

    // ---- Text ciphers (throw on failure) ----
    // DES key and initialisation vector, 8 bytes each; scripts may replace them.
    static Bytes _KEY;
    static Bytes _IV;
    // RSA with the key pair kept under the container name ("Marrow" when none) in the writable
    // folder's key store; PKCS#1 v1.5 padding.
    static std::string RSAEncryption(std::string_view express, const std::optional<std::string>& KeyContainerName = std::nullopt);
    static std::string RSADecrypt(std::string_view ciphertext, const std::optional<std::string>& KeyContainerName = std::nullopt);
    static std::string DesEncrypt(std::string_view normalTxt);
    static std::string DesDecrypt(std::string_view securityTxt);
    static std::string AesEncrypt(std::string_view plainText);
    static std::string AesDecrypt(std::string_view cipherText);
    static bool IsBase64(std::string_view base64);
    // Standard Base64 with padding; decoding skips white space and throws on anything else.
    static std::string ToBase64(const Bytes& bytes);
    static Bytes FromBase64(std::string_view text);

    // ---- Engine-side helpers (main thread) ----
    // 0 unknown, 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right, 5 auto.
    static int ScreenOrientation();
    // Match 0 (width) when the design is wider than the screen, else 1 (height). None: nothing.
    static void InitScreenMacthMode(engine::CanvasScaler* scaler, const engine::Vector2& resolution);
    static void SetPosition(engine::GameObject* go, float x, float y, float z);
    static void SetLocalPosition(engine::GameObject* go, float x, float y, float z);
    static void SetPositionX(engine::GameObject* go, float x);
    static void SetPositionY(engine::GameObject* go, float y);
    static void SetPositionZ(engine::GameObject* go, float z);
    static void SetLocalPositionX(engine::GameObject* go, float x);
    static void SetLocalPositionY(engine::GameObject* go, float y);
    static void SetLocalPositionZ(engine::GameObject* go, float z);
    static void SetRotation(engine::GameObject* go, float x, float y, float z, float w);
    static void SetLocalRotation(engine::GameObject* go, float x, float y, float z, float w);
    static void SetLocalScale(engine::GameObject* go, float x, float y, float z);
    // Milliseconds since 1970-01-01 UTC.
    static int64_t GetTimeStamp();
    // Degrees of (x, y) from the positive y axis, negative on the positive-x side.
    static float GetAngle(float x, float y);
    static std::shared_ptr<platform::AndroidJavaObject> getJavaObjecOfJavaClass(
        const std::shared_ptr<platform::AndroidJavaClass>& javaClass, std::string_view objectName);
    static void callJaveStaticMethod(const std::shared_ptr<platform::AndroidJavaClass>& javaClass,
                                     std::string_view methodName);
    // A new RGB24 texture as large as rTex holding rect's pixels at its origin; the rest is zero.
    // The rectangle is clamped to the render texture.
    static std::shared_ptr<engine::Texture2D> rt2Tex2D(const std::shared_ptr<engine::RenderTexture>& rTex,
                                                       const engine::Rect& rect);
    static Bytes EncodeTextureToPng(const std::shared_ptr<engine::Texture2D>& tex);

private:
    static std::string aeskey;
    static std::string aesiv;
};
