#include "assets/AssetBundleUtility.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "assets/AssetBundleConfig.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace AssetBundles {

namespace {
const std::string& PackagePrefix() {
    static const std::string p = "Assets/" + AssetBundleConfig::AssetsFolderName + "/";
    return p;
}

// The platform's path join: one "/" between the parts, an empty part skipped, a second part that
// begins with "/" replacing the first.
std::string JoinPath(const std::string& a, const std::string& b) {
    if (b.empty()) return a;
    if (a.empty() || b.front() == '/') return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace

std::string AssetBundleUtility::GetStreamingAssetsFilePath(const std::string& assetPath) {
    std::string dir = JoinPath(engine::Application::streamingAssetsPath(), AssetBundleConfig::AssetBundlesFolderName);
    return assetPath.empty() ? dir : JoinPath(dir, assetPath);
}

std::string AssetBundleUtility::GetStreamingAssetsDataPath(const std::string& assetPath) {
    return GetStreamingAssetsFilePath(assetPath);
}

std::string AssetBundleUtility::GetPersistentDataPath(const std::string& assetPath) {
    std::string dir = JoinPath(engine::Application::persistentDataPath(), AssetBundleConfig::AssetBundlesFolderName);
    return assetPath.empty() ? dir : JoinPath(dir, assetPath);
}

std::string AssetBundleUtility::GetPersistentFilePath(const std::string& assetPath) {
    return "file://" + GetPersistentDataPath(assetPath);
}

bool AssetBundleUtility::CheckPersistentFileExsits(const std::string& filePath) {
    // Asked for every bundle read: a plain stat, without parsing the path into parts.
    struct stat st {};
    return ::stat(GetPersistentDataPath(filePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AssetBundleUtility::GetAssetBundleFileUrl(const std::string& filePath) {
    if (CheckPersistentFileExsits(filePath)) return GetPersistentFilePath(filePath);
    return GetStreamingAssetsFilePath(filePath);
}

std::string AssetBundleFileUrls::Get(const std::string& name) {
    if (HasPersistentCopy(name)) return "file://" + JoinPath(persistentDir_, name);
    return name.empty() ? streamingDir_ : JoinPath(streamingDir_, name);
}

bool AssetBundleFileUrls::HasPersistentCopy(const std::string& name) {
    if (!started_) {
        persistentDir_ = AssetBundleUtility::GetPersistentDataPath();
        streamingDir_ = AssetBundleUtility::GetStreamingAssetsFilePath();
        started_ = true;
    }
    struct stat st {};
    // An empty or absolute name is not below the bundle folder: its own look-up only.
    if (!name.empty() && name.front() != '/') {
        // The folders the file would be in, outermost first: the bundle folder (""), then each
        // folder of the name.
        std::vector<std::string_view> folders{std::string_view()};
        for (size_t end = name.find('/'); end != std::string::npos; end = name.find('/', end + 1))
            folders.emplace_back(name.data(), end);
        auto stateOf = [this](std::string_view folder) {
            auto it = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == folder; });
            return it == folders_.end() ? nullptr : &*it;
        };
        for (std::string_view folder : folders)
            if (const Folder* f = stateOf(folder); f && f->state == State::Absent) return false;
        // The first name of a folder has its own look-up only; the folders are looked at when a
        // second name of the same folder comes, where the answer can save look-ups.
        Folder* inner = stateOf(folders.back());
        if (!inner) {
            folders_.push_back({std::string(folders.back()), State::Seen});
        } else if (inner->state == State::Seen) {
            for (std::string_view folder : folders) {
                Folder* f = stateOf(folder);
                if (f && f->state == State::Present) continue;
                path_ = folder.empty() ? persistentDir_ : JoinPath(persistentDir_, std::string(folder));
                State state;
                if (::stat(path_.c_str(), &st) == 0) state = S_ISDIR(st.st_mode) ? State::Present : State::Absent;
                else if (errno == ENOENT || errno == ENOTDIR) state = State::Absent;
                else break;  // no conclusion from other failures: the file's own look-up decides
                if (f) f->state = state;
                else folders_.push_back({std::string(folder), state});
                if (state == State::Absent) return false;
            }
        }
    }
    path_ = JoinPath(persistentDir_, name);
    return ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AssetBundleUtility::PackagePathToAssetsPath(const std::string& assetPath) { return PackagePrefix() + assetPath; }

bool AssetBundleUtility::IsPackagePath(std::string_view assetPath) { return assetPath.rfind(PackagePrefix(), 0) == 0; }

std::string AssetBundleUtility::AssetsPathToPackagePath(const std::string& assetPath) {
    if (IsPackagePath(assetPath)) return assetPath.substr(PackagePrefix().size());
    engine::Debug::Log("error Asset path is not a package path! assetpath = " + assetPath +
                       ".\npackage path must starts with " + PackagePrefix());
    return assetPath;
}

std::string AssetBundleUtility::AssetBundlePathToAssetBundleName(const std::string& assetPath) {
    if (assetPath.empty()) return {};
    std::string path = assetPath.rfind("Assets/", 0) == 0 ? AssetsPathToPackagePath(assetPath) : assetPath;
    std::string out;
    out.reserve(path.size() + AssetBundleConfig::AssetBundleSuffix.size());
    for (char c : path) {
        if (c == ' ') continue;
        out += c == '.' ? '_' : c;
    }
    out += AssetBundleConfig::AssetBundleSuffix;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool AssetBundleUtility::IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
    return true;
}

}  // namespace AssetBundles
