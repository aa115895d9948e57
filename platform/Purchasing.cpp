#include "platform/Purchasing.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/DeviceRecord.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {

class Controller;

struct Transaction {
    ProductPtr product;
    bool completed = false;
};

struct StoreState {
    std::mutex mu;
    bool initSuccess = true;
    InitializationFailureReason initReason = InitializationFailureReason::PurchasingUnavailable;
    std::string initMessage;
    std::map<std::string, std::string> receipts;
    std::map<std::string, PurchaseAnswer> answers;
    bool restoreSuccess = true;
    std::string restoreError;
    std::string coreError;
    std::string coreEnvironment;
    std::vector<Transaction> transactions;
    std::shared_ptr<IDetailedStoreListener> listener;
    std::shared_ptr<Controller> controller;
    int nextTransaction = 1;
};
// The library's own thread runs its events one after another, in the order raised; it is joined at
// exit before the state its events touch goes.
StoreState& S() { return SdkService<StoreState>::Get().state; }
SdkThread& Thread() { return SdkService<StoreState>::Get().thread; }

class Controller : public IStoreController, public IExtensionProvider, public IAppleExtensions,
                   public std::enable_shared_from_this<Controller> {
public:
    ProductCollection collection;

    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const ProductPtr& product) override;
    const ProductCollection& products() const override { return collection; }
    std::shared_ptr<IAppleExtensions> GetAppleExtensions() override { return shared_from_this(); }
    void RestoreTransactions(std::function<void(bool, const std::string&)> callback) override;
};

// Hands a purchased product to the listener on the store's thread and files the transaction.
void DeliverOnStoreThread(ProductPtr product) {
    Thread().Post([product] {
        std::shared_ptr<IDetailedStoreListener> listener;
        {
            std::lock_guard<std::mutex> lock(S().mu);
            listener = S().listener;
            S().transactions.push_back({product, false});
        }
        if (!listener) return;
        PurchaseProcessingResult r = listener->ProcessPurchase(PurchaseEventArgs{product});
        AppendRecord(kDeviceRecordFile, "purchase_processed",
                     {{"product", product->definition.id}, {"result", r == PurchaseProcessingResult::Complete ? "Complete" : "Pending"}});
        if (r == PurchaseProcessingResult::Complete) {
            std::lock_guard<std::mutex> lock(S().mu);
            for (auto& t : S().transactions)
                if (t.product == product) t.completed = true;
        }
    });
}

void Controller::InitiatePurchase(const std::string& productId) {
    PurchaseAnswer answer;
    ProductPtr product = collection.WithID(productId);
    {
        std::lock_guard<std::mutex> lock(S().mu);
        auto it = S().answers.find(productId);
        if (it != S().answers.end()) answer = it->second;
    }
    AppendRecord(kDeviceRecordFile, "purchase", {{"call", "InitiatePurchase"}, {"product", productId}, {"known", product != nullptr}});
    if (!product) {
        // Unknown to the store: the failure the store gives, with a product of that id.
        auto unknown = std::make_shared<Product>();
        unknown->definition.id = productId;
        unknown->availableToPurchase = false;
        Thread().Post([unknown] {
            std::shared_ptr<IDetailedStoreListener> listener;
            {
                std::lock_guard<std::mutex> lock(S().mu);
                listener = S().listener;
            }
            if (listener)
                listener->OnPurchaseFailed(unknown, PurchaseFailureDescription{unknown->definition.id, PurchaseFailureReason::ProductUnavailable,
                                                                               "product is not known to the store"});
        });
        return;
    }
    if (answer.success) {
        {
            std::lock_guard<std::mutex> lock(S().mu);
            product->SetPurchase(answer.receipt.empty()
                                     ? PurchasingLibrary::MakeReceipt(productId, product->definition.type == ProductType::Subscription ? "active" : "")
                                     : answer.receipt,
                                 "T" + std::to_string(S().nextTransaction++));
        }
        DeliverOnStoreThread(product);
        return;
    }
    Thread().Post([product, answer] {
        std::shared_ptr<IDetailedStoreListener> listener;
        {
            std::lock_guard<std::mutex> lock(S().mu);
            listener = S().listener;
        }
        if (!listener) return;
        if (answer.withDescription)
            listener->OnPurchaseFailed(product, PurchaseFailureDescription{product->definition.id, answer.reason, answer.message});
        else
            listener->OnPurchaseFailed(product, answer.reason);
    });
}

