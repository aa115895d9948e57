// The one handler list behind host events, ad callbacks and UI events' runtime listeners: its two
// removal rules by key, and a walk that survives handlers changing the list.
#include <gtest/gtest.h>

#include <string>

#include "engine/HostEvent.h"

namespace {

TEST(HostEvent, RemovingByKeyTakesTheLatestOrEveryHandlerUnderIt) {
    int a = 0, b = 0;
    const void* keyA = &a;
    struct Case {
        const char* name;
        bool all;
        std::string calls;  // what one Invoke calls after the removal
    };
    for (const Case& c : {Case{"latest", false, "A1 B"}, Case{"all", true, "B"}}) {
        SCOPED_TRACE(c.name);
        HostEvent<std::string&> ev;
        ev.Add([](std::string& out) { out += "A1 "; }, keyA);
        ev.Add([](std::string& out) { out += "B "; }, &b);
        ev.Add([](std::string& out) { out += "A2 "; }, keyA);
        if (c.all) {
            ev.RemoveAllWithKey(keyA);
        } else {
            EXPECT_TRUE(ev.RemoveKey(keyA));
        }
        std::string out;
        ev.Invoke(out);
        EXPECT_EQ(out, c.calls + " ");
    }
    HostEvent<> ev;
    ev.Add([] {}, nullptr);
    ev.RemoveAllWithKey(nullptr);  // a null key names no handler
    EXPECT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev.Add(nullptr), 0);
    EXPECT_EQ(ev.size(), 1u);
}

TEST(HostEvent, AHandlerMayClearTheListOrDestroyItsOwnerDuringInvoke) {
    auto* owner = new HostEvent<>;
    int calls = 0;
    owner->Add([&] {
        ++calls;
        owner->Add([&] { calls += 100; });  // added now: called from the next Invoke
    });
    owner->Add([&] {
        ++calls;
        delete owner;  // the walk goes on over its own copy
        owner = nullptr;
    });
    owner->Add([&] { ++calls; });
    owner->Invoke();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(owner, nullptr);
}

TEST(HostEvent, AppendedHandlersKeepTheirKeysAndOrder) {
    int k = 0;
    HostEvent<std::string&> a, b;
    a.Add([](std::string& o) { o += "a"; });
    b.Add([](std::string& o) { o += "b1"; }, &k);
    b.Add([](std::string& o) { o += "b2"; });
    a.Append(b);
    EXPECT_TRUE(a.RemoveKey(&k));
    std::string out;
    a.Invoke(out);
    EXPECT_EQ(out, "ab2");
    out.clear();
    b.Invoke(out);  // the source keeps its own
    EXPECT_EQ(out, "b1b2");
}

}  // namespace
