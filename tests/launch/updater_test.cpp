// The resource updater's download-and-verify routines, each on its own, against a real HTTP server
// on loopback that stores files under their digests; the server is hostile in most cases.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleUtility.h"
#include "core/AppConst.h"
#include "core/GameUtility.h"
#include "launch/AssetbundleUpdater.h"
#include "launch/LaunchDialog.h"
#include "launch/PatchManifest.h"
#include "localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "core/Logger.h"
#include "engine/WebRequest.h"
#include "tests/launch/UpdateSupport.h"
#include "tests/support/Gzip.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LuaTest.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;
using engine::LogType;

namespace {

// The routine is moved into this coroutine's frame, so it lives as long as the wait. The flag is
// written only once the awaited routine has returned; one that is still suspended leaves it false,
// which is how the frame loops below tell an unfinished pass from a finished one.
engine::Routine Then(engine::Routine r, bool* done) {
    co_await std::move(r);
    *done = true;
}

// Serves as the digest in published entries and as the expected value for
// GameUtility::GetFileHash, so the hash of a text and the hash of a file holding that text have to
// come out in the same form.
std::string Md5(const std::string& s) { return GameUtility::GetHashWithString(s); }

// Asks the same helper the installer side offers, so server and client agree on the layout. The
// file name itself does not survive: "a.ab" maps to the bare digest, "ui/a.ab" to "ui/" plus the
// digest, and two files of one directory with equal content share one path.
std::string ServerPath(const std::string& name, const std::string& digest) {
    return ResourceInstall::ServerPath(name, digest);
}

// A resource server: files by path, what was asked for, and how many requests ran at once.
class ResourceServer {
public:
    // The handler is registered before Start, so no request can arrive without a route. The
    // captured group leaves out the leading slash, which is why the files and counts are keyed
    // "manifest.bytes" and not "/manifest.bytes". The handler runs on the server's threads and
    // uses this object.
    ResourceServer() {
        srv.server().Get("/(.*)", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        srv.Start();
    }
    // The server's threads stop before the files and counts they read go.
    ~ResourceServer() { srv.Stop(); }
    // Publishes an entry: its file under its digest, and its line in the manifest.
    void Publish(const std::string& name, const std::string& content) {
        // The digest is taken from the content given here. A test that wants a mismatch publishes
        // first and then overwrites the stored body with Put, which leaves the entry's digest
        // alone.
        std::string d = Md5(content);
        Put(ServerPath(name, d), content);
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        p->size = static_cast<int32_t>(content.size());
        p->hash = d;
        manifest.UpdateAsset(p);
        // The whole manifest is rendered again after each entry, so what is served matches the
        // entries published so far. Fields changed directly on the manifest member reach clients
        // only after another PutManifest.
        PutManifest(manifest.ToJson());
    }
    // Replaces the served text only; the manifest member stays as it is. This lets a test serve
    // text that no PatchManifest would produce.
    void PutManifest(const std::string& text) { Put("manifest.bytes", text); }
    void Put(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(mu_);
        files_[path] = body;
    }
    // Counts requests that were answered with 404 as well. A path that was never asked for is
    // inserted with zero by the lookup, so even this read changes the map and needs the lock.
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mu_);
        return hits_[path];
    }
    // Ends with a slash, so a server path can be appended directly, as the expected log lines
    // below do.
    std::string base() const { return srv.url("/"); }

    // A special answer for one path: "404", "stall", "truncate", "once-404" (404 the first time),
    // "endless" (a chunked body without end), "gzip" (the stored bytes sent as a gzip body).
    std::map<std::string, std::string> behaviour;
    // The test's own picture of the server's manifest. Serve does not read it; it answers from the
    // text stored in files_.
    PatchManifest manifest;
    // Atomic because several handler threads change them at once without taking mu_. The maximum
    // only grows during the life of one server.
    std::atomic<int> inFlight{0}, maxInFlight{0};
    glyph_test::LocalHttpServer srv;

private:
    // Counts the request, copies what it needs under the lock, then answers without it. Sleeping
    // or building a reply while holding mu_ would make requests wait for each other and spoil the
    // count of simultaneous ones.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        int now = ++inFlight;
        // Raises the maximum without a lock. With now = 3 and seen = 2, a thread that stores 3
        // first makes the exchange fail; seen is then reloaded as 3, 3 > 3 is false and the loop
        // ends. A spurious failure just tries again.
        for (int seen = maxInFlight; now > seen && !maxInFlight.compare_exchange_weak(seen, now);) {}
        srv.Nap(30);  // long enough for the client to start its other requests
        std::string path = req.matches[1], body, how;
        bool found = false;
        int hit = 0;
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Counted before the answer is chosen, so the first request for a path sees hit == 1.
            // That is what makes "once-404" fail exactly the first time and serve the file from
            // the second on.
            hit = ++hits_[path];
            auto b = behaviour.find(path);
            if (b != behaviour.end()) how = b->second;
            auto f = files_.find(path);
            if (f != files_.end()) {
                found = true;
                body = f->second;
            }
        }
        // No branch below matches "stall": after the nap the request gets the ordinary answer, or
        // 404 if the path has no file. A client that times out earlier never sees it.
        if (how == "stall") srv.Nap(60000);
        // A path without a stored file gets 404 whatever special answer was set for it, so the
        // branches below may rely on body having been filled from files_.
        if (!found || how == "404" || (how == "once-404" && hit == 1)) {
            res.status = 404;
        } else if (how == "endless") {
            // Far more than the entry's size, a piece at a time, until the client gives up.
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                static const std::string piece(64 * 1024, 'z');
                // Returning false ends the reply. The stopping check matters because a client that
                // kept reading would otherwise hold this handler thread and the server could not
                // finish stopping.
                if (srv.stopping() || !sink.write(piece.data(), piece.size())) return false;
                srv.Nap(5);
                return true;
            });
        } else if (how == "gzip") {
            // The stored bytes are the gzip form of the body.
            res.set_header("Content-Encoding", "gzip");
            // The bytes go out exactly as stored; only the header tells the client to inflate
            // them. The caller therefore has to Put data that is already compressed.
            res.set_content(body, "application/octet-stream");
        } else if (how == "truncate") {
            // Promises the whole body, sends half of it and closes the connection.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The provider is called again until the promised length
                                         // is reached. For 4000 bytes the first call writes 2000;
                                         // the second comes with offset 2000 and returns false,
                                         // which drops the connection short of the announced
                                         // length. The body is captured by copy because the
                                         // provider runs after Serve has returned and its locals
                                         // are gone.
                                         if (offset > 0) return false;
                                         sink.write(body.data(), body.size() / 2);
                                         return true;
                                     });
        } else {
            res.set_content(body, "application/octet-stream");
        }
        // Runs when the handler returns, before the library has sent the body. The in-flight
        // figure thus covers the time spent in Serve, chiefly the nap above, and not the transfer
        // itself.
        --inFlight;
    }
    // Guards files_ and hits_, which the test thread and the handler threads both use.
    std::mutex mu_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> hits_;
};

