/*
 * A background thread reads the dictionaries without holding the mutex, then publishes the result
 * through set(); readers get a shared_ptr copy that outlives any later replacement.
 */
#include "server/words/DefinitionShelf.h"

#include <utility>

#include <malloc.h>

namespace server::words {

DefinitionShelf::~DefinitionShelf() {
    // The loader thread writes to this object's members, so it must end before they are destroyed.
    if (loader_.joinable()) loader_.join();
}

void DefinitionShelf::set(std::shared_ptr<const Definitions> definitions) {
    std::lock_guard lock(mutex_);
    definitions_ = std::move(definitions);
    // Changes under the same lock as the pointer, so Ready never goes with a null one.
    state_ = definitions_ ? State::Ready : State::Unavailable;
}

void DefinitionShelf::load(DefinitionSources sources, std::vector<std::string> wanted,
                           std::function<bool(std::string_view)> refused) {
    {
        std::lock_guard lock(mutex_);
        // A finished thread stays joinable until the destructor joins it, so a later call returns
        // here too.
        if (loader_.joinable()) return;
        state_ = State::Loading;
    }
    loader_ = std::thread([this, sources = std::move(sources), wanted = std::move(wanted),
                           refused = std::move(refused)] {
        auto loaded = Definitions::load(sources, wanted, refused);
        std::shared_ptr<const Definitions> ready;
        if (loaded) ready = std::make_shared<const Definitions>(std::move(*loaded));
        loaded.reset();
        set(std::move(ready));
        // Reading the dictionaries took whole files into memory; give back what they held.
        malloc_trim(0);
    });
}

DefinitionShelf::State DefinitionShelf::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::shared_ptr<const Definitions> DefinitionShelf::get() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Ready ? definitions_ : nullptr;
}

}  // namespace server::words
