#include "engine/storage/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"

// clang-format off
// The item's text, or null when there is none (or storage cannot be read); malloc'd.
EM_JS(char*, lexi_storage_get, (const char* name), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return 0;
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

namespace {

constexpr std::string_view kMagic = "LXKV1\n";

void appendField(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Reads "<length>:<text>" at `at`; false when the text there is not one.
bool readField(std::string_view text, std::size_t& at, std::string& out) {
    std::size_t length = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, length);
    if (ec != std::errc{} || end == first || end == last || *end != ':') return false;
    const std::size_t start = static_cast<std::size_t>(end - text.data()) + 1;
    if (length > text.size() - start) return false;
    out.assign(text.substr(start, length));
    at = start + length;
    return true;
}

}  // namespace

std::string LocalStorageKeyValueStore::encode(const Entries& entries) {
    std::string out(kMagic);
    for (const auto& [key, value] : entries) {
        const auto* i = std::get_if<std::int32_t>(&value);
        out += i ? 'i' : 's';
        appendField(out, key);
        appendField(out, i ? std::to_string(*i) : std::get<std::string>(value));
    }
    out += '.';  // the end: an item cut short is told from a whole one
    return out;
}

std::optional<LocalStorageKeyValueStore::Entries> LocalStorageKeyValueStore::decode(
    std::string_view text) {
    if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    Entries entries;
    std::size_t at = kMagic.size();
    while (at < text.size() && text[at] != '.') {
        const char type = text[at++];
        std::string key, value;
        if ((type != 'i' && type != 's') || !readField(text, at, key) ||
            !readField(text, at, value))
            return std::nullopt;
        if (type == 's') {
            entries.insert_or_assign(std::move(key), Value(std::move(value)));
            continue;
        }
        std::int32_t number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc{} || end != value.data() + value.size() || value.empty())
            return std::nullopt;
        entries.insert_or_assign(std::move(key), Value(number));
    }
    if (at + 1 != text.size()) return std::nullopt;
    return entries;
}

LocalStorageKeyValueStore::LocalStorageKeyValueStore(std::string itemName)
    : item_(std::move(itemName)) {
    char* raw = lexi_storage_get(item_.c_str());
    if (!raw) return;
    const std::string text(raw);
    std::free(raw);
    if (auto entries = decode(text)) {
        entries_ = std::move(*entries);
        return;
    }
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
    entries_.insert_or_assign(std::string(key), Value(value));
    dirty_ = true;
}

void LocalStorageKeyValueStore::setString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), Value(std::string(value)));
    dirty_ = true;
}

bool LocalStorageKeyValueStore::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void LocalStorageKeyValueStore::deleteKey(std::string_view key) {
    if (const auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

void LocalStorageKeyValueStore::deleteAll() {
    entries_.clear();
    dirty_ = true;
}

void LocalStorageKeyValueStore::save() {
    if (!dirty_) return;
    if (!lexi_storage_set(item_.c_str(), encode(entries_).c_str())) {
        log::error("Saved data could not be written to the browser's storage (" + item_ + ")");
        return;
    }
    dirty_ = false;
}

// In the browser a store's file path names its localStorage item.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
    return std::make_unique<LocalStorageKeyValueStore>("lexitorn:" + file.generic_string());
}

}  // namespace engine
