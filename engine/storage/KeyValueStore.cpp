#include "engine/storage/KeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The shared store lives on the heap and is closed by an exit handler rather than by a
// static destructor, so it is saved while the log (and everything else) still exists.
std::unique_ptr<KeyValueStore>*& sharedSlot() {
    static std::unique_ptr<KeyValueStore>* slot = nullptr;
    return slot;
}

void closeSharedAtExit() {
    if (auto* slot = sharedSlot()) slot->reset();
}

std::unique_ptr<KeyValueStore>& sharedStore() {
    auto*& slot = sharedSlot();
    if (!slot) {
        // Touch the log's sink first: statics created before the exit handler is registered
        // are destroyed after it runs.
        log::setSink(log::setSink({}));
        slot = new std::unique_ptr<KeyValueStore>();
        std::atexit(closeSharedAtExit);
    }
    return *slot;
}

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    auto& store = sharedStore();
    if (!store) store = open(dataDir() / "prefs.sqlite");
    return *store;
}

void KeyValueStore::setShared(std::unique_ptr<KeyValueStore> store) {
    auto& current = sharedStore();
    current.reset();  // saves and closes the previous store before the new one takes over
    current = std::move(store);
}

std::filesystem::path KeyValueStore::dataDir() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* setting = std::getenv("LEXITORN_DATA_DIR"); setting && *setting) {
        dir = setting;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg && *xdg && fs::path(xdg).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
        dir = fs::path(xdg) / "lexitorn";
    } else if (fs::path home = homeDir(); !home.empty()) {
        dir = home / ".local" / "share" / "lexitorn";
    } else {
        std::error_code ec;
        dir = fs::temp_directory_path(ec) / ("lexitorn-" + std::to_string(getuid()));
        log::error("No home folder found; using " + dir.string() + " for the app's data");
    }

    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            log::error("Cannot create the data folder " + dir.string() + ": " + ec.message());
        } else {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
    }
    return dir;
}

}  // namespace engine
