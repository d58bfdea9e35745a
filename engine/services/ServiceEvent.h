#pragma once
// A parameterless event with subscribe/unsubscribe by id, as the services' "initialised"
// events need. Firing is safe while listeners unsubscribe themselves or others.
#include <functional>
#include <map>
#include <vector>

namespace engine::services {

class ServiceEvent {
  public:
    using Listener = std::function<void()>;

    int subscribe(Listener listener) {
        const int id = nextId_++;
        listeners_.emplace(id, std::move(listener));
        return id;
    }
    void unsubscribe(int id) { listeners_.erase(id); }
    std::size_t size() const { return listeners_.size(); }

    void fire() {
        // The ids are taken first; a listener removed meanwhile is skipped, one added
        // meanwhile waits for the next firing.
        std::vector<int> ids;
        for (const auto& [id, l] : listeners_) ids.push_back(id);
        for (int id : ids) {
            auto it = listeners_.find(id);
            if (it == listeners_.end()) continue;
            Listener call = it->second;  // a copy: the listener may unsubscribe itself
            if (call) call();
        }
    }

  private:
    int nextId_ = 1;
    std::map<int, Listener> listeners_;
};

}  // namespace engine::services
