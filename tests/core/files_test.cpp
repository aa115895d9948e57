// File, folder, path and digest helpers on a temporary tree: refusals, failure lines, read-only
// files, links, and failures half way through a write or a copy.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameUtility.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;
using engine::testing::LogCapture;
using engine::testing::TempDir;
using GU = GameUtility;

namespace {

// Runs the GameUtility file helpers on real files and checks the return value, the bytes on disk
// and the lines logged. Read and Write use plain streams, so the helpers are not judged by their
// own output. MakeReadOnly and FileSizeLimit provoke special cases and failures, and Leftovers
// shows whether temporary files stayed behind. FileSizeLimit and ScopedCwd change state of the
// whole process and undo the limit and the folder in their destructors, so each must live no
// longer than the steps that need it.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives an empty string as well, so tests check existence
    // separately where the difference matters.
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is complete before
    // the next step.
    std::ofstream(p, std::ios::binary) << s;
}

// Looks at the permission bit instead of trying to write, because root may write to a read-only
// file anyway.
bool OwnerWritable(const fs::path& p) { return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none; }

void MakeReadOnly(const fs::path& p) {
    // Takes away just the three write bits; the file stays readable.
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
}

// Names in a folder that are not the expected ones (temporary files left behind).
std::vector<std::string> Leftovers(const fs::path& dir, std::initializer_list<std::string> expected) {
    std::vector<std::string> out;
    // Looks at this folder only, not below it, and in no fixed order.
    for (auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), n) == expected.end()) out.push_back(n);
    }
    return out;
}

// Caps the size of files this process may write, so a write fails part way (as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when the limit is passed; ignored, it lets the
        // write fail with an error the helper can handle. The destructor restores only the limit,
        // so the signal stays ignored.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        // Only the soft limit is lowered. The hard one stays as it was, since an ordinary process
        // could not raise it again.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// Runs the test body with the current folder set to dir.
class ScopedCwd {
public:
    // old_ is filled in the initializer list, so the previous folder is known before the body
    // changes it.
    explicit ScopedCwd(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(old_); }

private:
    fs::path old_;
};

}  // namespace