// Joins a real engine, a fresh server and one updater component per test. Tests hand routines to
// Run, which drives frames until they end, and then look at the updater's public state, the log,
// the request counts and the files on disk.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both addresses point to the same server, so manifest and bundles share one set of files
        // and counts. They are static settings and have to be in place before a routine builds a
        // URL.
        URLSetting::set_SERVER_MANIFEST_URL(server.base());
        URLSetting::set_SERVER_RESOURCE_URL(server.base());
        updater = engine::GameObject::Create("Updater")->AddComponent<AssetbundleUpdater>();
        // The last click is static and would otherwise carry over from a test that answered a
        // dialog.
        UIMessageBox::LastClickIndex = 0;
        eng.Frames(1);
    }
    // The addresses outlive the fixture, while the server behind them stops with it. Clearing them
    // keeps a later test from calling a port that is no longer served.
    void TearDown() override {
        URLSetting::set_SERVER_MANIFEST_URL("");
        URLSetting::set_SERVER_RESOURCE_URL("");
    }
    // Runs a routine of the updater to its end, a frame at a time (real time passes for the network).
    bool Run(engine::Routine r, int maxFrames = 3000) {
        bool done = false;
        updater->StartCoroutine(Then(std::move(r), &done));
        // Engine time and real time run apart here: 3000 frames are 50 s for the engine, but may
        // take little more than 3 s on the clock. The short sleep gives the server's threads and
        // the sockets time to make progress between steps.
        for (int i = 0; i < maxFrames && !done; ++i) {
            eng.engine().Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // False means the frames ran out first. Callers wrap this in ASSERT_TRUE, since the state
        // they check next is only settled once the routine has ended.
        return done;
    }
    // The server's manifest read, and every entry of it marked for download.
    void ReadServerManifestAndListAll() {
        ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
        // The entries come in the order they were published, not sorted by name; a test below
        // compares the resulting list with b0, b1, b2 and so on up to b11. Each name needs both
        // steps: the patch supplies the digest and size, the list says what to fetch.
        for (auto& [name, p] : updater->remoteManifest->patches) {
            updater->patches.Put(name, p);
            updater->AddFileToDownloadList(name);
        }
    }
    std::string Bundles() const { return AssetBundles::AssetBundleUtility::GetPersistentDataPath(); }
    std::string Cache() const { return AssetbundleUpdater::CacheFolder(); }
    // Every file below the engine's temporary root, relative to it.
    std::set<std::string> FilesBelow(const std::string& dir) const {
        // A missing directory gives an empty set, not an exception, so a test can compare without
        // checking first. Paths use forward slashes on every platform, and the set makes the
        // comparison independent of the order in which the directory is walked.
        std::set<std::string> out;
        if (!fs::exists(dir)) return out;
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
        return out;
    }

    // Members are destroyed in reverse order: the server stops first, while the engine still
    // exists, and the log capture goes before the engine too.
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    ResourceServer server;
    AssetbundleUpdater* updater = nullptr;
};

}  // namespace

TEST_F(UpdaterTest, ServerManifestIsReadWithItsVersionTexts) {
    server.Publish("lua.assetbundle", "lua bytes");
    server.manifest.build = "7";
    server.manifest.version = "2.0.0";
    server.manifest.svnVersion = "301";
    // The fields were changed after Publish had stored its text, so the manifest has to be put
    // again. The comparison below is made against the text without the added white space.
    server.PutManifest("\n  " + server.manifest.ToJson() + " \r\n");  // white space around is trimmed
    ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
    EXPECT_EQ(updater->remoteManifest->ToJson(), server.manifest.ToJson());
    // The texts cross over under other names: build becomes the app version, version the resource
    // version, and svnVersion keeps its own.
    EXPECT_EQ(updater->serverAppVersion, "7");
    EXPECT_EQ(updater->serverResVersion, "2.0.0");
    EXPECT_EQ(updater->serverSvnVersion, "301");
    EXPECT_EQ(log.count(LogType::Error, ""), 0);
}

