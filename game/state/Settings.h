#pragma once
// The app's settings: server base addresses, store ids and pages, promotion links and
// titles, ad-unit ids and the keys of outside services. Each has a documented default
// (config/lexitorn.ini lists them all); a settings file can override any of them.
//
// Where the file is looked for, in this order:
//   1. the environment variable LEXITORN_SETTINGS, when set and not empty (a file path;
//      a missing or unreadable file is an error and the defaults are used);
//   2. "<data folder>/settings.ini" (see engine::KeyValueStore::dataDir), when it exists;
//   3. otherwise the defaults alone.
//
// File format (UTF-8): "[section]" lines open a section; "key = value" lines set
// "section.key"; blank lines and lines starting with '#' or ';' are ignored. The value runs
// to the end of the line with surrounding blanks removed; a value wrapped in double quotes
// keeps its inner text as written (use this for leading or trailing spaces). Unknown keys
// and malformed lines are reported with an error line naming the file and line number and
// are otherwise skipped. Values are never written to the log: several are secrets.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct Settings {
    // [servers] base addresses of the game server: scheme and host, no trailing slash (a
    // trailing slash in the file is dropped). All three default to the local reference server.
    std::string mainServerURL = "http://127.0.0.1:8787";
    std::string regionalServerURL = "http://127.0.0.1:8787";
    std::string testServerURL = "http://127.0.0.1:8787";

    // [store] the game's own store entries and pages.
    std::string gameURLAndroid = "org.lexitorn.game";  // Android package name
    std::string gameURLIos = "id0000000000";           // App Store id: "id" and digits
    std::string zindelAndroidUrl = "https://lexitorn.example.org/android";
    std::string zindelIOSUrl = "https://lexitorn.example.org/ios";
    std::string qorvURL = "https://lexitorn.example.org/facebook";

    // [promotion] two promoted games: store links per platform, the maker's web site
    // (used on other platforms) and the games' titles.
    std::string promoAndroidURL1 = "market://details?id=org.lexitorn.promo.first";
    std::string promoAndroidURL2 = "market://details?id=org.lexitorn.promo.second";
    std::string promoIOSURL1 = "itms-apps://lexitorn.example.org/app/id0000000001";
    std::string promoIOSURL2 = "itms-apps://lexitorn.example.org/app/id0000000002";
    std::string promoWebURL = "https://lexitorn.example.org";
    std::string promoTitle1 = "Promoted Game One";
    std::string promoTitle2 = "Promoted Game Two";

    // [ads] ad-unit ids per platform and the ad network's public test unit for rewarded
    // videos (used in test mode).
    std::string androidBannerUnitId = "android-banner-unit";
    std::string iosBannerUnitId = "ios-banner-unit";
    std::string androidInterstitialUnitId = "android-interstitial-unit";
    std::string iosInterstitialUnitId = "ios-interstitial-unit";
    std::string androidRewardedVideoid = "android-rewarded-unit";
    std::string iosRewardedVideoid = "ios-rewarded-unit";
    std::string testRewardedVideoid = "test-rewarded-unit";

    // [services] outside services. Keys are secrets: empty by default, never logged.
    std::string dictionaryServer = "https://dictionary.example.org/v2/dictionaries/ldoce5/entries";
    std::string dictionaryKey;
    std::string wordInfoServer = "https://wordinfo.example.org/v4/";
    std::string wordInfoKey;
    std::string mediationSdkKey;
    std::string attributionTokenAndroid = "attribution-token-placeholder";
    std::string attributionTokenIOS = "attribution-token-placeholder";

    // Top level (before any section): "true" writes every analytics event the game sends to
    // <data folder>/analytics.jsonl, one JSON object a line; off by default.
    std::string analyticsLog = "false";

    // The built-in defaults.
    static Settings defaults() { return Settings{}; }

    // The defaults overridden by `file`. A file that cannot be read gives an error line and
    // the defaults.
    static Settings fromFile(const std::filesystem::path& file);
    // The defaults overridden by `text` in the file format above; `origin` names the text
    // in error lines.
    static Settings fromText(std::string_view text, std::string_view origin = "settings");

    // The file that load() reads, or none when there is none to read (rule 2 not met).
    static std::optional<std::filesystem::path> locate();
    // Reads the settings as the rules at the top of this file say.
    static Settings load();

    // The settings the game uses: load() on first use unless setCurrent() installed others.
    static const Settings& current();
    static void setCurrent(Settings settings);

    // Sets "section.key" (the names in config/lexitorn.ini) to `value`; false for an
    // unknown key.
    bool set(std::string_view key, std::string_view value);
    // The value of "section.key", or none for an unknown key.
    std::optional<std::string> get(std::string_view key) const;
    // Every key name, in file order.
    static std::vector<std::string> keys();
    // Whether the key holds a secret (a service key or token).
    static bool isSecret(std::string_view key);

    bool operator==(const Settings&) const = default;
};

}  // namespace game
