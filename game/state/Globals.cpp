// Start-up, screen stretch, server choice and the small helpers of the shared state.
#include "game/state/Globals.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Screen.h"
#include "engine/services/Platform.h"
#include "game/state/TutorialHelperCls.h"
#include "game/state/WallClock.h"

namespace game {
namespace {

// The design screen of the layout, in pixels.
constexpr float kDesignWidth = 1265.0f;
constexpr float kDesignHeight = 2732.0f;
constexpr float kMaxStretch = 1.1f;

std::string formatFloat(float value) {
    return engine::shortestText(value);
}

// Holds keys 3 to 10 only. Each list rises from 1 and ends with its own key, as in 5 with {1, 3,
// 5}. Reading another key with operator[] would add an empty list to the map.
void fillHintLetters(std::map<int, std::vector<int>>& table) {
    table[10] = {1, 2, 4, 5, 8, 9, 10};
    table[9] = {1, 2, 4, 5, 8, 9};
    table[8] = {1, 2, 5, 7, 8};
    table[7] = {1, 2, 4, 6, 7};
    table[6] = {1, 2, 4, 6};
    table[5] = {1, 3, 5};
    table[4] = {1, 2, 4};
    table[3] = {1, 3};
}

// Links between 19 cells, numbered row by row in rows of 3, 4, 5, 4 and 3. Each list opens with
// the cell itself, followed by its neighbours: three for corner 0, six for the middle cell 9.
// Links are mutual (4 lists 9, and 9 lists 4), so an edit to one list needs its match in the
// other.
void fillPossiblePaths(std::map<int, std::vector<int>>& table) {
    table[0] = {0, 1, 3, 4};
    table[1] = {1, 0, 4, 5, 2};
    table[2] = {2, 1, 5, 6};
    table[3] = {3, 0, 4, 7, 8};
    table[4] = {4, 0, 1, 3, 5, 8, 9};
    table[5] = {5, 1, 2, 4, 6, 9, 10};
    table[6] = {6, 2, 5, 10, 11};
    table[7] = {7, 3, 8, 12};
    table[8] = {8, 3, 4, 7, 9, 12, 13};
    table[9] = {9, 4, 5, 8, 10, 13, 14};
    table[10] = {10, 5, 6, 9, 11, 14, 15};
    table[11] = {11, 6, 10, 15};
    table[12] = {12, 7, 8, 13, 16};
    table[13] = {13, 8, 9, 12, 14, 16, 17};
    table[14] = {14, 9, 10, 13, 15, 17, 18};
    table[15] = {15, 10, 11, 14, 18};
    table[16] = {16, 12, 13, 17};
    table[17] = {17, 16, 13, 14, 18};
    table[18] = {18, 14, 15, 17};
}

}  // namespace

void Globals::applySettings(const Settings& settings) {
    testServerURL = settings.testServerURL;
    regionalServerURL = settings.regionalServerURL;
    mainServerURL = settings.mainServerURL;
    zindelAndroidUrl = settings.zindelAndroidUrl;
    zindelIOSUrl = settings.zindelIOSUrl;
    qorvURL = settings.qorvURL;
    gameURLIos = settings.gameURLIos;
    iosBannerUnitId = settings.iosBannerUnitId;
    androidBannerUnitId = settings.androidBannerUnitId;
    androidInterstitialUnitId = settings.androidInterstitialUnitId;
    iosInterstitialUnitId = settings.iosInterstitialUnitId;
    androidRewardedVideoid = settings.androidRewardedVideoid;
    iosRewardedVideoid = settings.iosRewardedVideoid;
    DICT_SERVER = settings.dictionaryServer;
    WL_SERVER = settings.wordInfoServer;
    gameURLAndroid = settings.gameURLAndroid;
    startListTxt[4] = settings.promoTitle1;
    startListTxt[5] = settings.promoTitle2;
    // TOKEN brings its own "&" and so follows another parameter; WL_APIKEY has no separator, which
    // is left to the code that builds the address.
    TOKEN = "&apikey=" + settings.dictionaryKey;
    WL_APIKEY = "api_key=" + settings.wordInfoKey;
    crossPromoText = settings.promoTitle1 + ", Play Now!";
    settingsApplied = true;
}

// Works in two parts. The lines above the isInitialized test run on every call, so each scene that
// calls it gets a fresh stretch and cleared flags; the rest runs once.
void Globals::initialize() {
    os = "android";
    engine::Screen::setTargetFrameRate(30);
    calculatenewscale();
    waiting = false;
    gameEnded = false;
    if (isInitialized) return;

    const Settings& settings = Settings::current();
    if (!settingsApplied) applySettings(settings);
    // Has to follow applySettings(), which would overwrite the test ids with the regular ones.
    if (Test) {
        androidRewardedVideoid = settings.testRewardedVideoid;
        iosRewardedVideoid = settings.testRewardedVideoid;
    }
    fillHintLetters(hintLetters);
    fillPossiblePaths(possiblePaths);
    // Each case appends two addresses, the web one twice, so indexes 0 and 1 work on every
    // platform. A second pass would append two more; the isInitialized test prevents that.
    switch (platform) {
        case PLATFORMS::ANDROID:
            promoURL.push_back(settings.promoAndroidURL1);
            promoURL.push_back(settings.promoAndroidURL2);
            break;
        case PLATFORMS::IOS:
            promoURL.push_back(settings.promoIOSURL1);
            promoURL.push_back(settings.promoIOSURL2);
            break;
        default:
            promoURL.push_back(settings.promoWebURL);
            promoURL.push_back(settings.promoWebURL);
            break;
    }
    loadUserInfo();
    loadSoundState();
    TutorialHelperCls::GetTutorial();
    // Copies one of the addresses that applySettings() filled in, so it can't move above that
    // call.
    setServerURL();
    isInitialized = true;
}

void Globals::calculatenewscale() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // No usable screen size yet: keep the stretch as it is.
    if (w <= 0 || h <= 0) return;
    // The width the design takes when scaled to the screen's height. For 1080 x 1920 that is about
    // 889, so the stretch is 1080 / 889 = 1.21, logged as such and then cut to 1.1. For 1080 x
    // 2400 it is about 1111, wider than the screen, and newxscale stays as it was.
    const float x = static_cast<float>(h) / kDesignHeight * kDesignWidth;
    if (x < static_cast<float>(w)) {
        newxscale = static_cast<float>(w) / x;
        engine::log::info("New xsale " + formatFloat(newxscale));
        if (static_cast<double>(newxscale) > 1.1) newxscale = kMaxStretch;
    }
}

