// Lua bindings of purchases: the purchase manager, the services start and the purchase library's
// records that reach the scripts (CS.IAPManager, CS.Purchasing.Product, ...).
#include "sdk/IAPManager.h"
#include "binding/LuaEnv.h"
#include "sdk/SdkModule.h"

using namespace platform;

// Scripts meet these records as handler arguments and as results of the IAPManager queries.
static void BindPurchaseLibraryClasses() {
    lua::Enum<ProductType>("Purchasing.ProductType")
        .Value("Consumable", ProductType::Consumable)
        .Value("NonConsumable", ProductType::NonConsumable)
        .Value("Subscription", ProductType::Subscription);
    // Subscription answers have three values, so a script should compare with Result.True, as
    // IsSubscribedTo does in C++, and not treat the value as a bool.
    lua::Enum<Result>("Purchasing.Result").Value("True", Result::True).Value("False", Result::False).Value("Unsupported", Result::Unsupported);
    auto reasons = lua::Enum<PurchaseFailureReason>("Purchasing.PurchaseFailureReason");
    // Binds the reasons by counting from 0 up to and including Unknown. This relies on the
    // enumerators being contiguous with Unknown last; one added after it would stay invisible to
    // scripts.
    for (int i = 0; i <= static_cast<int>(PurchaseFailureReason::Unknown); ++i)
        reasons.Value(PurchaseFailureReasonName(static_cast<PurchaseFailureReason>(i)), static_cast<PurchaseFailureReason>(i));
    lua::Class<ProductDefinition>("Purchasing.ProductDefinition")
        .Field("id", &ProductDefinition::id)
        .Field("type", &ProductDefinition::type);
    // Reading definition makes a new copy on each access, so a script that writes to its id or
    // type changes that copy and not the product.
    lua::Class<Product>("Purchasing.Product")
        .Property("definition", [](Product& p) { return std::make_shared<ProductDefinition>(p.definition); })
        .Property("receipt", &Product::Receipt)
        .Property("transactionID", &Product::TransactionID)
        .ReadOnly("availableToPurchase", &Product::availableToPurchase)
        .Property("hasReceipt", &Product::hasReceipt);
    lua::Class<PurchaseFailureDescription>("Purchasing.PurchaseFailureDescription")
        .ReadOnly("productId", &PurchaseFailureDescription::productId)
        .ReadOnly("reason", &PurchaseFailureDescription::reason)
        .ReadOnly("message", &PurchaseFailureDescription::message);
    lua::Class<SubscriptionInfo>("Purchasing.SubscriptionInfo")
        .Method("getProductId", &SubscriptionInfo::getProductId)
        .Method("isSubscribed", &SubscriptionInfo::isSubscribed)
        .Method("isExpired", &SubscriptionInfo::isExpired)
        .Method("getExpireDate", &SubscriptionInfo::getExpireDate);
}

// The four OnLua fields are the handlers a script assigns. OnLuaInited belongs there before
// Initialize is called, since OnInitialized calls it at that moment and does not repeat it for a
// late handler. initialized is read-only because the guards in IAPManager trust it to mean that
// controller and extensions are set.
static void BindIAPManagerClass() {
    lua::Class<IAPManager>("IAPManager")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("Initialize", &IAPManager::Initialize)
        .Method("Purchase", &IAPManager::Purchase)
        .Method("Restoration", &IAPManager::Restoration)
        .Method("GetProductWithID", &IAPManager::GetProductWithID)
        .Method("GetSubscriptionInfo", &IAPManager::GetSubscriptionInfo)
        .Method("IsSubscribedTo", &IAPManager::IsSubscribedTo)
        .ReadOnly("initialized", &IAPManager::initialized)
        .Field("OnLuaInited", &IAPManager::OnLuaInited)
        .Field("OnLuaProcessPurchase", &IAPManager::OnLuaProcessPurchase)
        .Field("OnLuaPurchaseFailed", &IAPManager::OnLuaPurchaseFailed)
        .Field("OnLuaRestoration", &IAPManager::OnLuaRestoration);
    // A script's change to environment counts only if it comes before StartServices reads it.
    lua::Class<InitializeUnityServices>("InitializeUnityServices")
        .Base<engine::MonoBehaviour>()
        .Field("environment", &InitializeUnityServices::environment);
}

// The name follows from the X(IAPManager) line in SdkModule.h.
void BindIAPManagerClasses() {
    BindPurchaseLibraryClasses();
    BindIAPManagerClass();
}
