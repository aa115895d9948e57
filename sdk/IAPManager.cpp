/*
 * Registers the store products and carries purchase events from the purchase library to the script
 * handlers. Initialize hands the library a Listener, which posts the events it forwards to the
 * main thread, where the IAPManager method of the same name updates state and calls the script.
 * OnInitialized fills controller and extensions and sets initialized, on which Purchase,
 * Restoration and the product queries depend. A purchase stays pending with the store until
 * ProcessPurchase confirms it. InitializeUnityServices is separate: it starts the services core
 * under its environment name and logs a failure.
 */
#include "sdk/IAPManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Serialization.h"


namespace {

// Exact, case-sensitive match against the kProductIds table.
bool IsOwnProduct(const std::string& id) {
    return std::find(std::begin(IAPManager::kProductIds), std::end(IAPManager::kProductIds), id) != std::end(IAPManager::kProductIds);
}

// The library's listener: takes its events on the library's thread and hands them to the main thread.
class Listener final : public platform::IDetailedStoreListener {
public:
    explicit Listener(IAPManager* owner) : owner_(owner) {}

    // The lambda holds both shared pointers by value, so the objects live until the main thread
    // takes them over.
    void OnInitialized(std::shared_ptr<platform::IStoreController> c, std::shared_ptr<platform::IExtensionProvider> e) override {
        Post([c, e](IAPManager& m) { m.OnInitialized(c, e); });
    }
    // A failed initialisation changes no state and calls no script: initialized stays false,
    // Purchase goes on returning false and the members that call NeedInitialized go on throwing.
    void OnInitializeFailed(platform::InitializationFailureReason) override {}
    void OnInitializeFailed(platform::InitializationFailureReason, const std::string&) override {}
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& e) override {
        // Pending here; the main thread confirms it once the game has granted it.
        auto product = e.purchasedProduct;
        Post([product](IAPManager& m) { m.ProcessPurchase(product); });
        return platform::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const platform::ProductPtr& product, const platform::PurchaseFailureDescription& d) override {
        Post([product, d](IAPManager& m) { m.OnPurchaseFailed(product, d); });
    }
    // Empty, so a failure reaches the script through the overload with the full description and is
    // not reported twice.
    void OnPurchaseFailed(const platform::ProductPtr&, platform::PurchaseFailureReason) override {}

private:
    // Queues fn for the main thread. The handle is resolved there, when fn is about to run, so an
    // event that arrives after the manager was destroyed is dropped instead of touching a dead
    // object.
    void Post(std::function<void(IAPManager&)> fn) {
        // A local copy, so the queued work does not depend on this listener still existing.
        engine::Handle<IAPManager> owner = owner_;
        engine::Engine::PostToMainThread([owner, fn = std::move(fn)] {
            if (IAPManager* m = owner.get()) fn(*m);
        });
    }
    engine::Handle<IAPManager> owner_;
};

// Calls an optional script handler; an unset one is skipped. A std::exception from the script ends
// here as a log line carrying name, so it cannot unwind into the engine's main-thread queue.
// ProcessPurchase does not use this helper because it has to know whether its handler threw.
template <class F, class... A>
void RunScript(const char* name, const F& fn, A&&... args) {
    if (!fn) return;
    try {
        fn(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("IAPManager.") + name + " failed: " + e.what());
    }
}

}  // namespace

// Returns before the store has answered; success shows later, when OnInitialized runs.
void IAPManager::Initialize() {
    auto builder = platform::ConfigurationBuilder::Instance(platform::StandardPurchasingModule::Instance());
    // The position in kProductIds decides the type: index 0 is the one-time product and indexes 1
    // to 3 are subscriptions. Reordering the table would register products under the wrong type.
    builder.AddProduct(kProductIds[0], platform::ProductType::NonConsumable);
    for (int i = 1; i < 4; ++i) builder.AddProduct(kProductIds[i], platform::ProductType::Subscription);
    listener_ = std::make_shared<Listener>(this);
    platform::PurchasingLibrary::Initialize(listener_, builder);
}

// State is set before the script is told, so OnLuaInited may call Purchase or GetProductWithID
// straight away.
void IAPManager::OnInitialized(std::shared_ptr<platform::IStoreController> c, std::shared_ptr<platform::IExtensionProvider> e) {
    controller = std::move(c);
    extensions = std::move(e);
    initialized = true;
    RunScript("OnLuaInited", OnLuaInited);
}

