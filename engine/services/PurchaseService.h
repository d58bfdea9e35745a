#pragma once
// The store's purchase service for the coin packs: products by id with localised prices.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

enum class PurchaseOutcome { Purchased, Cancelled, Failed, Unavailable };
const char* toString(PurchaseOutcome outcome);

class PurchaseService {
  public:
    virtual ~PurchaseService() = default;

    // Registers the products (the four coin packs) and fetches their details; `onReady`
    // tells whether the store answered.
    virtual void initialize(std::vector<std::string> productIds,
                            std::function<void(bool ready)> onReady) = 0;
    virtual bool isInitialized() const = 0;
    // The price text in the player's currency ("€0,99"); empty while unknown.
    virtual std::string localizedPrice(std::string_view productId) const = 0;
    virtual void purchase(std::string_view productId,
                          std::function<void(PurchaseOutcome)> onDone) = 0;

    static PurchaseService& shared();
    static void setShared(std::unique_ptr<PurchaseService> service);
};

// A device without a store: knows the products it was given and the prices it was told,
// and every purchase ends with the configured outcome (Unavailable unless set), so no coins
// are ever granted for nothing. Completions run at once, inside the call.
class LocalPurchaseService : public PurchaseService {
  public:
    void initialize(std::vector<std::string> productIds,
                    std::function<void(bool ready)> onReady) override;
    bool isInitialized() const override { return initialized_; }
    std::string localizedPrice(std::string_view productId) const override;
    void purchase(std::string_view productId, std::function<void(PurchaseOutcome)> onDone) override;

    void setPrice(std::string productId, std::string price);
    void setOutcome(PurchaseOutcome outcome) { outcome_ = outcome; }

  private:
    bool initialized_ = false;
    std::vector<std::string> products_;
    std::map<std::string, std::string, std::less<>> prices_;
    PurchaseOutcome outcome_ = PurchaseOutcome::Unavailable;
};

}  // namespace engine::services
