/*
 * Declares the settings, interface and local implementation for attribution start-up. A caller
 * fills an AttributionConfig and passes it to start() on the shared service; the local version
 * then reports isStarted() and returns its copy through config().
 */
#pragma once
// The attribution service: configured from the app token and started once.
#include <memory>
#include <string>

namespace engine::services {

enum class AttributionEnvironment { Sandbox, Production };
// A new level also needs a case in toString, or it is recorded as "?".
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* toString(AttributionEnvironment environment);
const char* toString(AttributionLogLevel level);

struct AttributionConfig {
    std::string appToken;  // a service key: recorded for tests, never written to the log
    // Production is the default, so a test run has to choose Sandbox explicitly.
    AttributionEnvironment environment = AttributionEnvironment::Production;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
};

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void start(const AttributionConfig& config) = 0;
    virtual bool isStarted() const = 0;

    static AttributionService& shared();
    static void setShared(std::unique_ptr<AttributionService> service);
};

class LocalAttributionService : public AttributionService {
  public:
    void start(const AttributionConfig& config) override;
    bool isStarted() const override { return started_; }
    const AttributionConfig& config() const { return config_; }

  private:
    bool started_ = false;
    // Holds the defaults, with an empty token, until start() is called.
    AttributionConfig config_;
};

}  // namespace engine::services
