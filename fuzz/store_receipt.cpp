// Store receipts from outside, as the purchase service reads a subscription's state from them: a
// receipt reads or is refused with std::runtime_error, and a product that is not a subscription
// never reads as subscribed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Purchasing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    auto product = std::make_shared<platform::Product>();
    product->definition.id = "coins.pack";
    product->definition.type = static_cast<platform::ProductType>(data[0] % 3);
    product->SetReceipt(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        platform::SubscriptionInfo info = platform::SubscriptionManager(product, std::string()).getSubscriptionInfo();
        if (product->definition.type != platform::ProductType::Subscription &&
            info.isSubscribed() != platform::Result::Unsupported)
            std::abort();
        (void)info.isExpired();
        (void)info.getExpireDate();
    } catch (const std::runtime_error&) {
        // no receipt, or not a store receipt
    }
    return 0;
}
