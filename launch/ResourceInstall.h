#pragma once
// Installing a verified resource update into the writable folder's bundle folder so that an
// interruption at any point leaves a bootable folder: either the previous one or the new one.
//
// The new folder is built beside the bundle folder ("<bundle folder>-Staging": links to the files
// that stay, the new files, the new manifest), renamed to "<bundle folder>-Ready" once complete, and
// swapped in with two renames (the old one goes to "<bundle folder>-Previous" until the swap is
// over). Recover, run before the bundles are read, finishes or undoes a swap that was cut short.
//
// Also the checks that every entry name and digest from a manifest passes before a path or an
// address is made from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ResourceInstall {
public:
    struct File {
        std::string name;  // entry name (its EntryPath is where it goes below the bundle folder)
        std::string hash;  // the digest the installed file must have
    };

    // An entry name with its one leading "/" removed: the path of its file below the bundle folder,
    // the cache folder and (directory part) the server's folder.
    static std::string_view EntryPath(std::string_view name) {
        if (!name.empty() && name.front() == '/') name.remove_prefix(1);
        return name;
    }
    // A relative path with "/" separators: no empty, "." or ".." segment, no leading "/", no
    // backslash, no control character (NUL included).
    static bool IsSafeRelativePath(std::string_view path);
    // An entry name whose path (EntryPath) is a safe relative path: one leading "/" is allowed.
    static bool IsSafeEntryName(std::string_view name) { return IsSafeRelativePath(EntryPath(name)); }
    // 32 hexadecimal digits.
    static bool IsDigest(std::string_view digest);
    // Where the server stores an entry: the directory of its name joined with its digest, one
    // leading "/" removed ("a/b/c.assetbundle" with digest d is "a/b/d"; "c.assetbundle" is "d").
    static std::string ServerPath(const std::string& name, const std::string& digest);

    // Builds the new bundle folder from bundleDir and the files of cacheDir, checks the digest of
    // every installed file, adds the manifest text as "manifest.bytes" and swaps the new folder in.
    // False (with an error line) when anything fails; bundleDir is then as it was.
    static bool Install(const std::string& bundleDir, const std::string& cacheDir, const std::vector<File>& files,
                        const std::string& manifestText);
    // Finishes or undoes an interrupted swap and removes what an interrupted install left.
    static void Recover(const std::string& bundleDir);

    // Called with the name of each stage an install reaches ("staging-file" after each new file,
    // "staged", "ready", "moved-aside", "swapped", "done"); for observers such as tests.
    static inline std::function<void(std::string_view stage)> onStage;
};
