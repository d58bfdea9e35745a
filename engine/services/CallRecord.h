#pragma once
// The shared, inspectable record of every call made to the outside services: which events
// were sent, which adverts were asked for, which addresses were opened, in call order.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

struct ServiceCall {
    std::string service;    // "ads", "purchases", "analytics", "attribution", "mediation",
                            // "publisherAnalytics", "social", "review", "share", "platform"
    std::string operation;  // the operation's name, e.g. "showInterstitial"
    std::vector<std::string> arguments;
    bool operator==(const ServiceCall&) const = default;
};

class CallRecord {
  public:
    // The record every local service writes to.
    static CallRecord& shared();

    void add(std::string service, std::string operation, std::vector<std::string> arguments = {});
    const std::vector<ServiceCall>& calls() const { return calls_; }
    std::vector<ServiceCall> callsTo(std::string_view service) const;
    int count(std::string_view service, std::string_view operation) const;
    bool has(std::string_view service, std::string_view operation) const {
        return count(service, operation) > 0;
    }
    void clear() { calls_.clear(); }

    // A long session must not grow the record without end: past this many calls the
    // oldest half is dropped.
    static constexpr std::size_t kMaxCalls = 20000;

  private:
    std::vector<ServiceCall> calls_;
};

}  // namespace engine::services
