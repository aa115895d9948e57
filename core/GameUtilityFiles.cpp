// Files, folders, paths and digests of GameUtility.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/DataUtils.h"
#include "core/GameUtility.h"
#include "core/Logger.h"
#include "engine/Application.h"

namespace fs = std::filesystem;

namespace {

// Reads, writes, copies, lists, deletes and hashes files named by path strings. Whole-file writes
// and copies end in one routine that fills a temporary file beside the target and renames it over,
// while reads and copies pull their data through one chunked loop. The internal helpers report
// failure by throwing; the operations with Safe in their name catch that, log one line and return
// false or an empty result. Listing and folder deletion outside that group let exceptions reach
// the caller. The state kept between calls is a counter used in temporary file names.
fs::path P(std::string_view s) { return fs::path(std::string(s)); }

[[noreturn]] void ThrowErrno(const char* what, const fs::path& p) {
    throw fs::filesystem_error(what, p, std::error_code(errno, std::generic_category()));
}

// The message text of a failure, without the library's decorations.
std::string ErrMessage(const std::exception& e) {
    // filesystem_error derives from system_error, so it must be tested first or the path would be
    // lost. The result reads like "Permission denied : '/a/b'".
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) return fe->code().message() + " : '" + fe->path1().string() + "'";
    if (auto* se = dynamic_cast<const std::system_error*>(&e)) return se->code().message();
    return e.what();
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Hands the descriptor over and forgets it, so that an explicit, checked close is not followed
    // by a second one in the destructor, which could hit a number already reused elsewhere.
    int release() { int f = fd; fd = -1; return f; }
};

// The status follows links, so a link to a file counts and a dangling one does not. Anything that
// exists and is not a folder passes, devices and pipes included.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    auto st = fs::status(p, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Read-only here means the owner may not write: give the owner read and write access again.
// Links are left alone (their mode is not theirs).
void ClearReadOnly(const fs::path& p) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    // Folders also need the execute bit, without which their entries cannot be reached. The bits
    // are added to the present mode: a file at 0444 becomes 0644, a folder at 0555 becomes 0755.
    const mode_t want = S_ISDIR(st.st_mode) ? S_IRWXU : (S_IRUSR | S_IWUSR);
    if ((st.st_mode & want) == want) return;
    if (::chmod(p.c_str(), (st.st_mode & 07777) | want) != 0) ThrowErrno("chmod", p);
}

// Looks at the owner's write bit alone, not at whether this process could really write.
bool OwnerMayWrite(const fs::path& p) {
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return true;  // nothing there yet
    return (st.st_mode & S_IWUSR) != 0;
}

void WriteAll(int fd, const char* data, size_t size, const fs::path& p) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves on by the count returned. A
        // signal that arrives before any byte is written gives EINTR, and the same piece is tried
        // again.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("write", p);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// A new, exclusively created file beside target; its name is returned in tmp. -1 (errno set)