std::string Globals::readTextFile(const std::string& file_path) {
    std::error_code ec;
    std::ifstream in;
    // On some systems a directory opens like a file and fails only on reading, so it is ruled out
    // first. Passing `ec` keeps the check from throwing.
    if (!std::filesystem::is_directory(file_path, ec)) in.open(file_path, std::ios::binary);
    if (!in.is_open()) {
        engine::log::error("Cannot read text file " + file_path);
        // An empty file gives the same result, so a caller can't tell the two apart; only the log
        // does.
        return {};
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        engine::log::error("Cannot read text file " + file_path);
        return {};
    }
    // Joining the lines with nothing between them drops every line break (\n, \r\n, \r).
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

void Globals::loadURL(std::string_view url) {
    engine::services::openAddress(url);
}

void Globals::setServerURL() {
    // Tested before TR, so it wins when both are set. `server` holds a copy: changing a flag or an
    // address later needs another call.
    if (Test) {
        engine::log::info("Using test server");
        server = testServerURL;
        return;
    }
    server = TR ? regionalServerURL : mainServerURL;
}

void Globals::logEvent(std::string_view eventName, const EventParameters& parameters) {
    // With no sink set the event is dropped silently, so callers need no test of their own.
    if (eventSink) eventSink(eventName, parameters);
}

void Globals::resetForTests(Settings settings) {
    Settings::setCurrent(std::move(settings));
    *this = Globals{};
    // Has to follow the assignment above, which would wipe the values again. It reads
    // Settings::current() because `settings` has been moved from.
    applySettings(Settings::current());
    // Static state is not reached by assigning a fresh Globals, so it is reset field by field; a
    // new static field needs its own line here.
    TIMEOFFSET::offsetArr = {0, 0, 0};
    TIMEOFFSET::currValue = 0;
    TIMEOFFSET::cnt = 0;
    TIMEOFFSET::offsetCheckAtSecond = 25;
    TutorialHelperCls::tutorialOK = 0;
    eventSink = nullptr;
    WallClock::reset();
}

}  // namespace game
