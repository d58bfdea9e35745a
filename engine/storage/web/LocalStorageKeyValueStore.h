#pragma once
// The browser's implementation of KeyValueStore: every entry of a store kept in one
// localStorage item, named by the store's file path, in a small length-prefixed text format.
//
// save() writes the whole store as one item with one setItem call, which the browser applies
// whole or not at all, so a saved state is never half-written. An item that cannot be read as
// a store is copied aside (same name plus ".broken-<time>") with one error line, and a fresh
// store is used. When the browser refuses to save (storage full or turned off) the changes
// stay in memory for this run and each save fails with one error line.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/web/StoreText.h"

namespace engine {

class LocalStorageKeyValueStore final : public KeyValueStore {
  public:
    explicit LocalStorageKeyValueStore(std::string itemName);
    ~LocalStorageKeyValueStore() override;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void save() override;

  private:
    std::string item_;
    StoreText::Entries entries_;
    bool dirty_ = false;
};

}  // namespace engine
