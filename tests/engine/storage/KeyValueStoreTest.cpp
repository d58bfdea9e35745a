/*
 * Drives the key-value store through real SQLite files in temporary directories. Most tests write
 * through one store, end it by closing it or killing its process, then open the same path again,
 * so the second set of reads has to come from the disk. Stored data the store would not write
 * itself is prepared with direct SQL or raw bytes, and a log capture counts the errors that
 * opening and saving report. Child processes stand in for crashes and for a user without write
 * permission; their parent learns the outcome from the file, a pipe or the exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Matches by prefix, since rfind with position 0 can only match at the start of the name. Leaving
// out the -wal and -shm companions makes the size of the result the number of stores moved aside.
// Directory order is unspecified, so a caller with several results must not rely on their order.
std::vector<fs::path> brokenFiles(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string f = e.path().filename().string();
        if (f.rfind(name + ".broken-", 0) == 0 && f.find("-wal") == std::string::npos &&
            f.find("-shm") == std::string::npos)
            found.push_back(e.path());
    }
    return found;
}

// Runs SQL on a file directly, to prepare stored data the store did not write itself.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // One call runs several statements separated by semicolons, which the callers use to create
    // and fill a table in one string.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases its buffer, and the result is asserted
    // after the close, so a failing statement still closes the database. The fatal assertion
    // returns from this helper only; the calling test goes on.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// GoogleTest builds a new fixture object for each test, so no test sees a file left by another.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    // Must stay declared before file_, whose initializer calls dir_.path(); members are
    // initialized in declaration order.
    TempDir dir_;
    fs::path file_ = dir_.path() / "prefs.sqlite";
};

// Checks the same values twice: from the open store, before and after a save, and from a second
// store that has nothing but the file to go by.
TEST_F(KeyValueStoreTest, ReadsSeeWritesAtOnceAndSaveMakesThemDurable) {
    auto store = KeyValueStore::open(file_);
    EXPECT_FALSE(store->hasKey("gamecount"));
    // A missing key gives 0 when the caller names no default, and the caller's default otherwise,
    // as the next two lines show.
    EXPECT_EQ(store->getInt("gamecount"), 0);
    EXPECT_EQ(store->getInt("levelcount", 1), 1);
    EXPECT_EQ(store->getString("playerFBName", " "), " ");

    store->setInt("gamecount", 3);
    store->setString("playername", "gs_abc12d");
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // literal to be negated.
    store->setInt("negative", -2147483647 - 1);
    EXPECT_TRUE(store->hasKey("gamecount"));
    EXPECT_EQ(store->getInt("gamecount"), 3);
    EXPECT_EQ(store->getString("playername"), "gs_abc12d");
    store->setInt("gamecount", 4);
    EXPECT_EQ(store->getInt("gamecount"), 4);
    store->save();

    store->deleteKey("playername");
    EXPECT_FALSE(store->hasKey("playername"));
    EXPECT_EQ(store->getString("playername", "none"), "none");
    store->save();
    // Closes the first store before the path is opened again, so the two never hold the file at
    // the same time.
    store.reset();

    auto again = KeyValueStore::open(file_);
    EXPECT_EQ(again->getInt("gamecount"), 4);
    EXPECT_EQ(again->getInt("negative"), -2147483647 - 1);
    EXPECT_FALSE(again->hasKey("playername"));
}

// An entry remembers whether it was set as a number or as text, and a read never converts: the
// text "1" read as an int gives the default 7, not 1. The second half repeats this after a reopen,
// so the type has to be stored along with the value.
TEST_F(KeyValueStoreTest, ReadOfTheOtherTypeReturnsTheDefault) {
    auto store = KeyValueStore::open(file_);
    store->setString("sound", "1");
    store->setInt("playerid", 42);
    EXPECT_EQ(store->getInt("sound", 7), 7);
    EXPECT_EQ(store->getString("playerid", "d"), "d");
    EXPECT_TRUE(store->hasKey("sound"));
    store->save();
    store.reset();

    auto again = KeyValueStore::open(file_);
    EXPECT_EQ(again->getInt("sound", 7), 7);
    EXPECT_EQ(again->getString("sound"), "1");
    EXPECT_EQ(again->getString("playerid", "d"), "d");
    EXPECT_EQ(again->getInt("playerid"), 42);
    // A write of the other type replaces the entry and its type.
    again->setInt("sound", 0);
    EXPECT_EQ(again->getString("sound", "x"), "x");
    // The stored 0 differs from the default 5, so this tells a replaced entry from a missing one.
    EXPECT_EQ(again->getInt("sound", 5), 0);
}

// The changes after save() are a new int, a new string and the deletion of a key already on disk.
// The end of the inner scope destroys the store, which has to write all three; a lost deletion
// would show as "gone" coming back with its saved value.
TEST_F(KeyValueStoreTest, UnsavedChangesAreSavedOnNormalClose) {
    {
        auto store = KeyValueStore::open(file_);
        store->setInt("kept", 1);
        store->setInt("gone", 1);
        store->save();
        store->setInt("levelcount", 7);
        store->setString("round", "unsaved");
        store->deleteKey("gone");
    }
    auto again = KeyValueStore::open(file_);
    EXPECT_EQ(again->getInt("levelcount"), 7);
    EXPECT_EQ(again->getString("round"), "unsaved");
    EXPECT_EQ(again->getInt("kept"), 1);
    EXPECT_FALSE(again->hasKey("gone"));
}

TEST_F(KeyValueStoreTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
    {
        auto store = KeyValueStore::open(file_);
        store->setInt("a", 1);
        store->setString("b", "2");
        store->save();
        // Both keys are already on disk here, so the next save has to remove their rows as well as
        // add "c". Clearing just the values in memory would let "a" and "b" return on reopening.
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("a"));
        store->setInt("c", 3);
        store->save();
    }
    auto again = KeyValueStore::open(file_);
    EXPECT_FALSE(again->hasKey("a"));
    EXPECT_FALSE(again->hasKey("b"));
    EXPECT_EQ(again->getInt("c"), 3);
}

// A child process writes and saves, then dies by SIGKILL: no destructor, no exit handler.
TEST_F(KeyValueStoreTest, SavedValueSurvivesAKilledProcessAndUnsavedOneDoesNot) {
    // The parent has no store open at this point. An SQLite connection must not be carried across
    // a fork, so the child opens its own and the parent opens one after the child is dead.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::open(file_);
        store->setInt("gamecount", 21);
        store->setString("classicresponse", std::string(50000, 'x'));
        store->save();
        store->setInt("unsaved", 5);
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child really died by the signal. A normal exit could have run the closing
    // save, and the check on "unsaved" would then mean something else.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    engine::LogCapture log;
    auto store = KeyValueStore::open(file_);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(store->getInt("gamecount"), 21);
    EXPECT_EQ(store->getString("classicresponse").size(), 50000u);
    EXPECT_FALSE(store->hasKey("unsaved"));
}

// The parent kills a child that saves in a loop at an arbitrary moment: whatever moment it
// hits, the file opens cleanly and holds one whole save, never half of one.
TEST_F(KeyValueStoreTest, KillDuringRepeatedSavesLeavesOneWholeSave) {
    // The child sends one byte through this pipe after its 20th save, so the parent kills it when
    // saves are known to have finished and more are under way.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto store = KeyValueStore::open(file_);
        for (int i = 1;; ++i) {
            store->setInt("round", i);
            // The text repeats the number stored under "round". If i is 23, a whole save holds 23
            // and "23" followed by 2000 dots; a mix of two saves would disagree.
            store->setString("prevPoints", std::to_string(i) + std::string(2000, '.'));
            store->save();
            if (i == 20) {
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1) _exit(2);
            }
        }
    }
    // The parent gives up its copy of the write end. Otherwise a child that died early would leave
    // the read below waiting forever instead of returning 0 and failing the assertion.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    engine::LogCapture log;
    auto store = KeyValueStore::open(file_);
    EXPECT_EQ(log.errorCount(), 0);
    const int round = store->getInt("round");
    // The byte was sent after save 20 returned, so an earlier number would mean that a finished
    // save was lost. Later numbers are fine, because the child kept saving until the kill.
    EXPECT_GE(round, 20);
    EXPECT_EQ(store->getString("prevPoints"), std::to_string(round) + std::string(2000, '.'));
    EXPECT_TRUE(brokenFiles(dir_.path(), "prefs.sqlite").empty());
}

TEST_F(KeyValueStoreTest, OddKeysAndValuesRoundTrip) {
    // Keys and values that would go wrong if they were pasted into SQL text, taken as wildcards,
    // cut at a line break or limited in size. The last value is 100 * 1024 + 3 = 102403 bytes
    // long.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty key"},
        {"empty value", ""},
        {"quote'single", "value with 'quotes' and \"double quotes\""},
        {"'); DROP TABLE kv; --", "Robert'); DELETE FROM kv; --"},
        {"back\\slash%_*?", "100% of_the *wildcards* ?"},
        {"line\nbreak\ttab", "\r\n\x01\x7f"},
        {"ünïcödé ключ 键 🔑", "Ğüzel söz — 単語 😀 \u200b"},
        {"big", std::string(100 * 1024, 'q') + "end"},
    };
    {
        auto store = KeyValueStore::open(file_);
        for (const auto& [k, v] : cases) store->setString(k, v);
        store->setInt("ключ", 99);
        store->save();
    }
    auto again = KeyValueStore::open(file_);
    for (const auto& [k, v] : cases) {
        EXPECT_TRUE(again->hasKey(k)) << k;
        // The default is a text no case stores, so the entry with an empty value cannot pass by
        // being missing.
        EXPECT_EQ(again->getString(k, "<missing>"), v) << k;
    }
    EXPECT_EQ(again->getInt("ключ"), 99);
    // The same key with a space at the end is a different key; names are not trimmed.
    EXPECT_FALSE(again->hasKey("ключ "));
}

// One kind of unusable file: a label for the failure trace and a function that builds the bytes.
// The function may leave files in scratch, which is kept apart from the directory under test so
// that they are not counted there.
struct BrokenFileCase {
    const char* name;
    std::string (*bytes)(const fs::path& scratch);
};

// Returns a store file with 400 entries of 200 characters, about 80000 bytes of values, so that a
// cut at half loses real data. The inner scope closes the store before the file is read, because
// until then saves may still sit in the -wal.
std::string validStoreBytes(const fs::path& scratch) {
    const fs::path f = scratch / "valid.sqlite";
    {
        auto store = KeyValueStore::open(f);
        for (int i = 0; i < 400; ++i)
            store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return readFile(f);
}

// Two groups: bytes that are damaged or no database at all, and sound SQLite databases that are
// not this store's. The second group matters because SQLite opens those without complaint, so the
// store has to look at what is inside.
const BrokenFileCase kBrokenFiles[] = {
    {"text", [](const fs::path&) { return std::string("this is not a database\n"); }},
    {"header only",
     [](const fs::path&) { return std::string("SQLite format 3\0", 16) + std::string(84, 'z'); }},
    {"header then garbage",
     [](const fs::path&) {
         // The length is given because the text holds a zero byte, at which the constructor
         // without a length would stop. The eight bytes added next need theirs for the same
         // reason.
         std::string b("SQLite format 3\0", 16);
         b += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
         // A fixed formula instead of random bytes, so a failure can be repeated: i = 1 gives 7919
         // % 251 = 138.
         for (int i = 0; i < 9000; ++i) b += static_cast<char>((i * 7919) % 251);
         return b;
     }},
    {"truncated to half",
     [](const fs::path& s) {
         std::string b = validStoreBytes(s);
         return b.substr(0, b.size() / 2);
     }},
    {"truncated inside the header",
     [](const fs::path& s) { return validStoreBytes(s).substr(0, 60); }},
    {"foreign database",
     [](const fs::path& s) {
         const fs::path f = s / "foreign.sqlite";
         // A table with the store's table name is not enough when the application id says the file
         // belongs to another program.
         runSql(f,
                "PRAGMA application_id=1234; CREATE TABLE kv (name TEXT); "
                "INSERT INTO kv VALUES ('x');");
         return readFile(f);
     }},
    {"another program's database without an application id",
     [](const fs::path& s) {
         const fs::path f = s / "notes.sqlite";
         runSql(f, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me');");
         return readFile(f);
     }},
    {"our table next to another program's",
     [](const fs::path& s) {
         const fs::path f = s / "mixed.sqlite";
         // Here kv has the columns the store uses, so the extra accounts table is the one sign
         // that the file is shared with another program.
         runSql(f,
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival "
                "INTEGER, sval TEXT) WITHOUT ROWID; CREATE TABLE accounts (name TEXT);");
         return readFile(f);
     }},
    {"foreign table layout",
     [](const fs::path& s) {
         const fs::path f = s / "layout.sqlite";
         runSql(f, "CREATE TABLE kv (k TEXT, v TEXT); INSERT INTO kv VALUES ('a', 'b');");
         return readFile(f);
     }},
};

TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreIsUsed) {
    for (const auto& c : kBrokenFiles) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        // A new directory for each case, so the count of moved files below belongs to this case
        // alone.
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        const std::string original = c.bytes(scratch.path());
        writeFile(file, original);

        engine::LogCapture log;
        {
            auto store = KeyValueStore::open(file);
            EXPECT_EQ(log.errorCount(), 1);
            EXPECT_TRUE(log.contains("moved it to"))
                << (log.lines().empty() ? "" : log.lines()[0].text);
            // The truncated files were cut from a store that held key1. The replacement must start
            // empty, not with whatever could still be read.
            EXPECT_FALSE(store->hasKey("key1"));
            store->setInt("fresh", 1);
        }
        const auto moved = brokenFiles(dir.path(), "prefs.sqlite");
        ASSERT_EQ(moved.size(), 1u);
        // Moved, never altered or deleted (compared as a whole: the bytes are binary).
        EXPECT_TRUE(readFile(moved[0]) == original);

        auto again = KeyValueStore::open(file);
        EXPECT_EQ(again->getInt("fresh"), 1);
        // Still the one error from the first open: the replacement file opens as a normal store
        // and is not moved aside in its turn.
        EXPECT_EQ(log.errorCount(), 1);
    }
}

// A damaged store with saves still in its -wal (the last writer was killed): the -wal is
// moved aside with the file, both as they were found, and nothing of it comes back.
TEST_F(KeyValueStoreTest, DamagedStoreInWalModeGoesAsideWithItsWal) {
    {
        auto store = KeyValueStore::open(file_);
        for (int i = 0; i < 400; ++i)
            store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    // The first store is closed by now, so the child's save goes to a new -wal. The kill prevents
    // the closing step that would merge it into the main file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::open(file_);
        store->setString("late", std::string(5000, 'l'));
        store->save();
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const fs::path wal = file_.string() + "-wal";
    const std::string walBytes = readFile(wal);
    // The rest of the test means nothing without leftover -wal content, so it stops here if there
    // is none. The bytes are read before the next open, which may move or change them.
    ASSERT_FALSE(walBytes.empty());
    std::string damaged = readFile(file_);
    damaged.resize(damaged.size() / 2);
    writeFile(file_, damaged);

    engine::LogCapture log;
    {
        auto store = KeyValueStore::open(file_);
        EXPECT_TRUE(log.contains("moved it to"));
        EXPECT_FALSE(store->hasKey("late"));
        EXPECT_FALSE(store->hasKey("key1"));
    }
    const auto moved = brokenFiles(dir_.path(), "prefs.sqlite");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readFile(moved[0]) == damaged);
    // SQLite finds a -wal by the name of its database, so the pair stays usable only if both get
    // the same new name.
    EXPECT_TRUE(readFile(moved[0].string() + "-wal") == walBytes);
    auto again = KeyValueStore::open(file_);
    EXPECT_FALSE(again->hasKey("late"));
    EXPECT_FALSE(again->hasKey("key1"));
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(KeyValueStoreTest, SecondBrokenFileDoesNotOverwriteTheFirst) {
    engine::LogCapture log;
    writeFile(file_, "first broken file");
    KeyValueStore::open(file_).reset();
    // Clears the path of the replacement store from the first open, so that the second broken file
    // starts from the same situation as the first.
    fs::remove(file_);
    writeFile(file_, "second broken file");
    KeyValueStore::open(file_).reset();
    const auto moved = brokenFiles(dir_.path(), "prefs.sqlite");
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents{readFile(moved[0]), readFile(moved[1])};
    // The directory may list the two files in either order, so the contents are sorted before
    // comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

// SQLite treats a file of zero bytes as an empty database, so this case has to be kept apart from
// a broken file: no error and nothing moved.
TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStoreWithoutError) {
    writeFile(file_, "");
    engine::LogCapture log;
    auto store = KeyValueStore::open(file_);
    EXPECT_EQ(log.errorCount(), 0);
    store->setInt("a", 1);
    store->save();
    EXPECT_TRUE(brokenFiles(dir_.path(), "prefs.sqlite").empty());
}

TEST_F(KeyValueStoreTest, RowsOfTheWrongShapeAreSkipped) {
    // The temporary store is destroyed at the end of this statement, which saves "good" and leaves
    // a kv table for the SQL below to insert into.
    KeyValueStore::open(file_)->setInt("good", 1);
    // Each row breaks a different rule. SQLite keeps 'abc' as text even in an INTEGER column,
    // 4294967296 is 2^32 and fits SQLite's 64-bit integers but not an int, the third value is a
    // blob, and 9 is not a known type.
    runSql(file_,
           "INSERT INTO kv VALUES ('text as int', 0, 'abc', NULL);"
           "INSERT INTO kv VALUES ('too big', 0, 4294967296, NULL);"
           "INSERT INTO kv VALUES ('blob as text', 1, NULL, x'3132');"
           "INSERT INTO kv VALUES ('unknown type', 9, 1, 'x');");
    engine::LogCapture log;
    auto store = KeyValueStore::open(file_);
    // Four bad rows make one log line, and the good row beside them is still read.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("skipped 4 unreadable entries"));
    EXPECT_EQ(store->getInt("good"), 1);
    for (const char* k : {"text as int", "too big", "blob as text", "unknown type"}) {
        EXPECT_FALSE(store->hasKey(k)) << k;
        EXPECT_EQ(store->getInt(k, -1), -1) << k;
    }
}

TEST_F(KeyValueStoreTest, UnusablePathKeepsTheStoreInMemoryAndTouchesNothing) {
    // A folder where the file should be: nothing can be opened there, and nothing is moved.
    fs::create_directory(file_);
    engine::LogCapture log;
    {
        auto store = KeyValueStore::open(file_);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains("in memory only"));
        store->setInt("a", 3);
        EXPECT_EQ(store->getInt("a"), 3);
        store->save();
    }
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_TRUE(brokenFiles(dir_.path(), "prefs.sqlite").empty());
    // Neither the save nor the close adds a line: the store reported once, on opening, that it is
    // in memory only.
    EXPECT_EQ(log.errorCount(), 1);
}

// Runs `check` in a child process that cannot write where its permissions say it may not
// (as root, the child first becomes the unprivileged user "nobody"). Returns its exit code.
int runUnprivileged(const std::function<int()>& check) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. Exit code 100 marks a failure to switch, apart from the codes of the check
        // itself.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips destructors and exit handlers, so the child does not delete the temporary
        // directory its parent still uses.
        _exit(check());
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child ended by a signal, so none of them can
    // pass for the exit code 0 of a successful check.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(KeyValueStoreTest, ReadOnlyFolderStillReadsTheSavedValues) {
    const fs::path folder = dir_.path() / "readonly";
    fs::create_directory(folder);
    const fs::path file = folder / "prefs.sqlite";
    {
        auto store = KeyValueStore::open(file);
        store->setString("playerid", "20260101123456");
        store->setInt("coins", 250);
    }
    // Execute permission without read lets the other user pass through this directory to the
    // folder inside it.
    fs::permissions(dir_.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // Nobody may write here, not even the owner, so files such as a -wal cannot be created next to
    // the database.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string before = readFile(file);
    // A failed expectation inside the child would not reach the parent's test result, so each step
    // returns its own number and the parent compares the exit code with 0.
    const int code = runUnprivileged([&] {
        engine::LogCapture log;
        auto store = KeyValueStore::open(file);
        if (store->getString("playerid") != "20260101123456") return 1;
        if (store->getInt("coins") != 250) return 2;
        if (log.errorCount() != 1) return 3;  // one line: the file can only be read
        store->setInt("coins", 240);
        store->save();
        store->save();
        if (log.errorCount() != 3) return 4;          // one line for each save
        if (store->getInt("coins") != 240) return 5;  // the change stays for the run
        return 0;
    });
    // Gives the owner write permission again; without it the file inside could not be removed
    // during cleanup.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(readFile(file) == before) << "nothing was written";
}

// Sets or unsets an environment variable for a scope and puts the earlier state back at the end.
// An empty optional means "not set", which is different from being set to an empty string.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid after the
        // setenv or unsetenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(KeyValueStoreTest, DataDirFollowsSettingThenXdgThenHomeAndIsCreated) {
    const fs::path base = dir_.path();
    // The third case shows the fall through: an empty setting counts as none and a relative XDG
    // path is passed over, so the directory under HOME is used.
    struct Case {
        std::optional<std::string> setting, xdg, home;
        fs::path expected;
    } cases[] = {
        {(base / "setting/dir").string(), (base / "xdg").string(), base.string(),
         base / "setting/dir"},
        {std::nullopt, (base / "xdg").string(), base.string(), base / "xdg/lexitorn"},
        {"", "relative/xdg", (base / "home").string(), base / "home/.local/share/lexitorn"},
        {std::nullopt, std::nullopt, (base / "home2").string(),
         base / "home2/.local/share/lexitorn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        ScopedEnv s("LEXITORN_DATA_DIR", c.setting), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        const fs::path dir = KeyValueStore::dataDir();
        EXPECT_EQ(dir, c.expected);
        EXPECT_TRUE(fs::is_directory(dir));
    }
}

TEST_F(KeyValueStoreTest, SharedStoreOpensPrefsInTheDataDirAndIsSavedWhenReplaced) {
    ScopedEnv s("LEXITORN_DATA_DIR", dir_.path().string());
    // Drops any shared store left from before, so the next shared() call opens one under the
    // directory set above.
    KeyValueStore::setShared(nullptr);
    KeyValueStore::shared().setInt("sound", 0);
    EXPECT_EQ(&KeyValueStore::shared(), &KeyValueStore::shared());

    // An installed store replaces it; the previous one is saved and closed first.
    const fs::path other = dir_.path() / "other.sqlite";
    KeyValueStore::setShared(KeyValueStore::open(other));
    EXPECT_FALSE(KeyValueStore::shared().hasKey("sound"));
    // Finding the value in file_ shows both that the shared store uses the name prefs.sqlite and
    // that replacing it saved a change nobody had saved. The default 1 differs from the stored 0.
    EXPECT_EQ(KeyValueStore::open(file_)->getInt("sound", 1), 0);

    KeyValueStore::shared().setString("playerid", "x");
    KeyValueStore::setShared(nullptr);
    EXPECT_EQ(KeyValueStore::open(other)->getString("playerid"), "x");
    EXPECT_EQ(KeyValueStore::shared().getInt("sound", 1), 0);
    // Closes the shared store while its directory still exists; it would otherwise outlive the
    // fixture that removes the directory.
    KeyValueStore::setShared(nullptr);
}

}  // namespace