// when none can be made there.
int CreateTempBeside(const fs::path& target, fs::path& tmp) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    // The temporary must share the target's folder: rename replaces in one step only within a file
    // system. A bare file name has no parent and uses the current folder.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = dir / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        // O_EXCL makes the call fail with EEXIST instead of opening a file that is already there.
        // Only that error leads to another name; any other, such as a denied folder, returns -1 at
        // once and lets the caller write in place.
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Fills a temporary file beside target through fill(fd), gives it mode (when set), then renames it
// over target. On any failure the temporary goes and target stays as it was. Where no temporary can
// be made beside target (a folder the caller may not write, a name too long for the temporary's),
// target is written in place. Failures name target, never the temporary.
template <class Fill>
void ReplaceFile(const fs::path& path, std::optional<mode_t> mode, Fill fill) {
    // A link is written through: its target is the file that gets replaced.
    std::error_code ec;
    // Renaming over the link itself would turn it into a plain file, so the resolved path is used.
    // When resolving fails, as for a path that does not exist yet, the given path is taken
    // instead.
    fs::path target = fs::is_symlink(path, ec) ? fs::canonical(path, ec) : path;
    if (ec || target.empty()) target = path;
    fs::path tmp;
    const int tmpFd = CreateTempBeside(target, tmp);
    if (tmpFd < 0) {
        Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (out.fd < 0) ThrowErrno("open", target);
        fill(out.fd);
        if (mode) (void)::fchmod(out.fd, *mode);  // the file keeps its own mode where it cannot take this one
        if (::fsync(out.fd) != 0) ThrowErrno("fsync", target);
        if (::close(out.release()) != 0) ThrowErrno("close", target);
        return;
    }
    Fd out(tmpFd);
    try {
        fill(out.fd);
        // Set explicitly because the process umask trims the mode passed to open. Without a mode
        // the umask result stands, as for any new file.
        if (mode && ::fchmod(out.fd, *mode) != 0) ThrowErrno("chmod", target);
        // The content is flushed before the rename, so that a crash cannot leave the target's name
        // on a file whose data never reached the disk. The close is checked as well, since some
        // file systems report write errors only there.
        if (::fsync(out.fd) != 0) ThrowErrno("fsync", target);
        if (::close(out.release()) != 0) ThrowErrno("close", target);
        // Must come last: up to here the target is untouched, and an error in any earlier step
        // just removes the temporary.
        if (::rename(tmp.c_str(), target.c_str()) != 0) ThrowErrno("rename", target);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
}

// A bare file name has no parent and needs nothing. Missing folders are created at every level,
// and a failure throws.
void CreateParent(const fs::path& file) {
    if (file.has_parent_path() && !IsDir(file.parent_path())) fs::create_directories(file.parent_path());
}

// Mode for a replacement: the existing file's, else the default for new files.
std::optional<mode_t> ExistingMode(const fs::path& p) {
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return std::nullopt;
}

// With clearReadOnly a write-protected file is made writable and then replaced; without it such a
// file is refused. The write bit is restored before ExistingMode reads the mode, so a file at 0444
// ends up as 0644 after the replacement.
void WriteReplacing(const fs::path& p, std::string_view data, bool clearReadOnly) {
    CreateParent(p);
    if (clearReadOnly && IsFile(p)) ClearReadOnly(p);
    // The explicit test is needed because rename asks for write permission on the folder, not on
    // the file, and would replace a read-only file without complaint.
    if (!clearReadOnly && !OwnerMayWrite(p)) throw fs::filesystem_error("write", p, std::make_error_code(std::errc::permission_denied));
    ReplaceFile(p, ExistingMode(p), [&](int fd) { WriteAll(fd, data.data(), data.size(), p); });
}

// Hands every chunk of the descriptor's content to fn until the end.
template <class Fn>
void ReadChunks(int fd, const fs::path& p, Fn fn) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("read", p);
        }
        if (n == 0) return;
        fn(buf, static_cast<size_t>(n));
    }
}

int OpenForReading(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("open", p);
    return fd;
}

std::string ReadAll(const fs::path& p) {
    Fd in(OpenForReading(p));
    std::string out;
    ReadChunks(in.fd, p, [&](const char* d, size_t n) { out.append(d, n); });
    return out;
}

// File bytes as text: without a UTF-8 byte-order mark, ill-formed sequences replaced.
std::string DecodeText(std::string_view bytes) {
    // The mark is removed before decoding, or it would show up as an invisible first character of
    // the text.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return DataUtils::DecodeUtf8(bytes);
}

