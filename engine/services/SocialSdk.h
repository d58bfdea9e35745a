#pragma once
// The social network SDK: initialisation, its state, and reporting the app's activation.
#include <functional>
#include <memory>

namespace engine::services {

class SocialSdk {
  public:
    virtual ~SocialSdk() = default;
    virtual bool isInitialized() const = 0;
    // Starts the SDK; `onInitialized` runs when it is ready.
    virtual void initialize(std::function<void()> onInitialized) = 0;
    // Reports that the app was opened or returned to the foreground.
    virtual void activateApp() = 0;

    static SocialSdk& shared();
    static void setShared(std::unique_ptr<SocialSdk> sdk);
};

// Records every call; initialisation completes at once.
class LocalSocialSdk : public SocialSdk {
  public:
    bool isInitialized() const override { return initialized_; }
    void initialize(std::function<void()> onInitialized) override;
    void activateApp() override;
    int activationCount() const { return activations_; }

  private:
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace engine::services
