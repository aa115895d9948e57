#include "launch/ResourceInstall.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "core/GameUtility.h"
#include "core/Logger.h"

namespace fs = std::filesystem;

namespace {

fs::path Sibling(const std::string& bundleDir, const char* suffix) {
    fs::path p(bundleDir);
    while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();  // trailing "/"
    return p.parent_path() / (p.filename().string() + suffix);
}

void Stage(std::string_view name) {
    if (ResourceInstall::onStage) ResourceInstall::onStage(name);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool RemoveTree(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) Logger::LogError("ResourceInstall: cannot remove " + p.string() + ": " + ec.message());
    return !ec;
}

bool RenameDir(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) Logger::LogError("ResourceInstall: cannot rename " + from.string() + " to " + to.string() + ": " + ec.message());
    return !ec;
}

// A hard link when the file system allows it (the files are only ever replaced, never changed in
// place), else a copy.
bool LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::remove(to, ec);
    ec.clear();
    fs::create_hard_link(from, to, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) Logger::LogError("ResourceInstall: cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    return !ec;
}

}  // namespace

bool ResourceInstall::IsSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        std::string_view seg = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool ResourceInstall::IsDigest(std::string_view d) {
    if (d.size() != 32) return false;
    for (char c : d)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

std::string ResourceInstall::ServerPath(const std::string& name, const std::string& digest) {
    size_t slash = name.rfind('/');
    std::string path = slash == std::string::npos ? digest : name.substr(0, slash) + "/" + digest;
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    return path;
}

bool ResourceInstall::Install(const std::string& bundleDir, const std::string& cacheDir, const std::vector<File>& files,
                              const std::string& manifestText) {
    Recover(bundleDir);
    const fs::path target(bundleDir), staging = Sibling(bundleDir, "-Staging"), ready = Sibling(bundleDir, "-Ready"),
        previous = Sibling(bundleDir, "-Previous");
    if (!RemoveTree(staging)) return false;
    auto fail = [&](const std::string& why) {
        Logger::LogError("ResourceInstall: update not installed: " + why);
        RemoveTree(staging);
        return false;
    };

    std::unordered_set<std::string_view> replaced;
    for (auto& f : files) {
        if (!IsSafeEntryName(f.name) || !IsDigest(f.hash)) return fail("bad entry name or digest: " + f.name);
        replaced.insert(EntryPath(f.name));
    }
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) return fail("cannot create " + staging.string() + ": " + ec.message());

    // The files that stay, as they are.
    if (fs::is_directory(target, ec)) {
        for (auto it = fs::recursive_directory_iterator(target, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
            std::string rel = fs::relative(it->path(), target, ec).generic_string();
            if (ec) break;
            if (rel == "manifest.bytes" || replaced.count(rel)) continue;
            if (!LinkOrCopy(it->path(), staging / rel)) return fail("cannot keep " + rel);
        }
        if (ec) return fail("cannot list " + target.string() + ": " + ec.message());
    }
    // The new files, each checked once it is in place.
    for (auto& f : files) {
        const fs::path path(EntryPath(f.name));
        fs::path to = staging / path;
        if (!LinkOrCopy(fs::path(cacheDir) / path, to)) return fail("cannot stage " + f.name);
        std::string digest = GameUtility::GetFileHash(to.string());
        if (digest != f.hash) return fail(f.name + " has digest " + digest + ", expected " + f.hash);
        Stage("staging-file");
    }
    if (!GameUtility::SafeWriteAllText((staging / "manifest.bytes").string(), manifestText))
        return fail("cannot write the manifest");
    Stage("staged");

    if (!RemoveTree(ready) || !RenameDir(staging, ready)) return fail("cannot mark the new folder complete");
    Stage("ready");

    if (!RemoveTree(previous)) {
        RemoveTree(ready);
        return fail("cannot clear " + previous.string());
    }
    if (Exists(target) && !RenameDir(target, previous)) {
        RemoveTree(ready);
        return fail("cannot move the installed folder aside");
    }
    Stage("moved-aside");

    if (!RenameDir(ready, target)) {
        if (Exists(previous)) RenameDir(previous, target);
        RemoveTree(ready);
        return fail("cannot move the new folder in");
    }
    Stage("swapped");

    RemoveTree(previous);
    Stage("done");
    return true;
}

void ResourceInstall::Recover(const std::string& bundleDir) {
    if (bundleDir.empty()) return;
    const fs::path target(bundleDir), staging = Sibling(bundleDir, "-Staging"), ready = Sibling(bundleDir, "-Ready"),
        previous = Sibling(bundleDir, "-Previous");
    if (!Exists(target)) {
        // Cut short between the two renames: the complete new folder goes in, else the old one back.
        if (Exists(ready)) {
            if (RenameDir(ready, target)) Logger::Log("ResourceInstall: finished an interrupted update");
        } else if (Exists(previous)) {
            if (RenameDir(previous, target)) Logger::Log("ResourceInstall: restored the bundles of an interrupted update");
        }
    }
    if (Exists(staging)) RemoveTree(staging);
    if (Exists(target)) {
        if (Exists(ready)) RemoveTree(ready);
        if (Exists(previous)) RemoveTree(previous);
    }
}
