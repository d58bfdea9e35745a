/*
 * Keeps a whole store as a map in memory and mirrors it to one localStorage item through two small
 * JavaScript functions. The constructor reads and decodes the item, the getters and setters then
 * work on the map alone, and a dirty flag records that the map may differ from the item. save()
 * encodes every entry again, so its cost follows the size of the store, not the number of changes.
 */
#include "engine/storage/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/storage/web/StoreText.h"

// clang-format off
// The item's text, or null when there is none (or storage cannot be read); malloc'd.
EM_JS(char*, lexi_storage_get, (const char* name), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return 0;
        // Counted in bytes, not characters, plus one for the terminating NUL: "é" needs 2 + 1 = 3.
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// 1 once the browser has stored the item, 0 when it refused (full, or storage turned off).
EM_JS(int, lexi_storage_set, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace engine {

LocalStorageKeyValueStore::LocalStorageKeyValueStore(std::string itemName)
    : item_(std::move(itemName)) {
    char* raw = lexi_storage_get(item_.c_str());
    if (!raw) return;
    // Copied so that the malloc'd buffer can be freed at once, before any of the ways out below.
    const std::string text(raw);
    std::free(raw);
    if (auto entries = StoreText::decode(text)) {
        entries_ = std::move(*entries);
        return;
    }
    // The unreadable item also stays under its own name until a save replaces it; dirty_ is still
    // false here, so a run that changes nothing does not write there.
    const std::string aside = item_ + ".broken-" + std::to_string(std::time(nullptr));
    lexi_storage_set(aside.c_str(), text.c_str());
    log::error("Saved data in " + item_ + " could not be read; kept as " + aside +
               " and started afresh");
}

LocalStorageKeyValueStore::~LocalStorageKeyValueStore() {
    if (dirty_) save();
}

std::int32_t LocalStorageKeyValueStore::getInt(std::string_view key,
                                               std::int32_t defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* i = std::get_if<std::int32_t>(&it->second);
    return i ? *i : defaultValue;
}

std::string LocalStorageKeyValueStore::getString(std::string_view key,
                                                 std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string(defaultValue);
}

void LocalStorageKeyValueStore::setInt(std::string_view key, std::int32_t value) {
    entries_.insert_or_assign(std::string(key), StoreText::Value(value));
    dirty_ = true;
}

void LocalStorageKeyValueStore::setString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), StoreText::Value(std::string(value)));
    dirty_ = true;
}

bool LocalStorageKeyValueStore::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void LocalStorageKeyValueStore::deleteKey(std::string_view key) {
    // Deleting an absent key leaves dirty_ alone, so it causes no write.
    if (const auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

void LocalStorageKeyValueStore::deleteAll() {
    // The item is not removed: the next save writes a store without entries, just the header and
    // the closing dot.
    entries_.clear();
    dirty_ = true;
}

void LocalStorageKeyValueStore::save() {
    if (!dirty_) return;
    if (!lexi_storage_set(item_.c_str(), StoreText::encode(entries_).c_str())) {
        log::error("Saved data could not be written to the browser's storage (" + item_ + ")");
        return;
    }
    // Cleared only after the browser accepted the text, so after a refusal the next save() or the
    // destructor tries again.
    dirty_ = false;
}

// In the browser a store's file path names its localStorage item.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
    return std::make_unique<LocalStorageKeyValueStore>("lexitorn:" + file.generic_string());
}

}  // namespace engine