TEST(PathTest, CombineAndFormat) {
    struct Case { std::string got, want; };
    // The two-part form drops one leading "/" of its second part, so "//b" is still rooted and
    // replaces "a". The longer forms drop none: "x", "y/", "/z", "w" gives "/z/w". Empty parts add
    // nothing. An extension is lower-cased and starts at the last dot of the file name, so the dot
    // in "X.d/Y" does not count, and a dot at the very end gives "".
    const Case cases[] = {
        {GU::CombinePath("a", "/b"), "a/b"},
        {GU::CombinePath("a/", "b"), "a/b"},
        {GU::CombinePath("a", "//b"), "/b"},  // only one leading "/" is dropped
        {GU::CombinePath("", "b"), "b"},
        {GU::CombinePath("a", ""), "a"},
        {GU::CombinePath("a\\x", "b\\c"), "a/x/b/c"},
        {GU::CombinePath("x", "/b", "c"), "/b/c"},
        {GU::CombinePath("x", "y", "", "z"), "x/y/z"},
        {GU::CombinePath("x", "y/", "/z", "w"), "/z/w"},
        {GU::FormatToUnityPath("a\\b\\c"), "a/b/c"},
        {GU::FormatToSysFilePath("a/b/c"), "a\\b\\c"},
        {GU::GetFileExtension("X/Y.PNG"), ".png"},
        {GU::GetFileExtension("X/Y.tar.Gz"), ".gz"},
        {GU::GetFileExtension("X.d/Y"), ""},
        {GU::GetFileExtension("X/Y."), ""},
        {GU::GetFileExtension(""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(PathTest, FullPathToAssetPathRemovesTheLeadingDataFolderOnly) {
    engine::testing::ScopedEngine world;
    const std::string data = GU::FormatToUnityPath(engine::Application::dataPath());
    EXPECT_EQ(GU::FullPathToAssetPath(data + "/Sub/x.png"), "Assets/Sub/x.png");
    // The data folder occurs twice in this path; replacing every occurrence would damage the
    // second one.
    EXPECT_EQ(GU::FullPathToAssetPath(data + "/copy" + data + "/x.png"), "Assets/copy" + data + "/x.png");
    EXPECT_EQ(GU::FullPathToAssetPath("/elsewhere/x.png"), std::nullopt);
}

TEST(FilesTest, WritesCreateFoldersAndReplaceReadOnlyFiles) {
    TempDir tmp;
    LogCapture logs;
    const fs::path f = tmp.path() / "a" / "b" / "c.bin";
    // Neither "a" nor "b" exists yet, so the write has to create both.
    ASSERT_TRUE(GU::SafeWriteAllBytes(f.string(), {1, 2, 3}));
    EXPECT_EQ(Read(f), std::string("\x01\x02\x03", 3));

    MakeReadOnly(f);
    ASSERT_TRUE(GU::SafeWriteAllText(f.string(), "text"));
    EXPECT_EQ(Read(f), "text");
    EXPECT_TRUE(OwnerWritable(f)) << "the read-only flag is cleared";

    ASSERT_TRUE(GU::SafeWriteAllLines(f.string(), {"x", "", "y"}));
    // Each line gets its own line feed, the last one too, and an empty entry stays as an empty
    // line.
    EXPECT_EQ(Read(f), "x\n\ny\n");
    // An empty path is refused by the return value alone; the next check relies on no error line
    // having been written.
    EXPECT_FALSE(GU::SafeWriteAllBytes("", {1}));
    EXPECT_TRUE(logs.messages(engine::LogType::Error).empty());
    EXPECT_TRUE(Leftovers(f.parent_path(), {"c.bin"}).empty());

    // A folder where the file should be: one line in the operation's own form.
    fs::create_directories(tmp.path() / "dir");
    EXPECT_FALSE(GU::SafeWriteAllBytes((tmp.path() / "dir").string(), {1}));
    // Only the start of the line is compared, because the text after "with err = " comes from the
    // system.
    EXPECT_EQ(logs.count(engine::LogType::Error, "SafeWriteAllBytes failed! path = " + (tmp.path() / "dir").string() + " with err = "), 1);
}

// Where no temporary can be made beside the target (here: its name would be too long; a folder the
// caller may not write does the same) the file is written in place, and a failure names the target.
TEST(FilesTest, WritesInPlaceWhereNoTemporaryFitsAndNameTheTarget) {
    TempDir tmp;
    LogCapture logs;
    // 250 characters still fit the usual limit of 255 for a file name, but not with the suffix of
    // a temporary added.
    const fs::path f = tmp.path() / std::string(250, 'n');
    Write(f, "old");
    ASSERT_TRUE(GU::SafeWriteAllText(f.string(), "new"));
    EXPECT_EQ(Read(f), "new");
    const fs::path src = tmp.path() / "src.txt";
    Write(src, "copied");
    ASSERT_TRUE(GU::SafeCopyFile(src.string(), f.string()));
    EXPECT_EQ(Read(f), "copied");
    // The stream writer goes through the same fallback and still puts its byte-order mark in
    // front.
    ASSERT_TRUE(GU::SafeStreamWriteText(f.string(), "bom"));
    EXPECT_EQ(Read(f), "\xEF\xBB\xBF" "bom");
    EXPECT_TRUE(logs.messages(engine::LogType::Error).empty());
    EXPECT_TRUE(Leftovers(tmp.path(), {f.filename().string(), "src.txt"}).empty());

    // The folder's name is again too long for a temporary, so the write is tried in place and
    // fails there. The message must give the path the caller knows, not that of a temporary.
    const fs::path d = tmp.path() / std::string(250, 'd');
    fs::create_directories(d);
    EXPECT_FALSE(GU::SafeWriteAllBytes(d.string(), {1}));
    ASSERT_EQ(logs.messages(engine::LogType::Error).size(), 1u);
    const std::string line = logs.messages(engine::LogType::Error)[0];
    EXPECT_NE(line.find("with err = "), std::string::npos);
    EXPECT_NE(line.find("'" + d.string() + "'"), std::string::npos) << line;
    EXPECT_EQ(line.find(".tmp-"), std::string::npos) << line;

    if (::geteuid() != 0) {  // permissions bind only other users than root
        const fs::path locked = tmp.path() / "locked";
        Write(locked / "w.txt", "old");
        // Without write permission on the folder no new file can be made in it, but the existing
        // file can still be opened and rewritten.
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_TRUE(GU::SafeWriteAllText((locked / "w.txt").string(), "new"));
        EXPECT_EQ(Read(locked / "w.txt"), "new");
        // The permission comes back so that the folder's content can be deleted afterwards.
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(FilesTest, TextEncodingByteOrderMarkAndLines) {
    TempDir tmp;
    LogCapture logs;
    const fs::path f = tmp.path() / "t.txt";
    ASSERT_TRUE(GU::SafeStreamWriteText(f.string(), "h\xC3\xA9llo"));
    EXPECT_EQ(Read(f), "\xEF\xBB\xBFh\xC3\xA9llo");
    // Both readers drop the mark that the stream writer put in front.
    EXPECT_EQ(GU::SafeReadAllText(f.string()), "h\xC3\xA9llo");
    EXPECT_EQ(GU::SafeStreamRead(f.string()), "h\xC3\xA9llo");

    // Stream writes do not clear read-only: the old content stays and the line is the message alone.
    MakeReadOnly(f);
    EXPECT_FALSE(GU::SafeStreamWriteText(f.string(), "new"));
    EXPECT_EQ(GU::SafeReadAllText(f.string()), "h\xC3\xA9llo");
    ASSERT_EQ(logs.messages(engine::LogType::Error).size(), 1u);
    EXPECT_EQ(logs.messages(engine::LogType::Error)[0].find("Safe"), std::string::npos);

    // CR LF, a lone LF and a lone CR each end a line. Two in a row give an empty entry, the final
    // one adds none, and the byte-order mark does not reach the first line.
    Write(f, "\xEF\xBB\xBF" "a\r\nb\n\nc\rd\n");
    EXPECT_EQ(GU::SafeReadAllLines(f.string()), (GU::StringList{"a", "b", "", "c", "d"}));
    Write(f, "x\xFFy");
    EXPECT_EQ(GU::SafeReadAllText(f.string()), "x\xEF\xBF\xBDy");

    const fs::path app = tmp.path() / "new" / "log.txt";
    ASSERT_TRUE(GU::SafeAppendToFile(app.string(), "one"));
    ASSERT_TRUE(GU::SafeAppendToFile(app.string(), "two"));
    // Appending creates the missing folder and file and adds neither a line break nor a byte-order
    // mark.
    EXPECT_EQ(Read(app), "onetwo");
    // Drops the error line left by the refused stream write above.
    logs.clear();
    EXPECT_FALSE(GU::SafeAppendToFile("", "x"));
    // An empty path does write a line here, unlike with SafeWriteAllBytes.
    EXPECT_EQ(logs.count(engine::LogType::Error, "SafeAppendToFile failed!"), 1);
}

TEST(FilesTest, MissingInputsAreRefusedWithoutALine) {
    TempDir tmp;
    LogCapture logs;
    const std::string missing = (tmp.path() / "nope.txt").string();
    EXPECT_EQ(GU::SafeReadAllText(missing), std::nullopt);
    EXPECT_EQ(GU::SafeReadAllBytes(missing), std::nullopt);
    EXPECT_EQ(GU::SafeReadAllLines(""), std::nullopt);
    EXPECT_EQ(GU::SafeReadAllText(tmp.str()), std::nullopt) << "a folder is not a file";
    // The stream reader answers a missing file with an empty text, where the other readers return
    // an empty optional.
    EXPECT_EQ(GU::SafeStreamRead(missing), "");
    // Deleting what is not there counts as done, for files, folders and the empty path alike.
    EXPECT_TRUE(GU::SafeDeleteFile(missing));
    EXPECT_TRUE(GU::SafeDeleteDir((tmp.path() / "nodir").string()));
    EXPECT_TRUE(GU::SafeDeleteDir(""));
    EXPECT_TRUE(GU::SafeClearDir(""));
    EXPECT_FALSE(GU::SafeCopyFile(missing, (tmp.path() / "x").string()));
    EXPECT_FALSE(GU::SafeRenameFile("", "x"));
    // Renaming a missing source also counts as success, so true does not prove that the target
    // exists; the next line shows it does not.
    EXPECT_TRUE(GU::SafeRenameFile(missing, (tmp.path() / "x").string()));
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));
    EXPECT_EQ(GU::GetFileHash(missing), "");
    EXPECT_FALSE(GU::CheckFileExists(""));
    EXPECT_FALSE(GU::CheckFileExists(tmp.str()));
    EXPECT_TRUE(logs.all().empty());
}

TEST(FilesTest, FailureHalfWayThroughAWriteKeepsTheOldFile) {
    TempDir tmp;
    LogCapture logs;
    const fs::path f = tmp.path() / "big.bin";
    const fs::path src = tmp.path() / "src.bin";
    Write(f, "old content");
    Write(src, std::string(300000, 's'));
    // 300000 bytes against a limit of 100000, so each write starts well and breaks off part way.
    GU::Bytes big(300000, 7);
    {
        FileSizeLimit limit(100000);
        EXPECT_FALSE(GU::SafeWriteAllBytes(f.string(), big));
        EXPECT_FALSE(GU::SafeCopyFile(src.string(), f.string()));
        // An append that breaks off has to take back the part already added, or the comparison
        // with "old content" below would fail.
        EXPECT_FALSE(GU::SafeAppendToFile(f.string(), std::string(200000, 'x')));
        // This file did not exist before, so it must be gone after the failure; Leftovers would
        // name it otherwise.
        EXPECT_FALSE(GU::SafeAppendToFile((tmp.path() / "fresh.txt").string(), std::string(200000, 'x')));
    }
    EXPECT_EQ(Read(f), "old content");
    EXPECT_TRUE(Leftovers(tmp.path(), {"big.bin", "src.bin"}).empty());
    EXPECT_EQ(logs.count("SafeWriteAllBytes failed! path = " + f.string()), 1);
    EXPECT_EQ(logs.count("SafeCopyFile failed! formFile = " + src.string() + ", toFile = " + f.string() + ", with err = "), 1);
    EXPECT_EQ(logs.count("SafeAppendToFile failed!"), 2);
}

TEST(FilesTest, CopyAndRenameReplaceTheTargetOnlyWhenTheyCan) {
    TempDir tmp;
    LogCapture logs;
    const fs::path a = tmp.path() / "a.txt", b = tmp.path() / "sub" / "b.txt";
    Write(a, "A");
    ASSERT_TRUE(GU::SafeCopyFile(a.string(), b.string()));
    EXPECT_EQ(Read(b), "A");
    Write(a, "A2");
    MakeReadOnly(b);
    ASSERT_TRUE(GU::SafeCopyFile(a.string(), b.string())) << "over a read-only target";
    EXPECT_EQ(Read(b), "A2");

    // A folder in the target's place: the copy and the move fail and the source stays.
    fs::create_directories(tmp.path() / "blocked");
    // The file inside keeps the folder from being empty, so nothing could replace it unnoticed.
    Write(tmp.path() / "blocked" / "inner", "i");
    EXPECT_FALSE(GU::SafeCopyFile(a.string(), (tmp.path() / "blocked").string()));
    EXPECT_FALSE(GU::SafeRenameFile(a.string(), (tmp.path() / "blocked").string()));
    EXPECT_EQ(logs.count("SafeRenameFile failed! path = " + a.string() + " with err: "), 1);
    EXPECT_EQ(Read(a), "A2");
    EXPECT_EQ(Read(tmp.path() / "blocked" / "inner"), "i");

    // Writes go through a link to the file it names.
    fs::create_symlink(b, tmp.path() / "link.txt");
    ASSERT_TRUE(GU::SafeWriteAllText((tmp.path() / "link.txt").string(), "via link"));
    // Renaming a temporary over the link's own path would have turned the link into a plain file
    // and left b unchanged.
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "link.txt"));
    EXPECT_EQ(Read(b), "via link");

    // A read-only source can still be moved, and it replaces the text just written through the
    // link.
    MakeReadOnly(a);
    ASSERT_TRUE(GU::SafeRenameFile(a.string(), b.string()));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(Read(b), "A2");
}

TEST(FilesTest, CopyDirFiltersByExtensionAndReplacesOnlyTheLeadingFolder) {
    TempDir tmp;
    // Declared after the TempDir, so it is destroyed first and the process leaves the folder
    // before that is removed.
    ScopedCwd cwd(tmp.path());
    Write("src/a.png", "1");
    Write("src/b.TXT", "2");
    // The folder name "src" comes up again deeper down; replacing it everywhere would put the copy
    // into out/nested/out.
    Write("src/nested/src/c.png", "3");
    ASSERT_TRUE(GU::SafeCopyDir("src", "out", GU::StringList{".png"}));
    // Extensions are lower-cased before they are compared with the list, which is why ".txt" picks
    // b.TXT further on.
    EXPECT_EQ(Read("out/a.png"), "1");
    EXPECT_EQ(Read("out/nested/src/c.png"), "3");
    EXPECT_FALSE(fs::exists("out/b.TXT"));
    EXPECT_FALSE(fs::exists("out/nested/out"));

    ASSERT_TRUE(GU::SafeCopyDir("src/", "out3", GU::StringList{".txt"}));
    EXPECT_EQ(Read("out3/b.TXT"), "2") << "a source name ending in / keeps the separator";

    ASSERT_TRUE(GU::SafeCopyDir("src", "out2", GU::StringList{".png"}, true));
    // With the true flag the list names what to leave out, so both ".png" files are skipped and
    // only b.TXT arrives.
    EXPECT_EQ(GU::GetAllFilesInFolder("out2"), (GU::StringList{"out2/b.TXT"}));

    // The list entries are compared exactly: an upper-case entry matches nothing.
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("src", GU::StringList{".TXT"}), GU::StringList{});
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("src", GU::StringList{".txt"}), GU::StringList{"src/b.TXT"});
    // No filter means all files, at every depth, and the "/" at the end of the folder's name is
    // not doubled.
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("src/", std::nullopt),
              (GU::StringList{"src/a.png", "src/b.TXT", "src/nested/src/c.png"}));
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("src", std::string_view("*.png")), (GU::StringList{"src/a.png", "src/nested/src/c.png"}));
    // The explicit string_view selects the overload that takes a pattern for the file name. "?"
    // stands for exactly one character, which fits a, b and c.
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("src", std::string_view("?.*")), (GU::StringList{"src/a.png", "src/b.TXT", "src/nested/src/c.png"}));
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("missing", std::nullopt), std::nullopt);
    EXPECT_EQ(GU::GetSpecifyFilesInFolder("", std::string_view("*")), std::nullopt);
    // With a pattern a missing folder throws, while the list form returns an empty optional and an
    // empty folder name does so in the pattern form too.
    EXPECT_THROW(GU::GetSpecifyFilesInFolder("missing", std::string_view("*")), std::exception);
    // Folders at every depth are listed, but not the starting folder itself.
    EXPECT_EQ(GU::GetAllDirsInFolder("src"), (GU::StringList{"src/nested", "src/nested/src"}));
    EXPECT_THROW(GU::GetAllDirsInFolder("missing"), std::exception);
}

