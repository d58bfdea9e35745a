#pragma once
// The SQLite implementation of KeyValueStore.
//
// All entries are read into memory when the file is opened; reads are served from memory
// and writes go to memory at once and into a list of pending changes. save() applies the
// pending changes to the file in one transaction (WAL journal, full sync), so a crash
// leaves either the previous or the new state on disk, never a mixture.
//
// When the file cannot be written (a read-only data folder or file) but can be read, its
// values are read and the run keeps its changes in memory: each save fails with one error
// line. When it cannot be used at all (no permission, disk error) the store keeps working
// in memory only for this run and leaves the file untouched. A file that is not a store
// (another program's database, with another application id or with tables of its own) is
// moved aside, never written into.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // Opens `file` as KeyValueStore::open describes.
    explicit SqliteKeyValueStore(const std::filesystem::path& file);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void save() override;

    // False when the store runs in memory only (the file could not be opened or only read).
    bool isPersistent() const { return db_ != nullptr && !readOnly_; }
    // True when the saved values were read but the file cannot be written.
    bool isReadOnly() const { return readOnly_; }
    // Number of changes not yet written to the file.
    std::size_t pendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }
    const std::filesystem::path& file() const { return file_; }

  private:
    using Value = std::variant<std::int32_t, std::string>;

    enum class OpenOutcome { Ok, NotAStore, Unusable };
    OpenOutcome tryOpen(std::string& message);
    OpenOutcome tryOpenReadOnly(std::string& message);
    int loadEntries();  // reads every row into values_; returns an SQLite result code
    void closeDb();
    // Renames the file (and its journal files) out of the way; false when that failed.
    bool moveAside(std::string& target, std::string& message);
    void setValue(std::string_view key, Value value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last successful save; an empty optional is a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool readOnly_ = false;
};

}  // namespace engine