void Controller::ConfirmPendingPurchase(const ProductPtr& product) {
    if (!product) return;
    AppendRecord(kDeviceRecordFile, "purchase", {{"call", "ConfirmPendingPurchase"}, {"product", product->definition.id}});
    std::lock_guard<std::mutex> lock(S().mu);
    for (auto& t : S().transactions)
        if (t.product == product) t.completed = true;
}

void Controller::RestoreTransactions(std::function<void(bool, const std::string&)> callback) {
    bool ok;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        ok = S().restoreSuccess;
        error = S().restoreError;
    }
    AppendRecord(kDeviceRecordFile, "purchase", {{"call", "RestoreTransactions"}, {"success", ok}, {"error", error}});
    Thread().Post([callback = std::move(callback), ok, error] {
        if (callback) callback(ok, error);
    });
}

}  // namespace

const char* ProductTypeName(ProductType t) {
    switch (t) {
        case ProductType::Consumable: return "Consumable";
        case ProductType::NonConsumable: return "NonConsumable";
        case ProductType::Subscription: return "Subscription";
    }
    return "Consumable";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason r) {
    static const char* names[] = {"PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable", "SignatureInvalid",
                                  "UserCancelled", "PaymentDeclined", "DuplicateTransaction", "Unknown"};
    return names[static_cast<int>(r)];
}

std::string Product::Receipt() const {
    std::lock_guard<std::mutex> lock(mu_);
    return receipt_;
}

std::string Product::TransactionID() const {
    std::lock_guard<std::mutex> lock(mu_);
    return transactionID_;
}

bool Product::hasReceipt() const {
    std::lock_guard<std::mutex> lock(mu_);
    return !receipt_.empty();
}

void Product::SetReceipt(std::string receipt) {
    std::lock_guard<std::mutex> lock(mu_);
    receipt_ = std::move(receipt);
}

void Product::SetPurchase(std::string receipt, std::string transactionID) {
    std::lock_guard<std::mutex> lock(mu_);
    receipt_ = std::move(receipt);
    transactionID_ = std::move(transactionID);
}

ProductPtr ProductCollection::WithID(const std::string& id) const {
    for (auto& p : all)
        if (p->definition.id == id) return p;
    return nullptr;
}

std::shared_ptr<StandardPurchasingModule> StandardPurchasingModule::Instance() {
    static auto m = std::make_shared<StandardPurchasingModule>();
    return m;
}

ConfigurationBuilder ConfigurationBuilder::Instance(std::shared_ptr<StandardPurchasingModule>) { return {}; }

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
    products.push_back({id, type});
    return *this;
}

void PurchasingLibrary::Initialize(std::shared_ptr<IDetailedStoreListener> listener, const ConfigurationBuilder& builder) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& d : builder.products) list.push_back({{"id", d.id}, {"type", ProductTypeName(d.type)}});
    AppendRecord(kDeviceRecordFile, "purchase", {{"call", "Initialize"}, {"products", list}});
    auto controller = std::make_shared<Controller>();
    bool ok;
    InitializationFailureReason reason;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        ok = S().initSuccess;
        reason = S().initReason;
        message = S().initMessage;
        for (auto& d : builder.products) {
            auto p = std::make_shared<Product>();
            p->definition = d;
            auto r = S().receipts.find(d.id);
            if (r != S().receipts.end()) p->SetReceipt(r->second);
            controller->collection.all.push_back(p);
        }
        S().listener = listener;
        if (ok) S().controller = controller;
    }
    Thread().Post([listener, controller, ok, reason, message] {
        if (ok) listener->OnInitialized(controller, controller);
        else if (message.empty()) listener->OnInitializeFailed(reason);
        else listener->OnInitializeFailed(reason, message);
    });
}

void PurchasingLibrary::SetInitializeAnswer(bool success, InitializationFailureReason reason, std::string message) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().initSuccess = success;
    S().initReason = reason;
    S().initMessage = std::move(message);
}

void PurchasingLibrary::SetReceipt(const std::string& productId, std::string receipt) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().receipts[productId] = std::move(receipt);
}

void PurchasingLibrary::SetPurchaseAnswer(const std::string& productId, PurchaseAnswer answer) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().answers[productId] = std::move(answer);
}

