// Logging facade, format rule, engine log hook, main-thread queue, report check, crash reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/EventAnalyze.h"
#include "ads/FireBaseMono.h"
#include "core/Logger.h"
#include "core/LoggerHelper.h"
#include "tests/support/Testing.h"
#include "platform/AnalyticsService.h"

using engine::LogType;

namespace {

// Reads the record file line by line in file order, so r[0] is the oldest match and tests can
// check the order in which reports were filed. A file that cannot be opened gives an empty list
// rather than an error, which lets tests expect no reports before anything is written. A line that
// is not valid JSON makes parse throw.
std::vector<nlohmann::json> Reports(const std::string& kind = "crash_report") {
    std::vector<nlohmann::json> out;
    std::ifstream in(platform::AnalyticsService::RecordPath());
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (j["kind"] == kind) out.push_back(j);
    }
    return out;
}

TEST(FormatTest, CompositeFormatRule) {
    struct Case {
        const char* fmt;
        std::vector<FormatArg> args;
        const char* expect;
    };
    // Worked values: D4 pads 26 to 0026, X writes it as 1A (16 + 10), and F2 cuts 3.14159 to 3.14.
    // A width of 5 puts three spaces before 42, and -5 puts them after it. In the misfit cases
    // even a valid {0} stays as written, because the text comes back whole.
    const Case cases[] = {
        {"x={0}", {5}, "x=5"},
        {"{0} and {1}", {"a", true}, "a and True"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"{0:D4}|{0:X}|{1:F2}", {26, 3.14159}, "0026|1A|3.14"},
        {"{{literal}} {0}", {1}, "{literal} 1"},
        {"{1}{0}", {"b", "a"}, "ab"},
        {"half {0}", {0.5}, "half 0.5"},
        // text that does not fit its arguments comes back unformatted
        {"stray { brace {0}", {1}, "stray { brace {0}"},
        {"past {1}", {1}, "past {1}"},
        {"close } only {0}", {1}, "close } only {0}"},
        {"{x}", {1}, "{x}"},
    };
    // The template is streamed out because the cases share one assertion line, which alone would
    // not say which case failed.
    for (auto& c : cases) EXPECT_EQ(FormatText(c.fmt, c.args), c.expect) << c.fmt;
}

class LoggerTest : public ::testing::Test {
protected:
    // Logger and AnalyticsService keep static state that outlives a fixture object, so a counter
    // or an open gate from one test would otherwise leak into the next.
    void SetUp() override {
        Logger::ResetForTests();
        platform::AnalyticsService::ResetForTests();
    }
    void TearDown() override { platform::AnalyticsService::ResetForTests(); }
    // Opens the analytics gate the way start-up does: the component starts and its check succeeds;
    // waits for the remote-configuration start that follows, so its log lines come before the test's.
    void OpenGate() {
        FireBaseMono::Instance();
        // The gate is tested first, and ConfigAction is read only once it is open. Both are
        // needed: stopping at the gate would let the configuration start's log lines fall into the
        // test's own checks.
        FramesUntil([] { return FireBaseMono::GateOpen() && FireBaseMono::Instance()->ConfigAction; });
        // A failed ASSERT leaves this helper, not the calling test, which then runs on with the
        // gate closed.
        ASSERT_TRUE(FireBaseMono::GateOpen());
    }
    // The analytics service answers on its own thread; run frames until its answer has arrived.
    template <class F>
    void FramesUntil(F done) {
        // Gives up after 400 rounds, about 2 seconds of sleeping (400 x 5 ms) plus the frames, and
        // returns without reporting it, so callers must check the outcome themselves. The
        // predicate runs up to twice a round and must be repeatable.
        for (int i = 0; i < 400 && !done(); ++i) {
            env.Frames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Declared before the capture so that it is built first and destroyed last; the capture lives
    // entirely within the engine's lifetime.
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
};

TEST_F(LoggerTest, PlaceholdersAreReadOnlyWithArguments) {
    Logger::Log("value {0}");
    Logger::Log("value {0}", {5});
    Logger::LogWarning("w {0}", {"x"});
    auto infos = log.messages(LogType::Log);
    EXPECT_EQ(infos, (std::vector<std::string>{"value {0}", "value 5"}));
    EXPECT_EQ(log.messages(LogType::Warning), (std::vector<std::string>{"w x"}));
    // One argument means index 0 is the only valid one, so {1} is out of range and the text is
    // logged as it stands.
    Logger::Log("bad {1}", {1});  // logging never fails
    EXPECT_EQ(log.messages(LogType::Log).back(), "bad {1}");
}

TEST_F(LoggerTest, AssertWritesOnlyOnFalseAndFilesTheWholeText) {
    OpenGate();
    Logger::Assert(true, "x={0}", {3});
    EXPECT_TRUE(log.messages(LogType::Error).empty());
    Logger::Assert(false, "x={0}", {3});
    EXPECT_EQ(log.messages(LogType::Error), (std::vector<std::string>{"Assert failed! Message:\nx=3"}));
    auto r = Reports();
    // ASSERT rather than EXPECT, since indexing r[0] below needs an element to exist.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["message"], "Assert failed! Message:\nx=3");
    EXPECT_EQ(r[0]["type"], "CrashlyticsLuaException");
}

TEST_F(LoggerTest, GateClosedUntilDependencyCheckSucceeds) {
    Logger::LogError("early");  // creates the analytics component; its check has not run yet
    EXPECT_NE(engine::GameObject::Find("Boot/FireBaseMono"), nullptr);
    // This entry is not kept for later either: once the gate is open, the list below holds "later
    // 1" alone.
    EXPECT_TRUE(Reports().empty());
    FramesUntil([] { return FireBaseMono::GateOpen(); });
    EXPECT_EQ(log.count(LogType::Log, "Checking Dependencies"), 1);
    EXPECT_EQ(log.count(LogType::Log, "FireBase Available"), 1);
    EXPECT_EQ(log.count(LogType::Log, "Firebase Enable"), 1);
    Logger::LogError("later {0}", {1});
    auto r = Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["message"], "later 1");
}

TEST_F(LoggerTest, MissingDependenciesKeepTheGateClosedForTheRun) {
    // Set before the component exists, so that its check meets this status.
    platform::AnalyticsService::SetDependencyStatus(platform::DependencyStatus::UnavilableMissing);
    FireBaseMono::Instance();
    // Waits for the error text, because the gate stays closed here and waiting for it would use up
    // every round.
    FramesUntil([&] { return log.count("Could not resolve") > 0; });
    EXPECT_EQ(log.count(LogType::Error, "Could not resolve all Firebase dependencies: UnavilableMissing"), 1);
    Logger::LogError("lost");
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(FireBaseMono::Instance()->GetFirebaseEnabled());
}

TEST_F(LoggerTest, OtherThreadsReadTheGateWithoutCreatingTheComponent) {
    // Joined at once, so the worker has finished logging before the main thread looks at the
    // objects and entries.
    std::thread([] { Logger::LogError("from worker"); }).join();
    // On the main thread the same call creates the component under Boot; from a worker it must
    // not, yet the entry is still logged.
    EXPECT_EQ(engine::GameObject::Find("Boot"), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "from worker"), 1);
    OpenGate();
    std::thread([] { Logger::LogError("worker after"); }).join();
    auto r = Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["message"], "worker after");
}