void IAPManager::ProcessPurchase(const std::shared_ptr<platform::Product>& product) {
    const std::string id = product ? product->definition.id : std::string();
    // A null product fails this test too. Returning without a confirmation leaves the purchase
    // open at the store, so nothing the game cannot recognise is marked as delivered.
    if (!IsOwnProduct(id) || !controller || !controller->products().WithID(id)) {
        engine::Debug::LogError("IAPManager.ProcessPurchase: a purchase of the unknown product \"" + id + "\" is left pending");
        return;
    }
    if (OnLuaProcessPurchase) {
        try {
            OnLuaProcessPurchase(id);
        } catch (const std::exception& e) {
            // Not granted: the store delivers it again later.
            engine::Debug::LogError("IAPManager.OnLuaProcessPurchase failed for " + id + ", the purchase stays pending: " + e.what());
            return;
        }
    }
    // Confirming comes last because it closes the purchase at the store. Done before the handler,
    // it would lose the purchase whenever the script failed to grant it.
    controller->ConfirmPendingPurchase(product);
}

// The script receives shared ownership of its own copy of d, since the reference is good only for
// the length of this call.
void IAPManager::OnPurchaseFailed(const std::shared_ptr<platform::Product>& product, const platform::PurchaseFailureDescription& d) {
    RunScript("OnLuaPurchaseFailed", OnLuaPurchaseFailed, product, std::make_shared<platform::PurchaseFailureDescription>(d));
}

// The result says whether a request was made, not whether the purchase succeeded; that arrives
// later through ProcessPurchase or OnPurchaseFailed.
bool IAPManager::Purchase(const std::string& productId) {
    if (initialized) controller->InitiatePurchase(productId);
    return initialized;
}

void IAPManager::NeedInitialized(const char* member) const {
    if (!initialized) throw std::logic_error(std::string("IAPManager.") + member + ": the purchase library is not initialised");
}

// The answer is posted to the main thread before the script sees it. Both lambdas carry a handle
// instead of this, so an answer that comes after the manager's destruction is ignored.
void IAPManager::Restoration() {
    NeedInitialized("Restoration");
    engine::Handle<IAPManager> self(this);
    extensions->GetAppleExtensions()->RestoreTransactions([self](bool success, const std::string& error) {
        engine::Engine::PostToMainThread([self, success, error] {
            if (IAPManager* m = self.get()) RunScript("OnLuaRestoration", m->OnLuaRestoration, success, error);
        });
    });
}

std::shared_ptr<platform::Product> IAPManager::GetProductWithID(const std::string& id) {
    NeedInitialized("GetProductWithID");
    return controller->products().WithID(id);
}

// Works from the product's own receipt and does not check initialized. A null product or one
// without a receipt gives null, which callers must expect.
std::shared_ptr<platform::SubscriptionInfo> IAPManager::GetSubscriptionInfo(const std::shared_ptr<platform::Product>& product) {
    if (!product || !product->hasReceipt()) return nullptr;
    platform::SubscriptionManager manager(product, std::string());
    return std::make_shared<platform::SubscriptionInfo>(manager.getSubscriptionInfo());
}

// An identifier outside the table throws, while a known product without a receipt is simply not
// subscribed. The library's answer has three values, and Unsupported counts as false here.
bool IAPManager::IsSubscribedTo(const std::string& subscriptionProductId) {
    NeedInitialized("IsSubscribedTo");
    if (!IsOwnProduct(subscriptionProductId))
        throw std::invalid_argument("IAPManager.IsSubscribedTo: \"" + subscriptionProductId + "\" is not one of the game's products");
    auto product = controller->products().WithID(subscriptionProductId);
    if (!product || !product->hasReceipt()) return false;
    auto info = GetSubscriptionInfo(product);
    return info && info->isSubscribed() == platform::Result::True;
}

// A missing or non-string entry keeps the default. contains comes first because operator[] on a
// const json must not be given an absent key.
void InitializeUnityServices::Deserialize(const nlohmann::json& fields, engine::SerializationContext&) {
    if (fields.contains("environment") && fields["environment"].is_string()) environment = fields["environment"].get<std::string>();
}

void InitializeUnityServices::Start() { StartCoroutine(StartServices()); }

// environment is read once, at the start of this routine; changing it afterwards has no effect on
// the services.
engine::Routine InitializeUnityServices::StartServices() {
    platform::InitializationOptions options;
    options.SetEnvironmentName(environment);
    auto op = platform::ServicesCore::InitializeAsync(options);
    engine::WaitUntil done{[op] { return op->IsDone(); }};
    co_await std::move(done);
    // GetResult returns the error text, so an empty string means success.
    std::string error = op->GetResult();
    if (!error.empty()) engine::Debug::LogError("InitializeUnityServices Error = " + error);
}
