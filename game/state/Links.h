#pragma once
// Addresses and identifiers of the outside world: the game server, store and promotion
// links, coin products, ad units and the word services (settings unless fixed).
#include <array>
#include <string>
#include <vector>

namespace game {

struct Links {
    // Server address: base address of the game server (chosen by setServerURL), the scheme
    // prefix of secure addresses, and the three candidate base addresses (settings).
    std::string server = "zindel";
    std::string HTTP = "https://";
    std::string testServerURL;      // (setting testServerURL)
    std::string regionalServerURL;  // (setting regionalServerURL)
    std::string mainServerURL;      // (setting mainServerURL)

    // Links, store and advertising (settings unless a fixed value is given).
    std::vector<std::string> promoURL;  // two promotion links, appended by the first initialize()
    std::string zindelAndroidUrl;       // (setting zindelAndroidUrl)
    std::string zindelIOSUrl;           // (setting zindelIOSUrl)
    std::string qorvURL;                // opened by the Facebook button (setting qorvURL)
    std::string gameURLAndroid;  // package name; rate actions open market://details?id= + this
                                 // (setting gameURLAndroid)
    std::string gameURLIos;      // (setting gameURLIos)
    std::array<std::string, 6> startListTxt{
        "Play", "Solo Mode", "Student Mode", "Solo Classic",
        "",  // the titles of the two promoted games (settings promoTitle1, promoTitle2)
        "",
    };
    std::string gameName = "Join Lexitorn Contest";
    std::string iab100coinIDGoogle = "100coin";
    std::string iab500coinIDGoogle = "500coin";
    std::string iab1000coinIDGoogle = "1000coin";
    std::string iab5000coinIDGoogle = "5000coin";
    std::string iab100coinIDApple = "p100c";
    std::string iab500coinIDApple = "p500c";
    std::string iab1000coinIDApple = "p1000c";
    std::string iab5000coinIDApple = "p5000c";
    std::string iosBannerUnitId;            // (setting iosBannerUnitId)
    std::string androidBannerUnitId;        // (setting androidBannerUnitId)
    std::string androidInterstitialUnitId;  // (setting androidInterstitialUnitId)
    std::string iosInterstitialUnitId;      // (setting iosInterstitialUnitId)
    std::string androidRewardedVideoid;     // (setting androidRewardedVideoid)
    std::string iosRewardedVideoid;         // (setting iosRewardedVideoid)
    std::string price100 = "";              // localised prices of the coin packs
    std::string price500 = "";
    std::string price1000 = "";
    std::string price5000 = "";

    // Dictionary and word-information services (settings; the keys are secrets).
    std::string DICT_SERVER;  // (setting dictionaryServer)
    std::string SEARCH = "?headword=";
    std::string TOKEN;      // "&apikey=" + the dictionary key (setting dictionaryKey; a secret)
    std::string WL_SERVER;  // (setting wordInfoServer)
    std::string WORDJSON = "word.json/";
    std::string WORDSJSON = "words.json/";
    std::string WL_DEFINITION_OPTS =
        "/definitions?limit=5&includeRelated=true&sourceDictionaries=all&useCanonical=true&"
        "includeTags=false&";
    std::string WL_EXAMPLE_OPTS =
        "/examples?includeDuplicates=false&useCanonical=true&skip=0&limit=5&";
    std::string WL_WoD_OPTS = "wordOfTheDay?";
    std::string WL_APIKEY;  // "api_key=" + the word-information key (setting wordInfoKey)

    // Every field back to its default.
    void reset() { *this = Links{}; }
};

}  // namespace game