TEST_F(LoggerTest, HookForwardsEngineErrorsOnceWithStackTrace) {
    OpenGate();
    LoggerHelper::Instance()->Startup();
    // Drops the start-up lines so that the counts below cover this test's entries alone.
    log.clear();
    engine::Debug::LogException("engine blew up");
    auto errors = log.messages(LogType::Error);
    // The exception's own entry is not listed under Error. The one found is the relay's copy: the
    // message, a space, a line break and then the stack trace.
    ASSERT_EQ(errors.size(), 1u);  // the forwarded entry is not forwarded again
    // rfind with position 0 is a starts-with test; the trace after the prefix varies and is not
    // compared.
    EXPECT_EQ(errors[0].rfind("engine blew up \n", 0), 0u);
    EXPECT_EQ(Reports().size(), 1u);
    // warnings and informational entries are never forwarded
    engine::Debug::LogWarning("just a warning");
    engine::Debug::Log("just info");
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
    // one Logger.LogError on the main thread: two engine errors and two reports
    log.clear();
    Logger::LogError("twice");
    errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "twice");  // the engine writes the entry, then raises its event
    EXPECT_EQ(errors[1].rfind("twice \n", 0), 0u);
    auto r = Reports();
    // One report is from the exception above and two are from "twice". The relay runs inside the
    // engine's write, so its copy is filed first, and LogError files the plain text after that
    // write returns.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1]["message"].get<std::string>().rfind("twice \n", 0), 0u);
    EXPECT_EQ(r[2]["message"], "twice");
}

TEST_F(LoggerTest, HookIsNotInstalledInTheEditorAndGoesWithItsComponent) {
    // Compared as a difference, since other listeners may be registered besides the relay's.
    const size_t before = engine::Application::logMessageReceivedCount();
    engine::Application::SetIsEditor(true);
    LoggerHelper::Instance();
    EXPECT_EQ(engine::Application::logMessageReceivedCount(), before) << "no hook in the editor";
    engine::Debug::LogError("in editor");
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
    engine::Application::SetIsEditor(false);
    LoggerHelper::Instance()->DestroySelf();
    // The old relay goes during this frame; the next lookup can then build a new one, this time
    // outside the editor.
    env.Frames(1);
    auto* h = LoggerHelper::Instance();  // a fresh relay with its hook
    EXPECT_EQ(engine::Application::logMessageReceivedCount(), before + 1);
    engine::Object::DestroyImmediate(h->gameObject());
    EXPECT_EQ(engine::Application::logMessageReceivedCount(), before) << "the hook goes with its component";
    log.clear();
    engine::Debug::LogError("after destroy");
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);  // nothing forwarded by a dead relay
}

