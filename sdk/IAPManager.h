#pragma once
// Purchases: the game's four store products registered with the purchase library, purchases and
// restores for the scripts, subscription answers from store receipts. The library raises its
// events on its own thread; they are handed to the main thread before they change state or reach
// a script. A purchase is finished with the store only after its script handler returned.
#include <functional>
#include <memory>
#include <string>

#include "core/MonoSingleton.h"
#include "engine/Routine.h"
#include "platform/Purchasing.h"

class IAPManager : public MonoSingleton<IAPManager> {
    GLYPH_OBJECT(IAPManager, engine::MonoBehaviour)
public:
    static constexpr const char* kProductIds[4] = {
        "io.quillmoor.glyphswap.basic.app.001",  // non-consumable
        "io.quillmoor.glyphswap.basic.app.100",  // subscriptions
        "io.quillmoor.glyphswap.basic.app.101",
        "io.quillmoor.glyphswap.basic.app.102",
    };

    std::shared_ptr<platform::IStoreController> controller;
    std::shared_ptr<platform::IExtensionProvider> extensions;
    bool initialized = false;
    std::function<void()> OnLuaInited;
    std::function<void(const std::string&)> OnLuaProcessPurchase;
    std::function<void(std::shared_ptr<platform::Product>, std::shared_ptr<platform::PurchaseFailureDescription>)> OnLuaPurchaseFailed;
    std::function<void(bool, const std::string&)> OnLuaRestoration;

    void Initialize();
    bool Purchase(const std::string& productId);
    // These raise std::logic_error before a successful initialisation.
    void Restoration();
    std::shared_ptr<platform::Product> GetProductWithID(const std::string& id);
    std::shared_ptr<platform::SubscriptionInfo> GetSubscriptionInfo(const std::shared_ptr<platform::Product>& product);
    // Also raises std::invalid_argument for an identifier that is not one of the four products.
    bool IsSubscribedTo(const std::string& subscriptionProductId);

    // The listener events, on the main thread.
    void OnInitialized(std::shared_ptr<platform::IStoreController> c, std::shared_ptr<platform::IExtensionProvider> e);
    void ProcessPurchase(const std::shared_ptr<platform::Product>& product);
    void OnPurchaseFailed(const std::shared_ptr<platform::Product>& product, const platform::PurchaseFailureDescription& d);

private:
    void NeedInitialized(const char* member) const;
    std::shared_ptr<platform::IDetailedStoreListener> listener_;
};

// Brings the store services' core up under an environment name when its scene starts.
class InitializeUnityServices : public engine::MonoBehaviour {
    GLYPH_OBJECT(InitializeUnityServices, engine::MonoBehaviour)
public:
    std::string environment = "production";
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Start() override;

private:
    engine::Routine StartServices();
};
