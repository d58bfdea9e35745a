#pragma once
// Where the server keeps its definitions: loaded once, in a thread of its own, so the server
// listens at once and answers "/define" as soon as the dictionaries are read.
//
// Thread safety: every member may be called from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/words/Definitions.h"

namespace server::words {

class DefinitionShelf {
  public:
    enum class State { Loading, Ready, Unavailable };

    // Unavailable until set() or load().
    DefinitionShelf() = default;
    // Waits for a load still under way.
    ~DefinitionShelf();
    DefinitionShelf(const DefinitionShelf&) = delete;
    DefinitionShelf& operator=(const DefinitionShelf&) = delete;

    // Definitions already loaded (tests share one); null makes the shelf unavailable.
    void set(std::shared_ptr<const Definitions> definitions);
    // Starts loading `sources` (see Definitions::load) in a thread of its own; the shelf is
    // Loading until it ends, then Ready, or Unavailable when WordNet cannot be read (its one
    // error line is logged by the load). Called at most once.
    void load(DefinitionSources sources, std::vector<std::string> wanted,
              std::function<bool(std::string_view)> refused);

    State state() const;
    // The definitions when Ready, else null.
    std::shared_ptr<const Definitions> get() const;

  private:
    mutable std::mutex mutex_;
    State state_ = State::Unavailable;
    std::shared_ptr<const Definitions> definitions_;
    std::thread loader_;
};

}  // namespace server::words