TEST(FilesTest, CopyDirReportsFilesThatFailedAndCopiesTheRest) {
    TempDir tmp;
    LogCapture logs;
    const std::string from = (tmp.path() / "from").string(), to = (tmp.path() / "to").string();
    Write(tmp.path() / "from" / "1.txt", "1");
    Write(tmp.path() / "from" / "2.txt", "2");
    Write(tmp.path() / "from" / "3.txt", "3");
    fs::create_directories(tmp.path() / "to" / "2.txt" / "x");  // a folder where 2.txt should go
    EXPECT_FALSE(GU::SafeCopyDir(from, to));
    EXPECT_EQ(Read(tmp.path() / "to" / "1.txt"), "1");
    EXPECT_EQ(Read(tmp.path() / "to" / "3.txt"), "3");
    EXPECT_EQ(logs.count("SafeCopyFile failed! formFile = " + from + "/2.txt"), 1);
    // A failed file gets its own line, the copying goes on, and one closing line gives the count.
    // The result is false although two files arrived.
    EXPECT_EQ(logs.count("SafeCopyDir failed! fromDir = " + from + ", toDir = " + to + ", with err = 1 of 3 files"), 1);

    logs.clear();
    EXPECT_FALSE(GU::SafeCopyDir((tmp.path() / "none").string(), to));
    EXPECT_FALSE(GU::SafeCopyDir("", to));
    EXPECT_EQ(logs.count(engine::LogType::Error, "SafeCopyDir failed! fromDir = "), 2);
}

