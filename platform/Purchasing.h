#pragma once
// Stand-in for the in-app purchase library and the store services core. The library raises its
// listener's events on a thread of its own, as a store library does; what the store answers
// (initialisation, purchases, restores, receipts) is set by tests and tools. Purchases that the
// listener leaves pending stay pending until confirmed. Every call is recorded in "device.jsonl".
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/StoreServices.h"

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };
const char* ProductTypeName(ProductType t);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

class Product {
public:
    ProductDefinition definition;
    bool availableToPurchase = true;

    // A purchase fills in the receipt and transaction on the thread that delivers it while the
    // scripts read them on the main thread, so both are read and written as copies under a lock.
    std::string Receipt() const;  // empty when the store has no receipt for it
    std::string TransactionID() const;
    bool hasReceipt() const;
    void SetReceipt(std::string receipt);
    void SetPurchase(std::string receipt, std::string transactionID);

private:
    mutable std::mutex mu_;
    std::string receipt_;
    std::string transactionID_;
};
using ProductPtr = std::shared_ptr<Product>;

class ProductCollection {
public:
    ProductPtr WithID(const std::string& id) const;
    std::vector<ProductPtr> all;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason { PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
                                   UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown };
const char* PurchaseFailureReasonName(PurchaseFailureReason r);

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};
enum class PurchaseProcessingResult { Complete, Pending };
struct PurchaseEventArgs {
    ProductPtr purchasedProduct;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase that the listener left pending.
    virtual void ConfirmPendingPurchase(const ProductPtr& product) = 0;
    virtual const ProductCollection& products() const = 0;
};
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool, const std::string&)> callback) = 0;
};
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual std::shared_ptr<IAppleExtensions> GetAppleExtensions() = 0;
};

// The store listener. Every event comes on the library's thread.
class IDetailedStoreListener {
public:
    virtual ~IDetailedStoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller, std::shared_ptr<IExtensionProvider> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(const ProductPtr& product, const PurchaseFailureDescription& description) = 0;
    virtual void OnPurchaseFailed(const ProductPtr& product, PurchaseFailureReason reason) = 0;
};

class StandardPurchasingModule {
public:
    static std::shared_ptr<StandardPurchasingModule> Instance();
};

class ConfigurationBuilder {
public:
    static ConfigurationBuilder Instance(std::shared_ptr<StandardPurchasingModule> module);
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
    std::vector<ProductDefinition> products;
};

// What the store does with a purchase of one product.
struct PurchaseAnswer {
    bool success = true;
    std::string receipt;  // success: empty makes a receipt (an active subscription for subscriptions)
    PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;
    std::string message;           // failure: the description's message
    bool withDescription = true;   // failure: the event with a description, else the one with a reason
};

class PurchasingLibrary {
public:
    static void Initialize(std::shared_ptr<IDetailedStoreListener> listener, const ConfigurationBuilder& builder);

    // ---- the store's side (tests, tools) ----
    static void SetInitializeAnswer(bool success, InitializationFailureReason reason = InitializationFailureReason::PurchasingUnavailable,
                                    std::string message = {});
    static void SetReceipt(const std::string& productId, std::string receipt);  // owned before the start
    static void SetPurchaseAnswer(const std::string& productId, PurchaseAnswer answer);
    static void SetRestoreAnswer(bool success, std::string error);
    // The store hands a purchase to the listener on its own (deferred payment, an unfinished one).
    static void DeliverPurchase(const std::string& productId, std::string receipt = {});
    // Product identifiers of delivered purchases, by state.
    static std::vector<std::string> PendingTransactions();
    static std::vector<std::string> CompletedTransactions();
    // A store receipt text of the stand-in: {"Store","TransactionID","Payload":{"productId","subscription"}}
    // with subscription "active", "expired" or absent.
    static std::string MakeReceipt(const std::string& productId, const std::string& subscription);
    // Waits until the library's thread has delivered everything queued so far (tests).
    static void Drain();
    static void ResetForTests();
};

enum class Result { True, False, Unsupported };

class SubscriptionInfo {
public:
    std::string productId;
    Result subscribed = Result::Unsupported;
    std::string expireDate;
    std::string getProductId() const { return productId; }
    Result isSubscribed() const { return subscribed; }
    Result isExpired() const {
        return subscribed == Result::True ? Result::False : subscribed == Result::False ? Result::True : Result::Unsupported;
    }
    std::string getExpireDate() const { return expireDate; }
};

class SubscriptionManager {
public:
    SubscriptionManager(ProductPtr product, std::string introPriceJson);
    // Raises std::runtime_error when the receipt is not a store receipt.
    SubscriptionInfo getSubscriptionInfo() const;

private:
    ProductPtr product_;
};

// The store services' core.
struct InitializationOptions {
    std::string environmentName;
    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName = std::move(name);
        return *this;
    }
};
class ServicesCore {
public:
    // Finishes on a thread of its own with the error text (empty on success).
    static std::shared_ptr<StoreOperation<std::string>> InitializeAsync(const InitializationOptions& options);
    static void SetInitializeError(std::string error);  // tests
    static std::string Environment();                   // the last initialisation's environment
    static void ResetForTests();
};

}  // namespace platform
