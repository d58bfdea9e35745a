/*
 * Maps key names to Settings members through one table, kEntries, and fills them from a text.
 * Loading runs from locate() through readWholeFile() to fromText(), which starts from the defaults
 * and overrides them line by line through set(). A bad line is reported and skipped while the rest
 * of the text still counts. The settings in use sit in one optional, which current() fills on
 * first use and setCurrent() replaces, so values installed before the first read keep load() from
 * running.
 */
#include "game/state/Settings.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace game {
namespace {

// One row of the key table. The pointer to member lets set() and get() reach a field by its key
// without a branch per setting; serverAddress turns on the slash and empty-value rules.
struct Entry {
    std::string_view key;
    std::string Settings::*member;
    bool secret = false;
    bool serverAddress = false;
};

// A new setting needs a row here as well as a member in the struct, or its line in the file is
// reported as unknown. keys() returns the names in this order.
constexpr std::array kEntries{
    Entry{"analyticsLog", &Settings::analyticsLog},
    Entry{"servers.main", &Settings::mainServerURL, false, true},
    Entry{"servers.regional", &Settings::regionalServerURL, false, true},
    Entry{"servers.test", &Settings::testServerURL, false, true},
    Entry{"store.android_package", &Settings::gameURLAndroid},
    Entry{"store.ios_app_id", &Settings::gameURLIos},
    Entry{"store.android_page", &Settings::zindelAndroidUrl},
    Entry{"store.ios_page", &Settings::zindelIOSUrl},
    Entry{"store.facebook_page", &Settings::qorvURL},
    Entry{"promotion.android_link_1", &Settings::promoAndroidURL1},
    Entry{"promotion.android_link_2", &Settings::promoAndroidURL2},
    Entry{"promotion.ios_link_1", &Settings::promoIOSURL1},
    Entry{"promotion.ios_link_2", &Settings::promoIOSURL2},
    Entry{"promotion.web", &Settings::promoWebURL},
    Entry{"promotion.title_1", &Settings::promoTitle1},
    Entry{"promotion.title_2", &Settings::promoTitle2},
    Entry{"ads.android_banner", &Settings::androidBannerUnitId},
    Entry{"ads.ios_banner", &Settings::iosBannerUnitId},
    Entry{"ads.android_interstitial", &Settings::androidInterstitialUnitId},
    Entry{"ads.ios_interstitial", &Settings::iosInterstitialUnitId},
    Entry{"ads.android_rewarded", &Settings::androidRewardedVideoid},
    Entry{"ads.ios_rewarded", &Settings::iosRewardedVideoid},
    Entry{"ads.test_rewarded", &Settings::testRewardedVideoid},
    Entry{"services.dictionary_server", &Settings::dictionaryServer},
    Entry{"services.dictionary_key", &Settings::dictionaryKey, true},
    Entry{"services.wordinfo_server", &Settings::wordInfoServer},
    Entry{"services.wordinfo_key", &Settings::wordInfoKey, true},
    Entry{"services.mediation_sdk_key", &Settings::mediationSdkKey, true},
    Entry{"services.attribution_token_android", &Settings::attributionTokenAndroid, true},
    Entry{"services.attribution_token_ios", &Settings::attributionTokenIOS, true},
};

const Entry* findEntry(std::string_view key) {
    for (const auto& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

void reportLine(std::string_view origin, int lineNo, std::string_view what) {
    engine::log::error(std::string(origin) + " line " + std::to_string(lineNo) + ": " +
                       std::string(what));
}

// A static inside a function is built on the first call, so it is ready whenever it is asked for.
// Empty means that nothing has been loaded or installed yet.
std::optional<Settings>& installed() {
    static std::optional<Settings> settings;
    return settings;
}

}  // namespace

bool Settings::set(std::string_view key, std::string_view value) {
    const Entry* e = findEntry(key);
    if (!e) return false;
    // A copy, so that trailing slashes can be cut: "host//" is stored as "host".
    std::string v(value);
    if (e->serverAddress)
        while (!v.empty() && v.back() == '/') v.pop_back();
    this->*(e->member) = std::move(v);
    return true;
}

std::optional<std::string> Settings::get(std::string_view key) const {
    const Entry* e = findEntry(key);
    if (!e) return std::nullopt;
    return this->*(e->member);
}

std::vector<std::string> Settings::keys() {
    std::vector<std::string> out;
    for (const auto& e : kEntries) out.emplace_back(e.key);
    return out;
}

bool Settings::isSecret(std::string_view key) {
    const Entry* e = findEntry(key);
    return e && e->secret;
}

Settings Settings::fromText(std::string_view text, std::string_view origin) {
    Settings s;
    // Drops a UTF-8 byte order mark; left in place it would become part of the first line, whose
    // key or "[" would then not be recognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    int lineNo = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                reportLine(origin, lineNo, "malformed section line");
                // Forget the previous section too, so that the keys below a broken header don't
                // land in it. They are looked up as top-level names instead.
                section.clear();
                continue;
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // Only the first '=' splits the line, so a value may hold more: "a = b?id=c" gives the
        // value "b?id=c".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            reportLine(origin, lineNo, "expected key = value");
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const std::string key =
            section.empty() ? std::string(name) : section + "." + std::string(name);
        const Entry* e = findEntry(key);
        if (!e) {
            reportLine(origin, lineNo, "unknown setting " + key);
            continue;
        }
        // Trimmed again because a quoted value such as "  " still holds its blanks here.
        if (e->serverAddress && trim(value).empty()) {
            reportLine(origin, lineNo, "empty server address for " + key + ", default kept");
            continue;
        }
        // A key given twice keeps its last value, since each line overwrites the member.
        s.set(key, value);
    }
    return s;
}

namespace {

// Binary mode leaves "\r\n" as it is; trim() removes the '\r' later. An empty file gives an empty
// text, not none, and so the plain defaults without an error line.
std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

}  // namespace

Settings Settings::fromFile(const std::filesystem::path& file) {
    const auto text = readWholeFile(file);
    if (!text) {
        engine::log::error("Cannot read settings file " + file.string() + ", using defaults");
        return Settings{};
    }
    return fromText(*text, file.string());
}

std::optional<std::filesystem::path> Settings::locate() {
    // Returned without checking that the file exists, so that load() reports a wrong path instead
    // of quietly moving on to the data folder.
    if (const char* env = std::getenv("LEXITORN_SETTINGS"); env && *env)
        return std::filesystem::path(env);
    std::error_code ec;
    auto file = engine::KeyValueStore::dataDir() / "settings.ini";
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

Settings Settings::load() {
    const auto file = locate();
    if (!file) return Settings{};
    const auto text = readWholeFile(*file);
    if (!text) {
        engine::log::error("Cannot read settings file " + file->string() + ", using defaults");
        return Settings{};
    }
    engine::log::info("Settings read from " + file->string());
    return fromText(*text, file->string());
}

// The reference points into the shared optional, so a later setCurrent() changes what a holder of
// it sees.
const Settings& Settings::current() {
    auto& s = installed();
    if (!s) s = load();
    return *s;
}

void Settings::setCurrent(Settings settings) {
    installed() = std::move(settings);
}

}  // namespace game