TEST(FilesTest, DeleteDirectoryRemovesLinksWithoutFollowingThem) {
    TempDir tmp;
    const fs::path tree = tmp.path() / "tree", outside = tmp.path() / "outside";
    Write(outside / "keep.txt", "keep");
    Write(tree / "ro.txt", "r");
    MakeReadOnly(tree / "ro.txt");
    Write(tree / "sub" / "deep" / "f.txt", "f");
    fs::create_directory_symlink(outside, tree / "sub" / "link");
    fs::create_symlink(outside / "keep.txt", tree / "filelink");
    GU::DeleteDirectory(tree.string());
    // symlink_status does not follow links, so a leftover dangling link would be noticed too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(Read(outside / "keep.txt"), "keep");

    // The folder is gone by now: DeleteDirectory throws for that, where SafeDeleteDir treats it as
    // success.
    EXPECT_THROW(GU::DeleteDirectory(tree.string()), std::exception);
    EXPECT_TRUE(GU::SafeDeleteDir(outside.string()));
    EXPECT_FALSE(fs::exists(outside));

    Write(tree / "x" / "y.txt", "y");
    ASSERT_TRUE(GU::SafeClearDir(tree.string()));
    // Clearing empties the folder but keeps the folder itself.
    EXPECT_TRUE(fs::is_directory(tree));
    EXPECT_TRUE(fs::is_empty(tree));
    GU::CheckFileAndCreateDirWhenNeeded((tree / "p" / "q" / "file.txt").string());
    GU::CheckDirAndCreateWhenNeeded((tree / "r" / "s").string());
    EXPECT_TRUE(fs::is_directory(tree / "p" / "q"));
    // For a file path only the folders above it are created, never the file; the folder variant
    // creates the whole path.
    EXPECT_FALSE(fs::exists(tree / "p" / "q" / "file.txt"));
    EXPECT_TRUE(fs::is_directory(tree / "r" / "s"));
}