void CopyReplacing(const fs::path& from, const fs::path& to) {
    // The source is opened before the target is touched, so a missing or unreadable source leaves
    // the target alone. Its mode is taken from the open descriptor and given to the copy.
    Fd in(OpenForReading(from));
    struct stat st;
    if (::fstat(in.fd, &st) != 0) ThrowErrno("stat", from);
    ReplaceFile(to, st.st_mode & 07777, [&](int fd) {
        ReadChunks(in.fd, from, [&](const char* d, size_t n) { WriteAll(fd, d, n, to); });
    });
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        // A part that starts with '/' discards what was gathered before it: "a", "/b", "c" gives
        // "/b/c". Otherwise one separator is put between parts unless the text already ends in
        // one, so "a", "b/", "c" gives "a/b/c".
        if (part.front() == '/' || out.empty()) out = std::string(part);
        else if (out.back() == '/' || out.back() == '\\') out += part;
        else (out += '/') += part;
    }
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// The folder text is kept exactly as given, so listed paths begin with the caller's own string;
// SafeCopyDir relies on that when it cuts the prefix off.
std::string ChildPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Walks dir: the files of each folder (sorted by name), then its subfolders. Links to folders are
// listed as files' neighbours, never entered.
template <class OnFile, class OnDir>
void Walk(const std::string& dir, OnFile onFile, OnDir onDir) {
    std::vector<std::pair<std::string, bool>> entries;  // name, is a real folder
    // The entries are collected first because a directory iterator has no defined order; sorting
    // makes the listing repeatable. A folder that is missing or unreadable makes the iterator
    // throw.
    for (const fs::directory_entry& e : fs::directory_iterator(P(dir))) {
        std::error_code ec;
        const bool realDir = e.is_directory(ec) && !e.is_symlink(ec);
        const bool linkedDir = e.is_symlink(ec) && e.is_directory(ec);
        // A link to a folder is dropped here and reaches neither callback, which also keeps the
        // walk out of link cycles. A link to a file goes on and is reported as a file.
        if (linkedDir) continue;
        entries.emplace_back(e.path().filename().string(), realDir);
    }
    std::sort(entries.begin(), entries.end());
    for (auto& [name, isDir] : entries)
        if (!isDir) onFile(ChildPath(dir, name), name);
    for (auto& [name, isDir] : entries) {
        if (!isDir) continue;
        const std::string sub = ChildPath(dir, name);
        // The folder is reported before the walk goes into it, so a parent comes ahead of its
        // subfolders.
        onDir(sub);
        Walk(sub, onFile, onDir);
    }
}

// Wildcard match of a file name: "*" any run, "?" one character.
bool Match(std::string_view pat, std::string_view s) {
    // star and mark remember the latest '*' and where its run ends. On a mismatch that run grows
    // by one character and matching resumes behind the star. For "*.txt" and "a.txt.txt" the first
    // ".txt" uses up the pattern with text left over, so the run grows until it covers "a.txt" and
    // the second ".txt" fits. Going back to the latest star is enough; earlier ones never need
    // another try.
    size_t p = 0, i = 0, star = std::string_view::npos, mark = 0;
    while (i < s.size()) {
        if (p < pat.size() && (pat[p] == '?' || pat[p] == s[i])) { ++p; ++i; }
        else if (p < pat.size() && pat[p] == '*') { star = p++; mark = i; }
        else if (star != std::string_view::npos) { p = star + 1; i = ++mark; }
        else return false;
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

std::string S(std::string_view v) { return std::string(v); }

std::string Hex(const unsigned char* md, unsigned int len) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // The high half of the byte comes first and leading zeros are kept, so 0x0a gives "0a" and
        // an MD5 digest has 32 characters.
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string Md5Hex(const void* data, size_t size) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!EVP_Digest(data, size, md, &len, EVP_md5(), nullptr)) throw std::runtime_error("MD5 digest failed");
    return Hex(md, len);
}

// The three whole-file writers: refuse an empty name, else replace the file, or log one line.
bool SafeWrite(const char* op, std::string_view file, std::string_view data) {
    // An empty name returns false without a log line, unlike a write that fails.
    if (file.empty()) return false;
    try {
        WriteReplacing(P(file), data, true);
        return true;
    } catch (const std::exception& e) {
        Logger::LogError(std::string(op) + " failed! path = " + S(file) + " with err = " + ErrMessage(e));
        return false;
    }
}

