// Purchases through the purchase manager, as the scripts drive them; the store's answers are set
// on the purchase library's stand-in, which raises its events on its own thread.
#include <gtest/gtest.h>

#include <thread>

#include "sdk/IAPManager.h"
#include "tests/sdk/SdkTest.h"

using engine::LogType;
using platform::PurchasingLibrary;
using sdktest::SdkTest;

namespace {

const std::string kApp = "io.quillmoor.glyphswap.basic.app.001";
const std::string kSub = "io.quillmoor.glyphswap.basic.app.100";

// Fixture for tests that drive the manager through Lua globals: iap is the manager and ev the
// ordered list of callback events. Store answers are set from C++, and the tests then run frames
// until the expected events have reached the script.
class PurchasesTest : public SdkTest {
protected:
    // The manager with every callback recording into the script table ev.
    void Prepare() {
        // iap and ev are globals on purpose, because later Run and Get calls are separate chunks
        // and could not see locals. add may stay local, as the callbacks keep it alive as an
        // upvalue.
        Run(R"(
            iap = CS.IAPManager.Instance
            ev = {}
            local function add(s) ev[#ev + 1] = s end
            iap.OnLuaInited = function() add('inited') end
            iap.OnLuaProcessPurchase = function(id) add('process ' .. id) end
            -- the reason as its number: 2 ProductUnavailable, 5 PaymentDeclined
            iap.OnLuaPurchaseFailed = function(p, d) add('failed ' .. p.definition.id .. ' ' .. tostring(d.reason) .. ' ' .. d.message) end
            iap.OnLuaRestoration = function(ok, err) add('restore ' .. tostring(ok) .. ' ' .. err) end
        )");
    }
    void Initialize() {
        // The callbacks go in before Initialize, otherwise the 'inited' event would be missed; the
        // event strings expected after this helper all begin with it.
        Prepare();
        Run("iap:Initialize()");
        ASSERT_TRUE(FramesUntil([&] { return Get<bool>("iap.initialized"); }));
    }
    std::string Events() { return Get<std::string>("table.concat(ev, ';')"); }
    // Compares the whole history joined with ';', so an additional, repeated or misplaced event
    // keeps it from matching.
    bool EventsAre(const std::string& expected) {
        return FramesUntil([&] { return Events() == expected; });
    }
};

TEST_F(PurchasesTest, InitializeRegistersTheFourProductsInOrder) {
    Initialize();
    EXPECT_EQ(Events(), "inited");
    auto init = Records("purchase").at(0);
    EXPECT_EQ(init["call"], "Initialize");
    // The dump is compared as text: array order is the registration order, and the JSON library
    // sorts object keys, so id comes before type.
    EXPECT_EQ(init["products"].dump(),
              R"([{"id":"io.quillmoor.glyphswap.basic.app.001","type":"NonConsumable"},)"
              R"({"id":"io.quillmoor.glyphswap.basic.app.100","type":"Subscription"},)"
              R"({"id":"io.quillmoor.glyphswap.basic.app.101","type":"Subscription"},)"
              R"({"id":"io.quillmoor.glyphswap.basic.app.102","type":"Subscription"}])");
    EXPECT_EQ(Get<std::string>("iap:GetProductWithID('" + kSub + "').definition.id"), kSub);
    EXPECT_TRUE(Get<bool>("iap:GetProductWithID('nope') == nil"));
}

TEST_F(PurchasesTest, BeforeOrWithoutInitialisation) {
    PurchasingLibrary::SetInitializeAnswer(false, platform::InitializationFailureReason::AppNotKnown, "no app");
    Prepare();
    EXPECT_FALSE(Get<bool>("iap:Purchase('" + kApp + "')")) << "nothing to start before initialisation";
    Run("iap:Initialize()");
    // Success would announce itself, but a silent failure leaves nothing to wait for. The store's
    // queue is drained and frames are run first, so that a wrong event would have had time to
    // show.
    PurchasingLibrary::Drain();
    Settle();
    EXPECT_FALSE(Get<bool>("iap.initialized"));
    EXPECT_EQ(Events(), "") << "a failed initialisation is silent";
    EXPECT_TRUE(log.messages(LogType::Error).empty());
    EXPECT_FALSE(Get<bool>("iap:Purchase('" + kApp + "')"));
    // These three raise a script error before initialisation, whereas Purchase just returns false;
    // scripts have to handle the two cases differently.
    for (const char* call : {"iap:Restoration()", "iap:GetProductWithID('x')", "iap:IsSubscribedTo('x')"})
        EXPECT_NE(Raises(call).find("not initialised"), std::string::npos) << call;
    // Looks at every purchase record, so neither refused Purchase call, before or after the failed
    // initialisation, may have reached the store.
    for (auto& r : Records("purchase")) EXPECT_NE(r["call"], "InitiatePurchase");
}

TEST_F(PurchasesTest, PurchaseIsProcessedThenCompleted) {
    Initialize();
    EXPECT_TRUE(Get<bool>("iap:Purchase('" + kApp + "')"));
    ASSERT_TRUE(EventsAre("inited;process " + kApp));
    // The event is recorded inside the script handler, and the purchase is completed only after
    // that handler returns. Seeing the event is therefore not enough, and the queue is drained
    // before the completed list is read.
    PurchasingLibrary::Drain();
    EXPECT_EQ(PurchasingLibrary::CompletedTransactions(), std::vector<std::string>{kApp});
    EXPECT_TRUE(PurchasingLibrary::PendingTransactions().empty());

    // Without a script handler the purchase is still completed.
    Run("iap.OnLuaProcessPurchase = nil");
    // Delivered by the store without a Purchase call. The completed list already holds kApp, so
    // this one brings it to 2.
    PurchasingLibrary::DeliverPurchase(kSub);
    ASSERT_TRUE(FramesUntil([&] { return PurchasingLibrary::CompletedTransactions().size() == 2; }));
}

TEST_F(PurchasesTest, RaisingHandlerLeavesThePurchasePending) {
    Initialize();
    Run("iap.OnLuaProcessPurchase = function(id) error('grant failed') end");
    EXPECT_TRUE(Get<bool>("iap:Purchase('" + kApp + "')"));
    ASSERT_TRUE(FramesUntil([&] { return log.count(LogType::Error, "the purchase stays pending") == 1; }));
    // The extra frames give a wrong late completion the chance to appear before the lists are
    // checked.
    Settle();
    EXPECT_EQ(PurchasingLibrary::PendingTransactions(), std::vector<std::string>{kApp});
    EXPECT_TRUE(PurchasingLibrary::CompletedTransactions().empty());
}

TEST_F(PurchasesTest, UnknownProductsAreRefused) {
    Initialize();
    // The store delivers a purchase of a product the game does not sell: left pending, one line.
    PurchasingLibrary::DeliverPurchase("com.other.product");
    ASSERT_TRUE(FramesUntil([&] { return log.count(LogType::Error, "unknown product \"com.other.product\"") == 1; }));
    EXPECT_EQ(Events(), "inited") << "the script is not asked to grant it";
    EXPECT_EQ(PurchasingLibrary::PendingTransactions(), std::vector<std::string>{"com.other.product"});
    // A purchase started for an id the store does not know fails with a description.
    EXPECT_TRUE(Get<bool>("iap:Purchase('no.such.product')"));
    // Purchase returned true even for this id: true means only that the purchase was started, and
    // the refusal arrives later through the failure callback.
    ASSERT_TRUE(EventsAre("inited;failed no.such.product 2 product is not known to the store"));
    EXPECT_NE(Raises("iap:IsSubscribedTo('no.such.product')").find("not one of the game's products"), std::string::npos);
}

TEST_F(PurchasesTest, FailuresWithAndWithoutDescription) {
    Initialize();
    platform::PurchaseAnswer declined;
    declined.success = false;
    declined.reason = platform::PurchaseFailureReason::PaymentDeclined;
    declined.message = "card declined";
    PurchasingLibrary::SetPurchaseAnswer(kApp, declined);
    platform::PurchaseAnswer cancelled;
    cancelled.success = false;
    // This answer carries a reason but no description, the variant that the script callback never
    // hears about.
    cancelled.withDescription = false;
    PurchasingLibrary::SetPurchaseAnswer(kSub, cancelled);
    // The purchase without a description is started first, so a line for it would be expected
    // ahead of kApp's and would spoil the match below. The Settle after the match catches one that
    // comes late.
    Run("iap:Purchase('" + kSub + "') iap:Purchase('" + kApp + "')");
    ASSERT_TRUE(EventsAre("inited;failed " + kApp + " 5 card declined")) << Events();
    Settle();
    EXPECT_EQ(Events(), "inited;failed " + kApp + " 5 card declined") << "a reason alone reaches no script";
}

TEST_F(PurchasesTest, SubscriptionsFromReceipts) {
    PurchasingLibrary::SetReceipt("io.quillmoor.glyphswap.basic.app.101", PurchasingLibrary::MakeReceipt("io.quillmoor.glyphswap.basic.app.101", "active"));
    PurchasingLibrary::SetReceipt("io.quillmoor.glyphswap.basic.app.102", PurchasingLibrary::MakeReceipt("io.quillmoor.glyphswap.basic.app.102", "expired"));
    Initialize();
    // subscribed and hasInfo are separate because an expired receipt still yields subscription
    // info: 102 gives false and true, 101 gives true for both, and kSub, having no receipt, gives
    // false for both.
    struct Case {
        std::string id;
        bool subscribed;
        bool hasInfo;
    } cases[] = {
        {kSub, false, false},  // no receipt
        {"io.quillmoor.glyphswap.basic.app.101", true, true},
        {"io.quillmoor.glyphswap.basic.app.102", false, true},
    };
    for (const auto& c : cases) {
        env->SetGlobal("id", c.id);
        EXPECT_EQ(Get<bool>("iap:IsSubscribedTo(id)"), c.subscribed) << c.id;
        EXPECT_EQ(Get<bool>("iap:GetSubscriptionInfo(iap:GetProductWithID(id)) ~= nil"), c.hasInfo) << c.id;
    }
    EXPECT_EQ(Get<std::string>("iap:GetSubscriptionInfo(iap:GetProductWithID('io.quillmoor.glyphswap.basic.app.101')):getProductId()"),
              "io.quillmoor.glyphswap.basic.app.101");
}

// Deliveries fill in a product's receipt on the caller's thread while the scripts read it on the
// main thread: every read sees a whole receipt (ThreadSanitizer builds see any unguarded access).
TEST_F(PurchasesTest, ReceiptsReadWhileADeliveryWritesThem) {
    Initialize();
    Run("p = iap:GetProductWithID('" + kSub + "') seen = {}");
    constexpr int kDeliveries = 200;
    std::thread store([] {
        // i ends at 199, which is odd, so the last receipt delivered is an "active" one; the final
        // receipt and subscription checks depend on that.
        for (int i = 0; i < kDeliveries; ++i)
            PurchasingLibrary::DeliverPurchase(kSub, PurchasingLibrary::MakeReceipt(kSub, i % 2 ? "active" : "expired"));
    });
    // The receipt is read before hasReceipt, so a first delivery landing between the two leaves r
    // empty while hasReceipt is already true. That is why '' is accepted beside a text starting
    // with '{'; a transaction ID may likewise be '' or start with 'T'. Results are only collected
    // here and judged after the join.
    for (int i = 0; i < 400; ++i)
        Run(R"(
            local r, t = p.receipt, p.transactionID
            if p.hasReceipt then seen[#seen + 1] = (r == '' or r:sub(1, 1) == '{') and (t == '' or t:sub(1, 1) == 'T') end
            iap:IsSubscribedTo(p.definition.id)
        )");
    // Joining first ensures that all 200 deliveries have been made before the queue is drained. A
    // std::thread destroyed while still joinable would also end the process.
    store.join();
    PurchasingLibrary::Drain();
    EXPECT_TRUE(Get<bool>("(function() for _, ok in ipairs(seen) do if not ok then return false end end return true end)()"));
    // Comparing with a newly made receipt works only while MakeReceipt gives the same text for the
    // same product and state.
    EXPECT_EQ(Get<std::string>("p.receipt"), PurchasingLibrary::MakeReceipt(kSub, "active")) << "the last delivery's";
    EXPECT_TRUE(Get<bool>("iap:IsSubscribedTo(p.definition.id)"));
}

TEST_F(PurchasesTest, RestorationReportsTheStoresAnswer) {
    Initialize();
    PurchasingLibrary::SetRestoreAnswer(false, "not signed in");
    Run("iap:Restoration()");
    ASSERT_TRUE(EventsAre("inited;restore false not signed in"));
}

TEST_F(SdkTest, ServicesCoreStartsUnderTheEnvironmentName) {
    platform::ServicesCore::SetInitializeError("no network");
    auto* go = engine::GameObject::Create("Services");
    // The name is set after AddComponent returns and still takes effect, so the component must not
    // read it while it is being added.
    go->AddComponent<InitializeUnityServices>()->environment = "staging";
    ASSERT_TRUE(FramesUntil([&] { return log.count(LogType::Error, "InitializeUnityServices Error = no network") == 1; }));
    // The environment name is passed on even though the initialisation itself fails.
    EXPECT_EQ(platform::ServicesCore::Environment(), "staging");
    EXPECT_EQ(Get<std::string>("CS.Engine.GameObject.Find('Services'):GetComponent(typeof(CS.InitializeUnityServices)).environment"),
              "staging");
}

}  // namespace
