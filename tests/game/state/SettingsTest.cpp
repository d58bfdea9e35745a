/*
 * Checks how settings are built from defaults, from ini text or a file, and from the environment,
 * and how the shared state picks them up. Tests on text and files compare the resulting Settings
 * and also the messages gathered by a LogCapture, which is created before the parse so that it can
 * see them. The file tests work in the temporary folder of StateTest and steer the search for a
 * settings file through ScopedEnv. The last test passes a filled Settings to the shared state and
 * checks the texts and addresses derived from it.
 */
#include "game/state/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>

#include "StateFixture.h"
#include "engine/core/Log.h"
#include "game/state/Globals.h"

namespace game {
namespace {

using testing::StateTest;

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may stop being valid once the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // Objects in one scope are destroyed in reverse order, so nested overrides of the same
    // variable unwind correctly.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Holds the pointer and not a copy, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set, which differs from set to "": the first is undone by
    // unsetenv, the second by setenv.
    std::optional<std::string> old_;
};

// Binary mode keeps "\n" as written, and the stream's destructor flushes and closes the file, so
// it can be read as soon as this returns.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

TEST(SettingsDefaults, ServersPointAtTheLocalReferenceServer) {
    const Settings s = Settings::defaults();
    EXPECT_EQ(s.mainServerURL, "http://127.0.0.1:8787");
    EXPECT_EQ(s.regionalServerURL, "http://127.0.0.1:8787");
    EXPECT_EQ(s.testServerURL, "http://127.0.0.1:8787");
    EXPECT_TRUE(s.dictionaryServer.ends_with("/v2/dictionaries/ldoce5/entries"));
    EXPECT_TRUE(s.wordInfoServer.ends_with("/v4/"));
    EXPECT_TRUE(s.promoAndroidURL1.starts_with("market://details?id="));
    EXPECT_TRUE(s.promoAndroidURL2.starts_with("market://details?id="));
    EXPECT_TRUE(s.promoIOSURL1.starts_with("itms-apps://"));
    EXPECT_TRUE(s.promoIOSURL2.starts_with("itms-apps://"));
    EXPECT_TRUE(s.gameURLIos.starts_with("id"));
}

TEST(SettingsText, OverridesOnlyTheKeysGiven) {
    engine::LogCapture log;
    // The input starts with a UTF-8 byte order mark directly before a comment, and one line ends
    // in "\r\n"; neither may disturb the parse.
    const Settings s = Settings::fromText(
        "\xEF\xBB\xBF# comment\n"
        "; another comment\n"
        "\n"
        "[servers]\n"
        "main = https://game.example.org/\n"
        "  test=http://10.0.0.2:9000  \r\n"
        "[promotion]\n"
        "title_1 = \"  Spaced Title \"\n"
        "web = https://maker.example.org/#top;x\n");
    EXPECT_EQ(s.mainServerURL, "https://game.example.org");  // trailing slash dropped
    EXPECT_EQ(s.testServerURL, "http://10.0.0.2:9000");
    EXPECT_EQ(s.regionalServerURL, Settings::defaults().regionalServerURL);
    // Quotes protect the inner blanks, while the unquoted test address above loses its surrounding
    // ones.
    EXPECT_EQ(s.promoTitle1, "  Spaced Title ");
    // "#" and ";" start a comment at the head of a line but stay part of a value.
    EXPECT_EQ(s.promoWebURL, "https://maker.example.org/#top;x");
    EXPECT_EQ(s.promoTitle2, Settings::defaults().promoTitle2);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(SettingsText, BadLinesAreReportedByNumberAndSkipped) {
    engine::LogCapture log;
    const Settings s = Settings::fromText(
        "[services]\n"
        "dictionary_key = s3cr3tKEYvalue\n"
        "no equals sign here\n"
        "unknown_key = s3cr3tOTHER\n"
        "[servers\n"
        "main = http://x.example.org\n"
        "[servers]\n"
        "main =\n",
        "my.ini");
    EXPECT_EQ(s.dictionaryKey, "s3cr3tKEYvalue");
    // "main" after the broken section line has no section, so it is unknown; the empty
    // server address is refused.
    EXPECT_EQ(s.mainServerURL, Settings::defaults().mainServerURL);
    // Of the eight input lines, the first section, the dictionary key and the second section are
    // accepted; the other five give one error each.
    EXPECT_EQ(log.errorCount(), 5);
    EXPECT_TRUE(log.has("my.ini line 3: expected key = value"));
    EXPECT_TRUE(log.has("my.ini line 4: unknown setting services.unknown_key"));
    EXPECT_TRUE(log.has("my.ini line 5: malformed section line"));
    EXPECT_TRUE(log.has("my.ini line 6: unknown setting main"));
    EXPECT_TRUE(log.has("my.ini line 8: empty server address for servers.main, default kept"));
    // Both the accepted key and the value of the unknown setting contain this text, so messages
    // may name a setting but must not quote its value.
    EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST(SettingsKeys, EveryKeyCanBeSetAndReadBack) {
    Settings s;
    std::set<std::string> seen;
    for (const auto& key : Settings::keys()) {
        // insert returns false in second for a key already seen, so a duplicate in keys() fails
        // here.
        EXPECT_TRUE(seen.insert(key).second) << key;
        ASSERT_TRUE(s.set(key, "value-of-" + key)) << key;
        EXPECT_EQ(s.get(key), "value-of-" + key);
    }
    EXPECT_FALSE(s.set("servers.nope", "x"));
    EXPECT_EQ(s.get("servers.nope"), std::nullopt);
    EXPECT_TRUE(Settings::isSecret("services.dictionary_key"));
    EXPECT_TRUE(Settings::isSecret("services.mediation_sdk_key"));
    EXPECT_FALSE(Settings::isSecret("servers.main"));
}

// The template in config/ documents every setting with its default: reading it must give
// exactly the built-in defaults, with no complaint.
TEST(SettingsTemplate, ListsEveryKeyWithItsDefault) {
    const std::filesystem::path file =
        std::filesystem::path(LEXITORN_SOURCE_DIR) / "config" / "lexitorn.ini";
    ASSERT_TRUE(std::filesystem::exists(file));
    engine::LogCapture log;
    // The capture above must exist before this call, or complaints raised while reading would go
    // uncounted.
    EXPECT_EQ(Settings::fromFile(file), Settings::defaults());
    EXPECT_EQ(log.errorCount(), 0);

    // Every key appears in the template (so a changed default or a new key is documented).
    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const auto& key : Settings::keys()) {
        // Cuts off the section: "servers.main" gives "main", and the search is then for "\nmain
        // =", a name at the start of a line with one blank before the equals sign.
        const auto name = key.substr(key.find('.') + 1);
        EXPECT_NE(text.find("\n" + name + " ="), std::string::npos) << key;
    }
}

class SettingsFile : public StateTest {};

TEST_F(SettingsFile, EnvironmentNamesTheFile) {
    const auto file = dir() / "custom.ini";
    writeFile(file, "[servers]\nregional = http://127.0.0.1:9999\n");
    ScopedEnv env("LEXITORN_SETTINGS", file.string());
    EXPECT_EQ(Settings::locate(), file);
    engine::LogCapture log;
    EXPECT_EQ(Settings::load().regionalServerURL, "http://127.0.0.1:9999");
    EXPECT_TRUE(log.has("Settings read from " + file.string()));
}

TEST_F(SettingsFile, DataFolderFileIsUsedWhenNoEnvironment) {
    ScopedEnv data("LEXITORN_DATA_DIR", dir().string());
    // An empty value counts as no file named, and it also masks a value inherited from the
    // surrounding environment.
    ScopedEnv none("LEXITORN_SETTINGS", "");
    EXPECT_EQ(Settings::locate(), std::nullopt);
    EXPECT_EQ(Settings::load(), Settings::defaults());

    writeFile(dir() / "settings.ini", "[store]\nandroid_package = org.example.other\n");
    // The same lookup gave nothing before the file was written, so locate() must look at the disk
    // again on each call.
    EXPECT_EQ(Settings::locate(), dir() / "settings.ini");
    EXPECT_EQ(Settings::load().gameURLAndroid, "org.example.other");
}

TEST_F(SettingsFile, MissingNamedFileGivesDefaultsAndAnError) {
    ScopedEnv env("LEXITORN_SETTINGS", (dir() / "absent.ini").string());
    engine::LogCapture log;
    EXPECT_EQ(Settings::load(), Settings::defaults());
    EXPECT_EQ(log.errorCount(), 1);
}

// The shared state takes its settings from the current settings when it is initialised.
TEST_F(SettingsFile, SharedStateUsesTheInstalledSettings) {
    Settings s;
    // Three different ports, so that a mix-up between the addresses shows.
    s.mainServerURL = "http://127.0.0.1:1111";
    s.regionalServerURL = "http://127.0.0.1:2222";
    s.testServerURL = "http://127.0.0.1:3333";
    s.promoTitle1 = "First";
    s.promoTitle2 = "Second";
    s.dictionaryKey = "K3Y";
    s.wordInfoKey = "abc123";
    s.gameURLAndroid = "org.example.game";
    s.qorvURL = "https://fb.example.org/page";
    s.iosBannerUnitId = "ios-b";
    Globals.resetForTests(s);

    EXPECT_EQ(Globals.mainServerURL, "http://127.0.0.1:1111");
    EXPECT_EQ(Globals.regionalServerURL, "http://127.0.0.1:2222");
    EXPECT_EQ(Globals.testServerURL, "http://127.0.0.1:3333");
    EXPECT_EQ(Globals.crossPromoText, "First, Play Now!");
    EXPECT_EQ(Globals.startListTxt[4], "First");
    EXPECT_EQ(Globals.startListTxt[5], "Second");
    EXPECT_EQ(Globals.TOKEN, "&apikey=K3Y");
    EXPECT_EQ(Globals.WL_APIKEY, "api_key=abc123");
    EXPECT_EQ(Globals.gameURLAndroid, "org.example.game");
    EXPECT_EQ(Globals.qorvURL, "https://fb.example.org/page");
    EXPECT_EQ(Globals.iosBannerUnitId, "ios-b");

    Globals.initialize();
    // initialize() selects the main address, not the regional or test one, as the current server.
    EXPECT_EQ(Globals.server, "http://127.0.0.1:1111");
}

}  // namespace
}  // namespace game
