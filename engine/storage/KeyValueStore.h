#pragma once
// The persistent key-value store of the game: 32-bit integers and strings under string
// keys, kept in one SQLite file in the app's data folder.
//
// Reads see every set at once; save() writes all pending changes in one transaction, so a
// crash never leaves a half-written file and never loses a saved value. Pending changes
// are also saved when the store is closed normally. An int read of a key holding a string
// (or the reverse) returns the default.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // Opens (creating when missing) the store in `file`. A file that cannot be read as a
    // store is moved aside (same name plus ".broken-<time>") with one error line, and a
    // fresh store is used. Never returns null.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);

    // The store the game uses. Opens "<dataDir>/prefs.sqlite" on first use unless
    // setShared() installed another one (tests install one on a temporary file).
    static KeyValueStore& shared();
    // Installs `store` as the shared one (saving and closing the previous); null reverts
    // to opening the default file on next use.
    static void setShared(std::unique_ptr<KeyValueStore> store);
    // The app's data folder: the setting LEXITORN_DATA_DIR when set, else
    // $XDG_DATA_HOME/lexitorn, else ~/.local/share/lexitorn. Created when missing.
    static std::filesystem::path dataDir();

    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual std::string getString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Writes every pending change to disk now, in one transaction.
    virtual void save() = 0;
};

}  // namespace engine