void PurchasingLibrary::SetRestoreAnswer(bool success, std::string error) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().restoreSuccess = success;
    S().restoreError = std::move(error);
}

void PurchasingLibrary::DeliverPurchase(const std::string& productId, std::string receipt) {
    ProductPtr product;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        if (S().controller) product = S().controller->collection.WithID(productId);
        if (!product) {
            product = std::make_shared<Product>();
            product->definition.id = productId;
        }
        product->SetPurchase(receipt.empty() ? MakeReceipt(productId, "") : std::move(receipt),
                             "T" + std::to_string(S().nextTransaction++));
    }
    AppendRecord(kDeviceRecordFile, "purchase", {{"call", "DeliverPurchase"}, {"product", productId}});
    DeliverOnStoreThread(product);
}

std::vector<std::string> PurchasingLibrary::PendingTransactions() {
    std::lock_guard<std::mutex> lock(S().mu);
    std::vector<std::string> out;
    for (auto& t : S().transactions)
        if (!t.completed) out.push_back(t.product->definition.id);
    return out;
}

std::vector<std::string> PurchasingLibrary::CompletedTransactions() {
    std::lock_guard<std::mutex> lock(S().mu);
    std::vector<std::string> out;
    for (auto& t : S().transactions)
        if (t.completed) out.push_back(t.product->definition.id);
    return out;
}

std::string PurchasingLibrary::MakeReceipt(const std::string& productId, const std::string& subscription) {
    nlohmann::json payload = {{"productId", productId}};
    if (!subscription.empty()) payload["subscription"] = subscription;
    nlohmann::json r = {{"Store", "StandInStore"}, {"TransactionID", "T-" + productId}, {"Payload", payload}};
    return r.dump();
}

void PurchasingLibrary::Drain() { Thread().WaitIdle(); }

void PurchasingLibrary::ResetForTests() {
    Thread().WaitIdle();
    std::lock_guard<std::mutex> lock(S().mu);
    S().initSuccess = true;
    S().initMessage.clear();
    S().receipts.clear();
    S().answers.clear();
    S().restoreSuccess = true;
    S().restoreError.clear();
    S().transactions.clear();
    S().listener.reset();
    S().controller.reset();
}

SubscriptionManager::SubscriptionManager(ProductPtr product, std::string) : product_(std::move(product)) {}

SubscriptionInfo SubscriptionManager::getSubscriptionInfo() const {
    std::string receipt = product_ ? product_->Receipt() : std::string();
    if (receipt.empty()) throw std::runtime_error("SubscriptionManager: the product has no receipt");
    auto r = nlohmann::json::parse(receipt, nullptr, false);
    if (r.is_discarded() || !r.is_object() || !r.contains("Payload") || !r["Payload"].is_object())
        throw std::runtime_error("SubscriptionManager: the receipt of " + product_->definition.id + " is not a store receipt");
    const auto& payload = r["Payload"];
    SubscriptionInfo info;
    info.productId = product_->definition.id;
    if (product_->definition.type != ProductType::Subscription || !payload.contains("subscription") || !payload["subscription"].is_string())
        info.subscribed = Result::Unsupported;
    else
        info.subscribed = payload["subscription"].get<std::string>() == "active" ? Result::True : Result::False;
    if (payload.contains("expireDate") && payload["expireDate"].is_string()) info.expireDate = payload["expireDate"].get<std::string>();
    return info;
}

std::shared_ptr<StoreOperation<std::string>> ServicesCore::InitializeAsync(const InitializationOptions& options) {
    std::string error;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        error = S().coreError;
        S().coreEnvironment = options.environmentName;
    }
    AppendRecord(kDeviceRecordFile, "services_core", {{"call", "InitializeAsync"}, {"environment", options.environmentName}, {"error", error}});
    auto op = std::make_shared<StoreOperation<std::string>>();
    std::thread([op, error] { op->Finish(error); }).detach();
    return op;
}

void ServicesCore::SetInitializeError(std::string error) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().coreError = std::move(error);
}

std::string ServicesCore::Environment() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().coreEnvironment;
}

void ServicesCore::ResetForTests() {
    std::lock_guard<std::mutex> lock(S().mu);
    S().coreError.clear();
    S().coreEnvironment.clear();
}

}  // namespace platform
