/*
 * Keeps service calls in one process-wide list, oldest first, and answers queries by scanning it.
 */
#include "engine/services/CallRecord.h"

namespace engine::services {

CallRecord& CallRecord::shared() {
    static CallRecord record;
    return record;
}

void CallRecord::add(std::string service, std::string operation,
                     std::vector<std::string> arguments) {
    // At 20000 entries the oldest 10000 go before the new one is added, leaving 10001, so counts
    // cover only what remains.
    if (calls_.size() >= kMaxCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2));
    calls_.push_back({std::move(service), std::move(operation), std::move(arguments)});
}

// Returns copies, which stay valid after later add() or clear() calls.
std::vector<ServiceCall> CallRecord::callsTo(std::string_view service) const {
    std::vector<ServiceCall> out;
    for (const auto& c : calls_)
        if (c.service == service) out.push_back(c);
    return out;
}

int CallRecord::count(std::string_view service, std::string_view operation) const {
    int n = 0;
    for (const auto& c : calls_)
        if (c.service == service && c.operation == operation) ++n;
    return n;
}

}  // namespace engine::services