// The three whole-file readers: nothing for an empty name or a missing file, else the content
// turned into the result, or one line and nothing.
template <class Convert>
auto SafeRead(const char* op, std::string_view file, Convert convert) -> std::optional<decltype(convert(std::string()))> {
    if (!GameUtility::CheckFileExists(file)) return std::nullopt;
    try {
        // Reading can change the file's mode: missing owner read or write bits are added first, so
        // a file its owner could not read opens after all. If chmod fails, the read ends with the
        // log line and no result.
        ClearReadOnly(P(file));
        return convert(ReadAll(P(file)));
    } catch (const std::exception& e) {
        Logger::LogError(std::string(op) + " failed! path = " + S(file) + " with err = " + ErrMessage(e));
        return std::nullopt;
    }
}

}  // namespace

// ---- Paths ----

std::string GameUtility::FormatToUnityPath(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string GameUtility::FormatToSysFilePath(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::optional<std::string> GameUtility::FullPathToAssetPath(std::string_view full_path) {
    const std::string p = FormatToUnityPath(full_path);
    // Both paths are brought to forward slashes before comparing. With a data path of
    // "/proj/Assets", "/proj/Assets/a/b.png" becomes AssetsFolderName followed by "/a/b.png"; a
    // path that does not start that way gives nullopt.
    const std::string data = FormatToUnityPath(engine::Application::dataPath());
    if (data.empty() || p.compare(0, data.size(), data) != 0) return std::nullopt;
    // Only the leading data folder goes; the same text further down the path stays.
    return std::string(AssetsFolderName) + p.substr(data.size());
}

std::string GameUtility::GetFileExtension(std::string_view path) {
    const size_t sep = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot counts only in the last path component and with text behind it: "dir.v2/readme" and
    // "name." give "", while "a.b/Pic.PNG" gives ".png" with its dot, in lower case.
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep) || dot + 1 == path.size()) return "";
    std::string ext(path.substr(dot));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string GameUtility::CombinePath(std::string_view path1, std::string_view path2) {
    // One leading slash is dropped so that the second part is appended instead of starting a new
    // absolute path: "a" and "/b" give "a/b". The overloads with more parts do not do this.
    if (!path2.empty() && path2.front() == '/') path2.remove_prefix(1);
    return Join({path1, path2});
}

std::string GameUtility::CombinePath(std::string_view path1, std::string_view path2, std::string_view path3) {
    return Join({path1, path2, path3});
}

std::string GameUtility::CombinePath(std::string_view path1, std::string_view path2, std::string_view path3,
                                     std::string_view path4) {
    return Join({path1, path2, path3, path4});
}

bool GameUtility::CheckFileExists(std::string_view filename) { return !filename.empty() && IsFile(P(filename)); }

// ---- Listing and folders ----

std::optional<GameUtility::StringList> GameUtility::GetSpecifyFilesInFolder(std::string_view path,
                                                                            const std::optional<StringList>& extensions,
                                                                            bool exclude) {
    if (path.empty() || !IsDir(P(path))) return std::nullopt;
    StringList out;
    Walk(S(path),
         [&](const std::string& file, const std::string&) {
             if (extensions) {
                 // GetFileExtension returns lower case with the dot, so entries must look like
                 // ".png" to match.
                 const bool listed = std::find(extensions->begin(), extensions->end(), GetFileExtension(file)) != extensions->end();
                 // With exclude false the listed extensions are kept, with exclude true they are
                 // dropped. An empty list therefore keeps nothing or everything, while nullopt
                 // turns the filter off.
                 if (listed == exclude) return;
             }
             out.push_back(file);
         },
         [](const std::string&) {});
    return out;
}

std::optional<GameUtility::StringList> GameUtility::GetSpecifyFilesInFolder(std::string_view path, std::string_view pattern) {
    if (path.empty()) return std::nullopt;
    StringList out;
    // The pattern is matched against the file name alone, not the path. The folder is not checked
    // beforehand, so a missing one raises filesystem_error here instead of giving nullopt as the
    // extension overload does.
    Walk(S(path), [&](const std::string& file, const std::string& name) { if (Match(pattern, name)) out.push_back(file); },
         [](const std::string&) {});
    return out;
}

std::optional<GameUtility::StringList> GameUtility::GetAllFilesInFolder(std::string_view path) {
    return GetSpecifyFilesInFolder(path, std::nullopt, false);
}

GameUtility::StringList GameUtility::GetAllDirsInFolder(std::string_view path) {
    if (path.empty()) throw std::invalid_argument("The path is empty. (Parameter 'path')");
    StringList out;
    Walk(S(path), [](const std::string&, const std::string&) {}, [&](const std::string& dir) { out.push_back(dir); });
    return out;
}

void GameUtility::CheckFileAndCreateDirWhenNeeded(std::string_view filePath) {
    if (filePath.empty()) return;
    CreateParent(P(filePath));
}

void GameUtility::CheckDirAndCreateWhenNeeded(std::string_view folderPath) {
    if (folderPath.empty() || IsDir(P(folderPath))) return;
    fs::create_directories(P(folderPath));
}

void GameUtility::DeleteDirectory(std::string_view dirPath) {
    const fs::path root = P(dirPath);
    // Has to come before the folder test, which follows links: otherwise the contents of the
    // linked folder would be deleted.
    if (fs::is_symlink(root)) {  // a link to a folder: the link goes, the folder stays
        fs::remove(root);
        return;
    }
    if (!fs::is_directory(root)) throw fs::filesystem_error("delete folder", root, std::make_error_code(std::errc::no_such_file_or_directory));
    // Removing entries needs write and execute permission on the folder that holds them, so its
    // own mode is repaired before the listing.
    ClearReadOnly(root);
    std::vector<fs::path> files, dirs;
    for (const fs::directory_entry& e : fs::directory_iterator(root)) {
        // Links to folders are put with the files, so only the link is removed. Collecting the
        // entries first keeps deletions from disturbing the iterator.
        if (e.is_directory() && !e.is_symlink()) dirs.push_back(e.path());
        else files.push_back(e.path());
    }
    for (const fs::path& f : files) {
        ClearReadOnly(f);
        fs::remove(f);
    }
    for (const fs::path& d : dirs) DeleteDirectory(d.string());
    // remove takes only an empty folder, so this must follow the files and the recursive calls.
    fs::remove(root);
}

// ---- Safe operations ----

bool GameUtility::SafeWriteAllBytes(std::string_view outFile, const Bytes& outBytes) {
    return SafeWrite("SafeWriteAllBytes", outFile, {reinterpret_cast<const char*>(outBytes.data()), outBytes.size()});
}

bool GameUtility::SafeWriteAllLines(std::string_view outFile, const StringList& outLines) {
    std::string text;
    // Every line gets a newline, the last one too. An empty list writes an empty file.
    for (const std::string& line : outLines) (text += line) += '\n';
    return SafeWrite("SafeWriteAllLines", outFile, text);
}

bool GameUtility::SafeWriteAllText(std::string_view outFile, std::string_view text) {
    return SafeWrite("SafeWriteAllText", outFile, text);
}

bool GameUtility::SafeStreamWriteText(std::string_view path, std::string_view text) {
    if (path.empty()) return false;
    try {
        // The text is stored behind a UTF-8 byte-order mark, which SafeStreamRead takes off again.
        // A file without the owner's write bit is refused here, whereas the other whole-file
        // writers restore it.
        WriteReplacing(P(path), "\xEF\xBB\xBF" + S(text), false);
        return true;
    } catch (const std::exception& e) {
        Logger::LogError(ErrMessage(e));
        return false;
    }
}

bool GameUtility::SafeAppendToFile(std::string_view filename, std::string_view text) {
    try {
        if (filename.empty()) throw std::invalid_argument("Empty path name is not legal. (Parameter 'path')");
        const fs::path p = P(filename);
        CreateParent(p);
        // Has to be asked before open, which creates the file. symlink_status does not follow
        // links, so a dangling link counts as present and is not unlinked by the rollback.
        const bool existed = fs::exists(fs::symlink_status(p));
        Fd fd(::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
        if (fd.fd < 0) ThrowErrno("open", p);
        struct stat st;
        // The size before the append is where a failed write is cut back to.
        if (::fstat(fd.fd, &st) != 0) ThrowErrno("stat", p);
        try {
            WriteAll(fd.fd, text.data(), text.size(), p);
        } catch (...) {
            // Take back what part of the text got in.
            if (existed) (void)::ftruncate(fd.fd, st.st_size);
            else ::unlink(p.c_str());
            throw;
        }
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeAppendToFile failed! path = " + S(filename) + " with err = " + ErrMessage(e));
        return false;
    }
}

std::optional<GameUtility::Bytes> GameUtility::SafeReadAllBytes(std::string_view inFile) {
    return SafeRead("SafeReadAllBytes", inFile, [](std::string data) { return Bytes(data.begin(), data.end()); });
}

std::optional<GameUtility::StringList> GameUtility::SafeReadAllLines(std::string_view inFile) {
    return SafeRead("SafeReadAllLines", inFile, [](std::string data) {
        const std::string text = DecodeText(data);
        StringList lines;
        size_t start = 0;
        while (start < text.size()) {
            // "\r\n", "\n" and a lone "\r" each end a line. "a\r\nb\n" yields "a" and "b": the
            // pair is skipped as one, and a break at the very end adds no empty line. Blank lines
            // in between are kept.
            size_t br = text.find_first_of("\r\n", start);
            if (br == std::string::npos) {
                lines.push_back(text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, br - start));
            start = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
        }
        return lines;
    });
}

std::optional<std::string> GameUtility::SafeReadAllText(std::string_view inFile) {
    return SafeRead("SafeReadAllText", inFile, [](std::string data) { return DecodeText(data); });
}

// Returns "" for a missing file, a failed read and an empty file alike. The file's mode is left as
// it is.
std::string GameUtility::SafeStreamRead(std::string_view path) {
    if (!CheckFileExists(path)) return "";
    try {
        return DecodeText(ReadAll(P(path)));
    } catch (const std::exception& e) {
        Logger::LogError(ErrMessage(e));
        return "";
    }
}

bool GameUtility::SafeClearDir(std::string_view folderPath) {
    if (folderPath.empty()) return true;
    try {
        // If the path is a link to a folder, the link alone is removed and a new empty folder
        // takes its place; the linked folder keeps its contents. A missing folder is simply
        // created.
        if (IsDir(P(folderPath))) DeleteDirectory(folderPath);
        fs::create_directories(P(folderPath));
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeClearDir failed! path = " + S(folderPath) + " with err = " + ErrMessage(e));
        return false;
    }
}

bool GameUtility::SafeDeleteDir(std::string_view folderPath) {
    try {
        // An empty name or a folder that does not exist counts as success, so repeated calls are
        // harmless.
        if (!folderPath.empty() && IsDir(P(folderPath))) DeleteDirectory(folderPath);
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeDeleteDir failed! path = " + S(folderPath) + " with err: " + ErrMessage(e));
        return false;
    }
}

bool GameUtility::SafeCopyDir(std::string_view fromDir, std::string_view toDir, const std::optional<StringList>& extensions,
                              bool exclude) {
    try {
        if (fromDir.empty()) throw std::invalid_argument("The source folder name is empty.");
        // The list is complete before the first copy, so files written to a toDir inside fromDir
        // are not picked up again. Only files are listed, hence empty folders do not appear in the
        // copy.
        auto files = GetSpecifyFilesInFolder(fromDir, extensions, exclude);
        if (!files) throw fs::filesystem_error("copy folder", P(fromDir), std::make_error_code(std::errc::no_such_file_or_directory));
        size_t failed = 0;
        for (const std::string& file : *files) {
            // Listed paths begin with fromDir: swap that prefix for toDir.
            std::string rest = file.substr(fromDir.size());
            // With "src" and "dst", "src/a.txt" leaves "/a.txt" and gives "dst/a.txt". With "src/"
            // the rest is "a.txt" and lacks its slash, which is added here.
            if (!rest.empty() && rest.front() != '/' && !toDir.empty() && toDir.back() != '/') rest.insert(0, "/");
            const std::string target = S(toDir) + rest;
            // One failed file does not stop the others. Each is logged by SafeCopyFile, and the
            // total then makes the whole call return false.
            if (!SafeCopyFile(file, target)) ++failed;
        }
        if (failed > 0)
            throw std::runtime_error(std::to_string(failed) + " of " + std::to_string(files->size()) + " files could not be copied");
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeCopyDir failed! fromDir = " + S(fromDir) + ", toDir = " + S(toDir) + ", with err = " + ErrMessage(e));
        return false;
    }
}

bool GameUtility::SafeCopyFile(std::string_view fromFile, std::string_view toFile) {
    // A missing source returns false without a log line.
    if (!CheckFileExists(fromFile)) return false;
    try {
        if (toFile.empty()) throw std::invalid_argument("Empty path name is not legal. (Parameter 'destFileName')");
        const fs::path to = P(toFile);
        CreateParent(to);
        CopyReplacing(P(fromFile), to);
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeCopyFile failed! formFile = " + S(fromFile) + ", toFile = " + S(toFile) + ", with err = " + ErrMessage(e));
        return false;
    }
}

bool GameUtility::SafeDeleteFile(std::string_view filePath) {
    try {
        if (filePath.empty()) return true;
        const fs::path p = P(filePath);
        // Looks at the entry itself, so a dangling link is still found and removed. Missing
        // entries and folders return true untouched.
        const auto st = fs::symlink_status(p);
        if (!fs::exists(st) || fs::is_directory(st)) return true;
        ClearReadOnly(p);
        fs::remove(p);
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeDeleteFile failed! path = " + S(filePath) + " with err: " + ErrMessage(e));
        return false;
    }
}

bool GameUtility::SafeRenameFile(std::string_view sourceFileName, std::string_view destFileName) {
    if (sourceFileName.empty()) return false;
    try {
        const fs::path from = P(sourceFileName);
        // A missing source is reported as success with nothing renamed.
        if (!IsFile(from)) return true;
        if (destFileName.empty()) throw std::invalid_argument("Empty path name is not legal. (Parameter 'destFileName')");
        const fs::path to = P(destFileName);
        if (IsDir(to)) throw fs::filesystem_error("rename", to, std::make_error_code(std::errc::is_a_directory));
        ClearReadOnly(from);
        // rename replaces the target in one step; across file systems copy beside it first.
        if (::rename(from.c_str(), to.c_str()) != 0) {
            // EXDEV means that source and target lie on different file systems. The source is
            // removed only after the copy has fully replaced the target, so a failed copy loses
            // nothing.
            if (errno != EXDEV) ThrowErrno("rename", from);
            CopyReplacing(from, to);
            fs::remove(from);
        }
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("SafeRenameFile failed! path = " + S(sourceFileName) + " with err: " + ErrMessage(e));
        return false;
    }
}

// ---- Digests ----

std::string GameUtility::GetStingHash(const Bytes& content) { return Md5Hex(content.data(), content.size()); }

std::string GameUtility::GetHashWithString(std::string_view content) { return Md5Hex(content.data(), content.size()); }

std::string GameUtility::GetFileHash(std::string_view filename) {
    if (!CheckFileExists(filename)) return "";
    try {
        const fs::path p = P(filename);
        Fd in(OpenForReading(p));
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!ctx || !EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr)) throw std::runtime_error("MD5 digest failed");
        // Feeding the digest chunk by chunk keeps memory use constant for large files. The raw
        // bytes are hashed, so a byte-order mark counts and the result can differ from
        // GetHashWithString of the decoded text.
        ReadChunks(in.fd, p, [&](const char* d, size_t n) { EVP_DigestUpdate(ctx.get(), d, n); });
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx.get(), md, &len);
        return Hex(md, len);
    } catch (const std::exception& e) {
        Logger::LogError("Compute file hash fialed. err: " + ErrMessage(e));
        // A failed read gives the same "" as a missing file; only the log line tells them apart.
        return "";
    }
}