TEST_F(LoggerTest, QueuedLinesAreWrittenNextFrameInLockOrder) {
    OpenGate();
    LoggerHelper::Instance()->Startup();
    // Lets start-up output appear before the capture is cleared.
    env.Frames(1);
    log.clear();
    std::thread a([] { for (int i = 0; i < 50; ++i) Logger::LogToMainThread("a{0}", {i}); });
    std::thread b([] { for (int i = 0; i < 50; ++i) Logger::LogErrorToMainThread("b{0}", {i}); });
    a.join();
    b.join();
    // Both threads have been joined, so all 100 lines are queued by now, and still nothing is
    // written until a frame runs.
    EXPECT_TRUE(log.messages(LogType::Log).empty());
    env.Frames(1);
    auto infos = log.messages(LogType::Log);
    ASSERT_EQ(infos.size(), 50u);
    // Checks the order within one thread only; how the a and b lines interleave depends on the
    // scheduler.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(infos[i], "a" + std::to_string(i));
    size_t plainErrors = 0;
    // The hook also forwards errors the relay writes, so the list can hold copies with a stack
    // trace. Those contain a space and a line break; leaving them out gives one entry per queued
    // line.
    for (auto& e : log.messages(LogType::Error)) if (e.find(" \n") == std::string::npos) ++plainErrors;
    EXPECT_EQ(plainErrors, 50u);
    env.Frames(1);
    EXPECT_EQ(log.messages(LogType::Log).size(), 50u);  // written once
}

// A line queued while the relay writes the previous batch lands in the other list.
TEST_F(LoggerTest, LineQueuedDuringDrainWaitsForTheNextFrame) {
    auto* relay = LoggerHelper::Instance();
    // The listener runs while "first" is being written, which is how "second" gets queued in the
    // middle of the drain. It captures the test's locals by reference and so has to be removed
    // before the test ends.
    int id = engine::Application::AddLogMessageReceived([&](const std::string& m, const std::string&, LogType) {
        if (m == "first") relay->LogToMainThread(LoggerHelper::LOG_TYPE::LOG, "second");
    });
    env.Frames(1);
    relay->LogToMainThread(LoggerHelper::LOG_TYPE::LOG, "first");
    env.Frames(1);
    EXPECT_EQ(log.messages(LogType::Log).back(), "first");
    env.Frames(1);
    EXPECT_EQ(log.messages(LogType::Log).back(), "second");
    engine::Application::RemoveLogMessageReceived(id);
    relay->LogToMainThread(LoggerHelper::LOG_TYPE::LOG, "dropped");
    // Disposing discards lines still waiting, so the frame that follows has nothing to write.
    relay->Dispose();
    env.Frames(1);
    EXPECT_EQ(log.count("dropped"), 0);
}

TEST_F(LoggerTest, ReportCheckWorksEveryFifthTickAndWrapsAfterAThousand) {
    for (int i = 0; i < 4; ++i) Logger::CheckReportError();
    EXPECT_EQ(Logger::counter(), 4);
    Logger::CheckReportError();
    EXPECT_EQ(Logger::counter(), 5);
    for (int i = 0; i < 1000; ++i) Logger::CheckReportError();
    // 5 + 1000 calls make 1005. A wrap at exactly 1000 would leave 5 here, so the counter passes
    // 1000 and returns to 0 at the next fifth tick.
    EXPECT_EQ(Logger::counter(), 0);  // 1005 wraps to 0
    EXPECT_TRUE(Logger::canTakeError());
    // the relay drives it once a second
    Logger::ResetForTests();
    LoggerHelper::Instance();
    // 302 frames of 1/60 s are about 5.03 s: the two spare frames cover start-up and rounding
    // while staying well short of a sixth tick.
    env.Frames(60 * 5 + 2, 1.0f / 60.0f);
    EXPECT_EQ(Logger::counter(), 5);
}

TEST_F(LoggerTest, StackTraceAndMemoryTexts) {
    Logger::LogStackTrace("where {0}");
    auto e = log.messages(LogType::Error);
    ASSERT_FALSE(e.empty());
    // No arguments are passed, so the braces survive; the trace follows after a carriage return, a
    // line feed and a space.
    EXPECT_EQ(e[0].rfind("where {0}\r\n ", 0), 0u);
    EXPECT_NE(e[0].find("Logger::LogStackTrace"), std::string::npos);
    std::string mem = Logger::useMemory();
    // Only the unit is compared, as the amount varies. A text shorter than three characters would
    // make substr throw.
    EXPECT_EQ(mem.substr(mem.size() - 3), " mb");
    EXPECT_EQ(Logger::useTime(), 0);
    EXPECT_EQ(Logger::sceneName, "Launch");
    EXPECT_EQ(Logger::platChannel, "outnet");
}

}  // namespace

TEST(CrashReportStore, AFailedAppendIsSaidOnce) {
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    // The record file cannot be opened for appending (a folder stands in its place).
    std::filesystem::create_directories(platform::AnalyticsService::RecordPath());
    platform::AnalyticsService::RecordException("Error", "first");
    platform::AnalyticsService::RecordException("Error", "second");
    // Both calls fail to append, yet one warning is expected: the second failure stays silent.
    EXPECT_EQ(log.count(LogType::Warning, "Analytics: cannot append to " + platform::AnalyticsService::RecordPath()), 1);
}