TEST(DigestTest, Md5OfBytesTextsAndFiles) {
    TempDir tmp;
    EXPECT_EQ(GU::GetStingHash({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GU::GetHashWithString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(GU::GetStingHash({'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
    // The digest is taken over the UTF-8 bytes, so the two characters count as three bytes.
    EXPECT_EQ(GU::GetHashWithString("h\xC3\xA9"), GU::GetStingHash({'h', 0xC3, 0xA9}));

    const fs::path f = tmp.path() / "ro.txt";
    Write(f, "abc");
    MakeReadOnly(f);
    EXPECT_EQ(GU::GetFileHash(f.string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_FALSE(OwnerWritable(f)) << "hashing does not touch the file's flags";

    // A file that can only ever be opened for reading (even by the superuser).
    const char* sysFile = "/sys/devices/system/cpu/online";
    // The path exists only on some systems, so the check is left out elsewhere.
    if (fs::exists(sysFile)) {
        LogCapture logs;
        // The content differs between machines, so it is compared with the digest of what Read
        // finds. Files of this kind report a size that is not their real length, so hashing has to
        // read to the end instead of relying on it.
        EXPECT_EQ(GU::GetFileHash(sysFile), GU::GetHashWithString(Read(sysFile)));
        EXPECT_TRUE(logs.all().empty());
    }
}