// Feeds a series of bad manifests to one updater. Each has to be refused as a whole: neither the
// version text nor a single entry may reach remoteManifest, and the server version texts stay
// unset.
TEST_F(UpdaterTest, AServerManifestThatCannotBeUsedLeavesTheRemoteManifestAsItWas) {
    // Opens the root object and its assets. The digest text below closes one entry, so each case
    // adds two more braces for assets and root; the last case brings its own md5 and therefore
    // closes all three itself.
    const std::string good = R"({"build":"1","version":"1","svn":"1","assets":{)";
    const std::string digest = R"("md5":"0123456789abcdef0123456789abcdef"})";
    struct Case {
        const char* what;
        std::string text;
    };
    // Most cases are names that would lead outside the folder or be read differently by different
    // code. "/x.ab" and "x.ab" are each acceptable alone, since one leading slash is dropped, but
    // together they would write the same file twice.
    const std::vector<Case> cases = {
        {"not JSON", "<html>busy</html>"},
        {"no assets", R"({"build":"1","version":"1","svn":"1"})"},
        {"a traversal name", good + R"("../../escape.ab":{"size":1,)" + digest + "}}"},
        {"a traversal segment", good + R"("ui/../../x.ab":{"size":1,)" + digest + "}}"},
        {"an absolute name", good + R"("//etc/x.ab":{"size":1,)" + digest + "}}"},
        {"a traversal after the leading slash", good + R"("/../x.ab":{"size":1,)" + digest + "}}"},
        {"only a slash", good + R"("/":{"size":1,)" + digest + "}}"},
        {"two names of one file", good + R"("/x.ab":{"size":1,)" + digest + R"(,"x.ab":{"size":1,)" + digest + "}}"},
        {"a backslash", good + R"("ui\\..\\x.ab":{"size":1,)" + digest + "}}"},
        {"an empty segment", good + R"("ui//x.ab":{"size":1,)" + digest + "}}"},
        {"a NUL", good + R"("x\u0000.ab":{"size":1,)" + digest + "}}"},
        {"a digest that is not 32 hex digits", good + R"("x.ab":{"size":1,"md5":"../../x"}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker: any manifest in this table that was taken over, even partly, would replace it
        // or add entries. It is set in each round so that the cases do not depend on one another.
        updater->remoteManifest->version = "kept";
        server.PutManifest(c.text);
        ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
        EXPECT_EQ(updater->remoteManifest->version, "kept");
        EXPECT_TRUE(updater->remoteManifest->patches.empty());
        EXPECT_FALSE(updater->serverResVersion.has_value());
    }
    // The log is not cleared between cases, so the total is checked once at the end: one refusal
    // for each of the 12 cases, none missing and none reported twice.
    EXPECT_EQ(log.count(LogType::Error, "the server's manifest is refused"), static_cast<int>(cases.size()));
}

TEST_F(UpdaterTest, AFailedManifestDownloadShowsTheNetworkDialogThenLogs) {
    server.behaviour["manifest.bytes"] = "404";
    ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
    // Without a dialog object nothing is shown and nothing is waited for.
    EXPECT_EQ(log.count(LogType::Error, "You should set UIGameObject first!"), 1);
    // The expected text stops after "err : " because the reason that follows comes from the
    // request and is not fixed here.
    EXPECT_EQ(log.count(LogType::Error, "Download :  manifest.bytes\n from url : " + server.base() + "manifest.bytes\n err : "), 1);
    EXPECT_TRUE(updater->remoteManifest->patches.empty());

    // No manifest base address: no request at all, the same failure.
    URLSetting::set_SERVER_MANIFEST_URL("");
    ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
    EXPECT_EQ(log.count(LogType::Error, "You should set download url first!!!"), 1);
    // The count includes the first failure above, so 2 means that the second run logged exactly
    // one more.
    EXPECT_EQ(log.count(LogType::Error, "Download :  manifest.bytes"), 2);
}

TEST_F(UpdaterTest, InstalledManifestIsReadFromTheWritableFolder) {
    ASSERT_TRUE(Run(updater->InitLocalVersion()));
    // Compared through ToJson, which covers the version texts and the entries in one go.
    EXPECT_EQ(updater->localManifest->ToJson(), PatchManifest().ToJson());  // no file: a fresh manifest
    PatchManifest m;
    m.version = "1.5";
    auto p = std::make_shared<PatchManifest::Patch>();
    p->name = "a.ab";
    p->hash = Md5("a");
    m.UpdateAsset(p);
    // Writes to the place InitLocalVersion reads from; the path is confirmed below as
    // manifest.bytes in the bundle folder.
    ASSERT_TRUE(m.SaveToDiskCahce());
    ASSERT_TRUE(Run(updater->InitLocalVersion()));
    EXPECT_EQ(updater->manifestPath, Bundles() + "/manifest.bytes");
    EXPECT_EQ(updater->localManifest->ToJson(), m.ToJson());
}

TEST_F(UpdaterTest, AtMostFiveRequestsRunAndNamesAreTakenFromTheEnd) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("b" + std::to_string(i) + ".ab");
        server.Publish(names.back(), "content of " + names.back());
    }
    ReadServerManifestAndListAll();
    updater->AddFileToDownloadList("b3.ab");  // already listed: not added twice
    // The repeated b3.ab left neither a second entry nor a changed position. The exact order
    // matters for the next check, since names are taken from the back.
    EXPECT_EQ(updater->needDownloadList, names);

    bool done = false;
    updater->StartCoroutine(Then(updater->StartUpdate(), &done));
    // A single step has to start the first batch. Of 12 names the five last are taken, b11 down to
    // b7, and b0 to b6 stay on the list.
    eng.engine().Step(1.0f / 60.0f);
    std::vector<std::string> first;
    // One request may carry several names, because names with the same server path share a
    // download; hence the nested list is flattened before it is compared.
    for (auto& d : updater->downloadingRequest) first.insert(first.end(), d.names.begin(), d.names.end());
    EXPECT_EQ(first, (std::vector<std::string>{"b11.ab", "b10.ab", "b9.ab", "b8.ab", "b7.ab"}));
    size_t most = 0;
    for (int i = 0; i < 3000 && !done; ++i) {
        // Sampled between steps, when the updater's list is settled. It must reach 5 to show that
        // the limit is used in full, and must not pass it.
        most = std::max(most, updater->downloadingRequest.size());
        eng.engine().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(most, 5u);
    // Only an upper bound: how many of the five requests overlap in the handlers depends on thread
    // timing, so equality could fail on a slow machine.
    EXPECT_LE(server.maxInFlight.load(), 5);
    EXPECT_FALSE(updater->isDownloading);
    EXPECT_TRUE(updater->needDownloadList.empty());
    for (auto& n : names) EXPECT_EQ(GameUtility::SafeReadAllText(Cache() + "/" + n), "content of " + n) << n;
    EXPECT_EQ(log.count(LogType::Log, "Finish downloading file : "), 12);
}

TEST_F(UpdaterTest, NamesWithoutAnEntryAreDroppedAndIdenticalServerPathsAreFetchedOnce) {
    server.Publish("ui/a.ab", "same bytes");
    server.Publish("ui/b.ab", "same bytes");  // same directory, same digest: one server path
    server.Publish("c.ab", "other bytes");
    ReadServerManifestAndListAll();
    // On the list but without a patch, so there is no digest to build a server path from. The pass
    // must drop it without a request and without counting it as an error.
    updater->AddFileToDownloadList("nowhere.ab");
    ASSERT_TRUE(Run(updater->StartUpdate()));
    EXPECT_FALSE(updater->hasError);
    // One request serves both names, and the cache check below shows that the body was stored
    // under each of them.
    EXPECT_EQ(server.Hits(ServerPath("ui/a.ab", Md5("same bytes"))), 1);
    EXPECT_EQ(server.Hits("nowhere.ab"), 0);
    // Each download is stored under the names it was requested for; nothing else appears.
    EXPECT_EQ(FilesBelow(Cache()), (std::set<std::string>{"ui/a.ab", "ui/b.ab", "c.ab"}));
    EXPECT_EQ(log.count(LogType::Error, ""), 0);
}

TEST_F(UpdaterTest, FailedDownloadsGoBackOnTheListAndTheNextPassFetchesThem) {
    server.Publish("a.ab", "aaaa");
    server.Publish("b.ab", "bbbb");
    // The key is the bare digest because a.ab has no directory part.
    server.behaviour[Md5("aaaa")] = "once-404";
    ReadServerManifestAndListAll();
    // A dialog object: the pass waits for the answer to the retry dialog.
    engine::GameObject* dialog = engine::GameObject::Create("Dialog");
    // A minimal dialog tree. The click further down goes to the Button under ButtonTwo, and that
    // click is what ends the wait of the pass.
    engine::GameObject* content = engine::GameObject::Create("ContentRoot", dialog->transform());
    engine::GameObject* two = engine::GameObject::Create("ButtonTwo", content->transform());
    auto* button = engine::GameObject::Create("Button", two->transform())->AddComponent<engine::Button>();
    UIMessageBox::Instance()->set_UIGameObject(dialog);

    bool done = false;
    updater->StartCoroutine(Then(updater->StartUpdate(), &done));
    // Waits for the dialog and not for done: the pass cannot end before the question is answered.
    // When the dialog is up, b.ab has been fetched and only a.ab is back on the list.
    for (int i = 0; i < 3000 && !UIMessageBox::Instance()->IsShowing(); ++i) {
        eng.engine().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(UIMessageBox::Instance()->IsShowing());
    EXPECT_EQ(updater->needDownloadList, std::vector<std::string>{"a.ab"});
    EXPECT_TRUE(updater->hasError);
    EXPECT_EQ(log.count(LogType::Error, "Error when downloading file : " + Md5("aaaa") + "\n from url : " +
                                            server.base() + Md5("aaaa") + "\n err : "),
              1);
    // Twenty more frames without a click: the pass must neither end nor go on by itself.
    eng.Frames(20);
    EXPECT_FALSE(done) << "the pass waits for the answer";
    button->onClick().Invoke();
    for (int i = 0; i < 3000 && !done; ++i) {
        eng.engine().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    // One failed and one good request for a.ab, but a single one for b.ab: the second pass fetches
    // only what is on the list and does not repeat finished files.
    EXPECT_EQ(server.Hits(Md5("aaaa")), 2);
    EXPECT_EQ(server.Hits(Md5("bbbb")), 1);
    EXPECT_EQ(FilesBelow(Cache()), (std::set<std::string>{"a.ab", "b.ab"}));
    EXPECT_TRUE(updater->needDownloadList.empty());
}

// Runs download and verification for each kind of bad reply and checks that both routines end and
// that the bundle folder is never created. The updater and server are shared by the cases, so each
// uses its own name and resets the lists first.
TEST_F(UpdaterTest, AHostileServerNeverGetsAFileInstalledAndRetriesEnd) {
    struct Case {
        const char* what;
        const char* behaviour;
        bool wrongBytes;
    };
    for (const Case& c : {Case{"a 404", "404", false}, Case{"a stalled reply", "stall", false},
                          Case{"a truncated body", "truncate", false}, Case{"a wrong digest", "", true}}) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("ui/") + c.what + ".ab";
        const std::string content(4000, 'x');
        server.Publish(name, content);
        server.behaviour[ServerPath(name, Md5(content))] = c.behaviour;
        // The replacement has the same length as the published content, so the size limit lets it
        // through and only the digest can tell them apart.
        if (c.wrongBytes) server.Put(ServerPath(name, Md5(content)), std::string(4000, 'y'));
        // Entries left over from the case before would be fetched and verified again and would
        // disturb the error total after the loop. The patch is then taken straight from the
        // server's manifest object, so no manifest download is involved.
        updater->patches.Clear();
        updater->needDownloadList.clear();
        updater->patches.Put(name, server.manifest.patches.Find(name));
        updater->AddFileToDownloadList(name);
        // The larger frame budget is for the stalled reply, where each pass has to wait for its
        // request to time out.
        ASSERT_TRUE(Run(updater->StartUpdate(), 20000));
        ASSERT_TRUE(Run(updater->VerifyUpdateFiles(), 20000));
        // Nothing was installed: no bundle folder, no manifest, the cache holds nothing verified.
        EXPECT_FALSE(fs::exists(Bundles()));
        EXPECT_FALSE(updater->clientResVersion.has_value());
        if (fs::exists(Cache() + "/" + name)) {
            // A wrong body may remain in the cache after the last attempt. What counts is that it
            // does not match the digest and was not installed.
            EXPECT_NE(GameUtility::GetFileHash(Cache() + "/" + name), Md5(content));
        }
        EXPECT_TRUE(updater->downloadingRequest.empty());
    }
    // The passes are bounded: a download that keeps failing is given up after the last pass, once
    // in the download and once in the new download after the failed verification; a file with the
    // wrong digest downloads, fails verification and is fetched once more.
    EXPECT_EQ(log.count(LogType::Error, "passes; giving up"), 3 * 2);
    EXPECT_GE(log.count(LogType::Error, "request timeout :"), 1);
}

namespace {
// The most body bytes each address's requests held at any time.
struct KeptBytes {
    // Keyed by full URL. Repeated requests for one address share an entry, which keeps the highest
    // value of them all.
    std::map<std::string, uint64_t> most;
    KeptBytes() {
        // The hook is static and holds a pointer to this object, so only one KeptBytes can be
        // active at a time and it must stay where it was built. It sees each piece before it is
        // counted: 3000 bytes held and a piece of 1000 are recorded as 4000.
        engine::WebRequest::onBodyPiece = [this](const engine::WebRequest& r, size_t piece) {
            uint64_t& m = most[r.url()];
            m = std::max<uint64_t>(m, r.downloadedBytes() + piece);
        };
    }
    // Without this the next request would call into an object that is gone.
    ~KeptBytes() { engine::WebRequest::onBodyPiece = nullptr; }
};
}  // namespace

TEST_F(UpdaterTest, AReplyLargerThanItsEntryIsGivenUpWhileItArrives) {
    server.Publish("big.ab", std::string(4000, 'b'));
    server.behaviour[Md5(std::string(4000, 'b'))] = "endless";
    ReadServerManifestAndListAll();
    ASSERT_TRUE(Run(updater->StartUpdate(), 20000));
    // The limit in the message is the size from the manifest entry. Each pass makes one attempt,
    // which is refused and logged once, so the count equals the number of passes.
    EXPECT_EQ(log.count(LogType::Error, "err : The body is larger than the limit of 4000 bytes"),
              AssetbundleUpdater::MAX_UPDATE_PASSES);
    EXPECT_FALSE(fs::exists(Cache() + "/big.ab"));
    eng.Frames(1);  // a request given up is dropped in the asset service's next pass
    EXPECT_EQ(AssetBundles::AssetBundleManager::Instance()->runningRequestCount(), 0u);
}

// Compares declared sizes with bodies that exceed or match them, plain and compressed. The measure
// is the body after inflating, and the peak held in memory is checked as well as the final result.
TEST_F(UpdaterTest, ABodyPastItsEntrysSizeIsRefusedAsItArrivesAndNeverStored) {
    struct Case {
        // The size written in the manifest entry, which is the limit the client enforces. It need
        // not match the length of body: packed.ab declares its 4000 inflated bytes, not the
        // smaller compressed form.
        std::string name;
        int32_t size;
        std::string body;  // as sent (gzip: the compressed bytes)
        bool gzip;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"longer.ab", 4000, std::string(304000, 'l'), false, false},  // 300 KB too long, at once
        {"zero.ab", 0, std::string(1 << 20, 'z'), false, false},      // "size":0 and a body
        {"bomb.ab", 4000, glyph_test::GzipRun(64u << 20), true, false},  // inflates to 64 MB
        {"empty.ab", 0, "", false, true},
        {"packed.ab", 4000, glyph_test::Gzip(std::string(4000, 'p')), true, true},
    };
    for (const Case& c : cases) {
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = c.name;
        p->size = c.size;
        // For accepted cases the digest has to be that of the inflated content, or the file check
        // below would fail. For refused ones it only has to be a well-formed, distinct path, as
        // the body is given up before a digest could matter; the name is hashed for that.
        p->hash = Md5(c.ok ? (c.gzip ? std::string(4000, 'p') : c.body) : c.name);
        server.Put(ServerPath(c.name, *p->hash), c.body);
        if (c.gzip) server.behaviour[ServerPath(c.name, *p->hash)] = "gzip";
        server.manifest.UpdateAsset(p);
    }
    server.PutManifest(server.manifest.ToJson());
    ReadServerManifestAndListAll();
    // Created after the manifest has been read, so only bundle requests are recorded.
    KeptBytes kept;
    ASSERT_TRUE(Run(updater->StartUpdate(), 20000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string digest = *updater->remoteManifest->patches.Find(c.name)->hash;
        // For zero.ab the bound is 0: not even the first piece may be kept. An address for which
        // no piece was reported is inserted here with 0 and passes, which suits empty.ab.
        EXPECT_LE(kept.most[server.base() + ServerPath(c.name, digest)], static_cast<uint64_t>(c.size));
        if (c.ok) {
            EXPECT_EQ(GameUtility::GetFileHash(Cache() + "/" + c.name), digest);
        } else {
            EXPECT_FALSE(fs::exists(Cache() + "/" + c.name)) << "nothing of a refused body is stored";
            // These names have no directory, so the digest alone is both the reported file and the
            // end of its URL.
            EXPECT_EQ(log.count(LogType::Error, "Error when downloading file : " + digest + "\n from url : " +
                                                    server.base() + digest + "\n err : The body is larger than the limit of " +
                                                    std::to_string(c.size) + " bytes"),
                      AssetbundleUpdater::MAX_UPDATE_PASSES);
        }
    }
}

TEST_F(UpdaterTest, AServerManifestPastItsLimitIsRefusedAsItArrives) {
    // Inflates to one byte more than the limit; sent whole at once.
    server.PutManifest(glyph_test::GzipRun(AssetbundleUpdater::MAX_MANIFEST_BYTES + 1));
    // Few bytes travel, but they inflate past the limit. A check on the transferred length alone
    // would let this manifest through.
    server.behaviour["manifest.bytes"] = "gzip";
    updater->remoteManifest->version = "kept";
    KeptBytes kept;
    ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
    // The refused byte was never added: the peak stays at the limit, though the body holds one
    // more.
    EXPECT_LE(kept.most[server.base() + "manifest.bytes"], AssetbundleUpdater::MAX_MANIFEST_BYTES);
    EXPECT_EQ(log.count(LogType::Error, "Download :  manifest.bytes\n from url : " + server.base() +
                                            "manifest.bytes\n err : The body is larger than the limit of " +
                                            std::to_string(AssetbundleUpdater::MAX_MANIFEST_BYTES) + " bytes"),
              1);
    EXPECT_EQ(updater->remoteManifest->version, "kept");
}

TEST_F(UpdaterTest, ANameWithOneLeadingSlashIsFetchedStoredAndInstalledWithoutIt) {
    const std::string name = "/data/f01_txt.assetbundle", content = "f01 text";
    server.Publish(name, content);
    server.Publish("plain.ab", "plain");
    ReadServerManifestAndListAll();
    ASSERT_EQ(updater->remoteManifest->patches.size(), 2u);
    ASSERT_TRUE(Run(updater->StartUpdate()));
    // The directory is kept on the server path, while the leading slash is dropped.
    EXPECT_EQ(server.Hits("data/" + Md5(content)), 1);
    EXPECT_EQ(FilesBelow(Cache()), (std::set<std::string>{"data/f01_txt.assetbundle", "plain.ab"}));
    EXPECT_EQ(log.count(LogType::Error, ""), 0);
    ASSERT_TRUE(Run(updater->VerifyUpdateFiles()));
    EXPECT_EQ(GameUtility::SafeReadAllText(Bundles() + "/data/f01_txt.assetbundle"), content);
    // The installed manifest keeps the name as the server wrote it; the installed file is checked
    // against it.
    ASSERT_TRUE(Run(updater->InitLocalVersion()));
    // The lookup uses the name with its slash, whereas the file checked just above lies at the
    // path without it. Code that goes from entry to file has to make that step each time.
    ASSERT_TRUE(updater->localManifest->patches.Find(name));
    EXPECT_FALSE(updater->HasFileInvalid());
    GameUtility::SafeWriteAllText(Bundles() + "/data/f01_txt.assetbundle", "changed");
    EXPECT_TRUE(updater->HasFileInvalid());
    // The changed content is valid against its own digest, so the static check also resolves the
    // slashed name to the installed file.
    EXPECT_TRUE(AssetbundleUpdater::IsCacheValid(Bundles(), name, Md5("changed")));
}

TEST_F(UpdaterTest, ARequestAlreadyInFlightElsewhereIsAFailedDownloadNotAnEscape) {
    server.Publish("a.ab", "a");
    ReadServerManifestAndListAll();
    // Set only after the manifest has been read; otherwise that read would stall as well.
    server.behaviour[Md5("a")] = "stall";
    server.behaviour["manifest.bytes"] = "stall";
    auto* mgr = AssetBundles::AssetBundleManager::Instance();
    // These two requests occupy the keys the updater is about to use and stay open because the
    // server stalls. The updater then cannot start its own and has to treat that as an ordinary
    // failure: name back on the list, passes counted, routine ended.
    auto* other = mgr->DownloadAssetBundleAsync(Md5("a"));
    auto* otherManifest = mgr->DownloadManifestAsync("manifest.bytes");
    ASSERT_TRUE(other && otherManifest);
    ASSERT_TRUE(Run(updater->StartUpdate()));
    EXPECT_EQ(updater->needDownloadList, std::vector<std::string>{"a.ab"});
    EXPECT_EQ(log.count(LogType::Error, "passes; giving up"), 1);
    ASSERT_TRUE(Run(updater->DownloadLocalServerManifest()));
    EXPECT_EQ(log.count(LogType::Error, "err : A request is already in flight for : manifest.bytes"), 1);
    // The test started both requests, so it releases them itself; the updater has no hold on them.
    other->Dispose();
    otherManifest->Dispose();
}

TEST_F(UpdaterTest, WithoutAResourceAddressEveryNameFailsAndThePassesEnd) {
    server.Publish("a.ab", "a");
    ReadServerManifestAndListAll();
    // Cleared after the manifest has been read, so the updater knows the entry but has no address
    // to fetch it from. The name must remain on the list, and the pass must still end.
    URLSetting::set_SERVER_RESOURCE_URL("");
    ASSERT_TRUE(Run(updater->StartUpdate()));
    EXPECT_EQ(updater->needDownloadList, std::vector<std::string>{"a.ab"});
    EXPECT_EQ(log.count(LogType::Error, "passes; giving up"), 1);
    EXPECT_FALSE(updater->isDownloading);
}

TEST_F(UpdaterTest, NamesTheScriptsHandOverAreCheckedBeforeAnyPathIsMade) {
    // The last name is built with an explicit length, because a plain literal would end at the
    // embedded NUL and become the harmless "a".
    for (const std::string& bad : std::vector<std::string>{"../escape.ab", "//abs.ab", "a\\b.ab", "a//b.ab", std::string("a\0b", 3)}) {
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = bad;
        p->hash = Md5("x");
        // Put directly into patches, past the checks made when a manifest is parsed. This is the
        // way a script's own table would arrive, so the download step has to check names itself.
        updater->patches.Put(bad, p);
        updater->AddFileToDownloadList(bad);
    }
    // Refused and dropped: no request, and the pass has nothing left to fetch.
    ASSERT_TRUE(Run(updater->StartUpdate()));
    EXPECT_EQ(server.Hits(Md5("x")), 0);
    EXPECT_EQ(log.count(LogType::Error, "Refusing to download entry"), 5);
    EXPECT_TRUE(updater->needDownloadList.empty());
    // Verification cannot pass them either: refused again in the new pass, nothing installed.
    ASSERT_TRUE(Run(updater->VerifyUpdateFiles()));
    // Five refusals from the first pass and five from the one that verification starts.
    EXPECT_EQ(log.count(LogType::Error, "Refusing to download entry"), 10);
    EXPECT_FALSE(fs::exists(Bundles()));
    EXPECT_FALSE(fs::exists(fs::path(eng.writable()).parent_path() / "escape.ab"));
}

TEST_F(UpdaterTest, VerifiedFilesAreInstalledWithTheManifestAndTheCacheGoes) {
    // An installed version: one file stays, one is replaced, the installed manifest is replaced.
    GameUtility::SafeWriteAllText(Bundles() + "/keep.ab", "kept");
    // Same path as the published entry but other content, so the install has to overwrite an
    // existing file and not merely add one.
    GameUtility::SafeWriteAllText(Bundles() + "/ui/new.ab", "old");
    GameUtility::SafeWriteAllText(Bundles() + "/manifest.bytes", "{}");
    server.Publish("ui/new.ab", "new");
    server.Publish("extra.ab", "extra");
    ReadServerManifestAndListAll();
    updater->patches.Clear();
    // Leaves ui/new.ab as the only patch; extra.ab is now known through remoteManifest alone.
    updater->patches.Put("ui/new.ab", updater->remoteManifest->patches.Find("ui/new.ab"));
    ASSERT_TRUE(Run(updater->StartUpdate()));
    // Downloaded beside the list: an entry of the server manifest only, verified all the same.
    GameUtility::SafeWriteAllText(Cache() + "/extra.ab", "extra");
    // No manifest vouches for this file, so it must not reach the bundle folder. It is absent from
    // the expected set below and vanishes with the cache.
    GameUtility::SafeWriteAllText(Cache() + "/stray.ab", "not in any manifest");
    // A successful install copies this into clientResVersion, which the last check reads. After
    // failed verifications in the other tests that value stays unset.
    updater->serverResVersion = "2";
    ASSERT_TRUE(Run(updater->VerifyUpdateFiles()));
    EXPECT_EQ(FilesBelow(Bundles()), (std::set<std::string>{"keep.ab", "ui/new.ab", "extra.ab", "manifest.bytes"}));
    EXPECT_EQ(GameUtility::SafeReadAllText(Bundles() + "/ui/new.ab"), "new");
    EXPECT_EQ(GameUtility::SafeReadAllText(Bundles() + "/keep.ab"), "kept");
    EXPECT_EQ(GameUtility::SafeReadAllText(Bundles() + "/manifest.bytes"), updater->remoteManifest->ToJson());
    EXPECT_FALSE(fs::exists(Cache()));
    EXPECT_EQ(updater->clientResVersion, "2");
}

TEST_F(UpdaterTest, AFileThatFailsVerificationIsFetchedAgainAndNothingIsInstalledBeforeItPasses) {
    server.Publish("a.ab", "good");
    ReadServerManifestAndListAll();
    // A bad file is already in the cache and the list is emptied, so no download precedes the
    // check. The single request counted below can only come from the repair pass.
    GameUtility::SafeWriteAllText(Cache() + "/a.ab", "tampered");
    updater->needDownloadList.clear();
    ASSERT_TRUE(Run(updater->VerifyUpdateFiles()));
    // The verification dialog, the name back on the list, a new pass that fetched the good file;
    // this run installs nothing, the next verification does.
    EXPECT_EQ(server.Hits(Md5("good")), 1);
    EXPECT_FALSE(fs::exists(Bundles()));
    EXPECT_EQ(GameUtility::SafeReadAllText(Cache() + "/a.ab"), "good");
    // The second call finds the good file and installs it. A caller therefore has to verify again
    // after a repair, even though the first routine ended normally.
    ASSERT_TRUE(Run(updater->VerifyUpdateFiles()));
    EXPECT_EQ(GameUtility::SafeReadAllText(Bundles() + "/a.ab"), "good");
}

// With nothing to check, the routine must report an error and not fall through to the install,
// which would otherwise set a version without any verified file.
TEST_F(UpdaterTest, AnEmptyListIsNotASuccessfulVerification) {
    ASSERT_TRUE(Run(updater->VerifyUpdateFiles()));
    EXPECT_EQ(log.count(LogType::Error, "there are no files to verify"), 1);
    EXPECT_FALSE(fs::exists(Bundles()));
    EXPECT_FALSE(updater->clientResVersion.has_value());
}

TEST_F(UpdaterTest, InstalledFilesAreCheckedAgainstTheInstalledManifest) {
    PatchManifest m;
    for (auto [name, content] : {std::pair{"a.ab", "a"}, std::pair{"ui/b.ab", "b"}}) {
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        p->hash = Md5(content);
        m.UpdateAsset(p);
        GameUtility::SafeWriteAllText(Bundles() + "/" + name, content);
    }
    m.SaveToDiskCahce();
    GameUtility::SafeWriteAllText(Bundles() + "/unlisted.ab", "anything");
    ASSERT_TRUE(Run(updater->InitLocalVersion()));
    EXPECT_FALSE(updater->HasFileInvalid());  // the manifest file itself and unlisted files are ignored
    GameUtility::SafeWriteAllText(Bundles() + "/ui/b.ab", "changed");
    EXPECT_TRUE(updater->HasFileInvalid());

    EXPECT_TRUE(AssetbundleUpdater::IsCacheValid(Bundles(), "a.ab", Md5("a")));
    EXPECT_FALSE(AssetbundleUpdater::IsCacheValid(Bundles(), "a.ab", Md5("b")));
    // A file that does not exist is invalid; it must not be treated like one with no content.
    EXPECT_FALSE(AssetbundleUpdater::IsCacheValid(Bundles(), "missing.ab", Md5("")));
    // The file exists and the digest is right, so it is the name alone that gets this refused: a
    // parent segment may not leave the given folder.
    EXPECT_FALSE(AssetbundleUpdater::IsCacheValid(Bundles() + "/ui", "../a.ab", Md5("a")));
}

TEST_F(UpdaterTest, DownloadSizeIsSummedInSixtyFourBitsAndShownShort) {
    auto entry = [&](const std::string& name, int32_t size) {
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        p->size = size;
        updater->remoteManifest->UpdateAsset(p);
    };
    entry("a.ab", 1000);
    entry("ui/b.ab", 1500);
    entry("unlisted.ab", 99999);
    updater->needDownloadList = {"a.ab", "x/ui/b.ab"};  // a listed name ending with the entry's name counts
    ASSERT_TRUE(Run(updater->GetDownloadAssetBundlesSize()));
    // 1000 + 1500 = 2500 bytes, which is 2 whole kilobytes; the remainder is cut off. The 99999
    // bytes of unlisted.ab are not on the list and do not count.
    EXPECT_EQ(updater->downloadSize, 2);
    updater->remoteManifest->patches.Find("ui/b.ab")->size = 23;
    ASSERT_TRUE(Run(updater->GetDownloadAssetBundlesSize()));
    // 1000 + 23 = 1023 bytes, one short of a kilobyte, so the size shown is 0 even though
    // something will be downloaded.
    EXPECT_EQ(updater->downloadSize, 0);  // 1023 bytes
    // Three entries of 2 GB - 1 each: 6 GB in kilobytes, no overflow on the way.
    updater->remoteManifest = std::make_shared<PatchManifest>();
    for (const char* n : {"h1", "h2", "h3"}) entry(n, 2147483647);
    updater->needDownloadList = {"h1", "h2", "h3"};
    ASSERT_TRUE(Run(updater->GetDownloadAssetBundlesSize()));
    // 3 * 2147483647 = 6442450941 bytes, beyond 32 bits. Divided by 1024 and cut off this gives
    // 6291455, which fits again.
    EXPECT_EQ(updater->downloadSize, 6291455);

    // Below 1024 the number is shown as it is; from there on it is divided by 1024 and rounded to
    // one decimal. 1280 is exactly 1.25 and goes up to 1.3, 1075 is about 1.0498 and gives 1.0,
    // and 10188 is about 9.949 and gives 9.9.
    const std::vector<std::pair<int32_t, std::string>> sizes = {
        {0, "0K"}, {1000, "1000K"}, {1023, "1023K"}, {1024, "1.0M"}, {1280, "1.3M"}, {1536, "1.5M"}, {1075, "1.0M"},
        {10188, "9.9M"}, {6291455, "6144.0M"},
    };
    for (auto& [kb, text] : sizes) EXPECT_EQ(AssetbundleUpdater::KBSizeToString(kb), text) << kb;
}

TEST_F(UpdaterTest, RequestsInFlightAreReleasedWhenTheUpdaterGoes) {
    server.Publish("slow.ab", "slow");
    server.behaviour[Md5("slow")] = "stall";
    ReadServerManifestAndListAll();
    // Started without the flag wrapper, since this routine is not meant to reach its end: its
    // owner is destroyed while the request is still stalled.
    updater->StartCoroutine(updater->StartUpdate());
    eng.Frames(2);
    auto* mgr = AssetBundles::AssetBundleManager::Instance();
    ASSERT_EQ(updater->downloadingRequest.size(), 1u);
    engine::Object::Destroy(updater->gameObject());
    eng.Frames(3);
    // The manager outlives the updater, so a request that nobody released would stay counted here
    // and keep its key occupied.
    EXPECT_EQ(mgr->runningRequestCount(), 0u);
}

// ---------------------------------------------------------------- the start step, on the example game

namespace {

// Boots the example game in place of the bare engine, because the start step runs the game's entry
// script. Each test begins after that entry has run once, so counts of its log line start at 1.
class UpdaterStartStep : public ::testing::Test {
protected:
    void SetUp() override {
        update_test::BootExample((dir.path() / "writable").string());
        ASSERT_TRUE(update_test::StepUntil([&] { return log.contains("Main.Start: the game starts"); }));
    }
    void TearDown() override {
        // The engine is reset here, before the members go, so it no longer runs when the temporary
        // directory it writes to is removed. The other two lines clear static state that would
        // reach the next test.
        engine::Engine::Reset();
        AppConst::ResetCopies();
        Logger::clientVerstion.clear();
    }
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
};

}  // namespace

TEST_F(UpdaterStartStep, RunsTheEntryAgainClearsTheClientVersionAndRemovesTheUpdaterHalfASecondLater) {
    Logger::clientVerstion = "1.2.3";
    // At each rebuild of the translations: how often the entry had run.
    std::vector<int> rebuildsSeenByEntry;
    Localization::Localization::Instance()->OnLocalizationChanged.Add(
        [&] { rebuildsSeenByEntry.push_back(log.count("Main.Start: the game starts")); });
    // A trial reload measures how many notifications one reload causes, so the later expectation
    // does not depend on how many tables the game has. The record is then cleared.
    Localization::Localization::Instance()->Reload();
    const size_t perReload = rebuildsSeenByEntry.size();
    ASSERT_GT(perReload, 0u);
    rebuildsSeenByEntry.clear();
    // Handles and not raw pointers, because both objects are destroyed during the test and get()
    // must then yield null.
    engine::Handle<engine::GameObject> go(engine::GameObject::Create("Updater"));
    auto* u = go.get()->AddComponent<AssetbundleUpdater>();
    engine::Handle<engine::GameObject> rider(engine::GameObject::Create("Rider", go.get()->transform()));
    u->StartCheckUpdate();
    // Within the call: the entry ran a second time in the same environment.
    EXPECT_EQ(log.count("Main.Start: the game starts"), 2);
    EXPECT_EQ(Logger::clientVerstion, "");
    // Still one load: the second run of the entry reused the modules already loaded, which shows
    // that the environment was not rebuilt.
    EXPECT_EQ(log.count("Common.Common loaded"), 1);
    // The translation tables were reloaded by the start step and by the entry (which reloads them
    // too), all before the entry's line.
    EXPECT_EQ(rebuildsSeenByEntry, std::vector<int>(2 * perReload, 1));

    const size_t before = log.entries().size();
    u->TestHotfix();
    ASSERT_EQ(log.entries().size(), before + 1);
    EXPECT_EQ(log.entries().back().msg, "********** AssetbundleUpdater : Call TestHotfix in cs...");

    engine::Engine::Get().RunFrames(15);  // 0.25 s
    ASSERT_TRUE(go.get());
    // This call must not restart the countdown. The total reaches 15 + 14 = 29 frames, about 0.48
    // s, and then 33 frames, 0.55 s. Counted from this call, removal would come only after 45
    // frames.
    u->StartCheckUpdate();  // within the window: runs once more
    EXPECT_EQ(log.count("Main.Start: the game starts"), 3);
    engine::Engine::Get().RunFrames(14);  // 0.48 s after the first call
    EXPECT_TRUE(go.get());
    engine::Engine::Get().RunFrames(4);
    EXPECT_FALSE(go.get()) << "gone with everything on it 0.5 s after the first start step";
    EXPECT_FALSE(rider.get());
}

// ---------------------------------------------------------------- from Lua

namespace {
class UpdaterLua : public glyph_test::LuaTest {};
}  // namespace

TEST_F(UpdaterLua, ScriptsReachTheUpdaterAndTheDialogsUnderTheirNames) {
    auto* u = engine::GameObject::Create("Updater")->AddComponent<AssetbundleUpdater>();
    env->SetGlobal("u", u);
    Logger::clientVerstion = "kept";
    // Assigning a Lua table to patches has to convert it into the updater's own map; the checks
    // below read the entry back from both sides. The routine returned by StartGame is only held in
    // a global and never started.
    env->DoString(R"(
        local p = CS.PatchManifest.Patch()
        p.name = "ui/x.ab"
        p.size = 5
        p.hash = "0123456789abcdef0123456789abcdef"
        u.patches = { ["ui/x.ab"] = p }
        size = u.patches["ui/x.ab"].size
        pending = u:StartGame()
        u:TestHotfix()
    )");
    EXPECT_EQ(env->GetGlobal<int>("size"), 5);
    ASSERT_TRUE(u->patches.Find("ui/x.ab"));
    EXPECT_EQ(u->patches.Find("ui/x.ab")->hash, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Logger::clientVerstion, "kept") << "the start step is made, not run";
    EXPECT_EQ(log.count("********** AssetbundleUpdater : Call TestHotfix in cs..."), 1);
    Logger::clientVerstion.clear();

    engine::GameObject* dialog = engine::GameObject::Create("Dialog");
    engine::GameObject* content = engine::GameObject::Create("ContentRoot", dialog->transform());
    engine::GameObject* one = engine::GameObject::Create("ButtonOne", content->transform());
    auto* first = engine::GameObject::Create("Button", one->transform())->AddComponent<engine::Button>();
    engine::GameObject* three = engine::GameObject::Create("ButtonThree", content->transform());
    auto* third = engine::GameObject::Create("Button", three->transform())->AddComponent<engine::Button>();
    engine::Handle<engine::GameObject> dialogHandle(dialog);
    env->SetGlobal("dialog", dialog);
    // Both dialog classes show on the same object, one after the other, so the second takes over
    // the buttons. The callback stores the click index as it stands while the callback runs.
    env->DoString(R"(
        for _, T in ipairs({CS.UIMessageBox, CS.UINoticeTip}) do
            local box = T.Instance
            box.UIGameObject = dialog
            box:ShowTwoButtonTip("Title", "Text", "Yes", "No", function() during = T.LastClickIndex end, nil)
        end
        showing = CS.UIMessageBox.Instance.IsShowing and not CS.UIMessageBox.Instance.isDone
        progress = CS.UIMessageBox.Instance.progress
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("showing"));
    EXPECT_EQ(env->GetGlobal<float>("progress"), 0.0f);
    first->onClick().Invoke();  // the last show bound the buttons: UINoticeTip's
    // Still -1 inside the callback: the index is stored only after it returns. The later read
    // gives 0 for the first button, so a script should read the value after the dialog has closed.
    EXPECT_EQ(env->GetGlobal<int>("during"), -1);
    env->DoString(R"(
        notice, box = CS.UINoticeTip.LastClickIndex, CS.UIMessageBox.LastClickIndex
        noticeShowing = CS.UINoticeTip.Instance.IsShowing
        CS.UIMessageBox.Instance:HideTip()
        CS.UIMessageBox.Instance:Dispose()
    )");
    EXPECT_EQ(env->GetGlobal<int>("notice"), 0);
    // The message box was never answered, as its buttons had been bound again by the notice. It
    // keeps -1 and counts as showing until it is hidden explicitly.
    EXPECT_EQ(env->GetGlobal<int>("box"), -1);
    EXPECT_FALSE(env->GetGlobal<bool>("noticeShowing"));
    (void)third;
    // Disposing the box destroys the dialog object, and that takes effect with the next frame; the
    // handle then reads null.
    eng.Frames(1);
    EXPECT_FALSE(dialogHandle.get());
}
