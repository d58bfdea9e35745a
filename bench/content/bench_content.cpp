// Content figures of the reference server for one seed, taken through its exchanges the way
// the game receives them: 200 "/solo" boards, 50 "/learner" and 50 "/tutorial" boards and
// 100 "/classic_join" games. Prints how many words the boards show and accept, from which
// scowl sizes, the keywords, the classic racks (valid and common words, inflected rack
// words, targets, grid letters) and every emitted word that matches the offensive-word
// patterns of the tests. Not a timing benchmark: it prints figures and exits.
//
//   bench_content [--seed=N]      (default seed 5; other arguments are ignored)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"
#include "server/http/FormBody.h"
#include "server/http/GameApi.h"
#include "server/store/GameStore.h"
#include "server/words/Dictionary.h"
#include "server/words/Inflection.h"
#include "server/words/WordPatterns.h"

#ifndef LEXITORN_SOURCE_DIR
// Used when the build does not define the source folder: the pattern file is then looked for below
// the working directory.
#define LEXITORN_SOURCE_DIR "."
#endif

namespace {

using nlohmann::json;
namespace words = server::words;

constexpr int kSoloBoards = 200;
constexpr int kLearnerBoards = 50;
constexpr int kTutorialBoards = 50;
constexpr int kClassicGames = 100;
// The sizes that get a share in the printed table. A word of another size still counts in the
// total, so the shares need not add up to 100 %.
constexpr int kSizes[] = {10, 20, 35, 40, 50, 55, 60, 70};

// Reads a list of strings leniently: a missing key or a value that is not an array gives an empty
// list. Elements that are not strings are dropped, which moves the later ones up.
std::vector<std::string> strings(const json& j, const char* key) {
    std::vector<std::string> out;
    // The contains test has to come first, since indexing a const object with a missing key is not
    // allowed. It is also false for a value that is no object, so a failed exchange reads as empty
    // lists.
    if (!j.contains(key) || !j[key].is_array()) return out;
    for (const auto& e : j[key])
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

// The word spelled by 1-based cell ids over the board's one-letter cells.
std::string spelled(const std::vector<std::string>& cells, const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& id : path) {
        // Turns the 1-based id into an index, so "1" is cell 0. Text that is no number gives 0
        // from atoi, hence -1, and the range check skips it.
        const int i = std::atoi(id.c_str()) - 1;
        if (i >= 0 && i < static_cast<int>(cells.size()) && !cells[i].empty()) out += cells[i][0];
    }
    return out;
}

// Takes a copy because it sorts. For 1, 2, 4, 9 the result is (2 + 4) / 2 = 3, and for 1, 5, 9 it
// is 5. The check for an empty list also keeps n / 2 - 1 from wrapping around.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Formats a share with one decimal, so 3 of 8 gives "37.5 %". A whole of zero gives "0.0 %" in
// place of a division by zero.
std::string percent(double part, double whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", whole > 0 ? 100.0 * part / whole : 0.0);
    return buf;
}

// Gathers one value per board or level and works out the statistics when they are asked for.
struct Spread {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    std::string text() const {
        // The minimum and maximum of an empty list have no element to dereference, so this case is
        // answered first.
        if (values.empty()) return "none";
        char buf[96];
        std::snprintf(buf, sizeof buf, "min %g, median %g, max %g",
                      *std::min_element(values.begin(), values.end()), median(values),
                      *std::max_element(values.begin(), values.end()));
        return buf;
    }
    // The limit itself does not count: of 44, 45 and 46, below(45) finds one.
    int below(double floor) const {
        return static_cast<int>(
            std::count_if(values.begin(), values.end(), [&](double v) { return v < floor; }));
    }
};

// Plays the client against the server's API object by direct calls, so form parsing and JSON
// output take part but no network does. The store and the dictionary are passed in by reference
// and belong to the caller.
class Exchanges {
  public:
    Exchanges(server::store::GameStore& store, const words::Dictionary& dict, std::uint64_t seed)
        : api_(store, dict, settings(seed)) {}

    // Gives null when the form does not parse and a discarded value when the answer is not JSON;
    // neither throws. The caller still adds it to its list, where it counts as a board without
    // words.
    json post(const char* path, const std::string& body) {
        const auto form = server::http::FormBody::parse(body);
        if (!form) return json();
        const auto answer = api_.handle(path, *form);
        return json::parse(answer.body, nullptr, false);
    }

  private:
    // Static because it runs in the constructor's initializer list, before the object is complete.
    static server::http::ApiSettings settings(std::uint64_t seed) {
        server::http::ApiSettings s;
        s.seed = seed;
        return s;
    }
    server::http::GameApi api_;
};

// Offensive-word patterns of the tests.
std::optional<words::WordPatterns> offensivePatterns() {
    std::ifstream in(std::string(LEXITORN_SOURCE_DIR) +
                     "/tests/server/words/data/offensive-patterns.txt");
    // The empty braces build the default iterator, which marks the end of the stream, so the whole
    // file is read.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return words::WordPatterns::parse(text);
}

// Prints the figures block by block. The averages of a block are local to its method; what carries
// over between calls is the tally of offensive matches, so offensive() has to come after the calls
// that feed it.
class Figures {
  public:
    explicit Figures(const words::Dictionary& dict) : dict_(dict), patterns_(offensivePatterns()) {}

    // Counts under the word together with its place, so the same word in solo and learner boards
    // gets two entries. Without patterns it does nothing.
    void emitted(const std::string& word, const char* where) {
        if (patterns_ && patterns_->match(word)) ++offensive_[word + " (" + where + ")"];
    }

    // Prints the figures for one kind of board. The flag contestRules only adds the line about
    // boards under 45 shown words.
    void boards(const char* title, const std::vector<json>& answers, bool contestRules) {
        Spread shown, extra, common, keywordLength, rareShare;
        std::map<int, int> bySize;
        std::map<std::string, int> keywordClass;
        int total = 0, boardsWith45Common = 0;
        std::vector<std::string> rareKeywords;
        for (const json& a : answers) {
            const auto cells = strings(a, "boardletters");
            const auto list = strings(a, "words");
            const auto accepted = strings(a, "extrawords");
            // The keyword is rebuilt by following its path over the board's cells.
            const std::string keyword = spelled(cells, strings(a, "keywordpath"));
            shown.add(static_cast<double>(list.size()));
            extra.add(static_cast<double>(accepted.size()));
            int commonCount = 0, rare = 0;
            for (const std::string& w : list) {
                const int size = dict_.sizeOf(w);
                ++bySize[size];
                ++total;
                if (words::isCommonSize(size)) ++commonCount;
                if (words::isRareSize(size)) ++rare;
                emitted(w, title);
            }
            // Extra accepted words are checked against the patterns but stay out of the size
            // figures, which describe the shown words.
            for (const std::string& w : accepted) emitted(w, title);
            common.add(commonCount);
            if (commonCount >= 45) ++boardsWith45Common;
            // With 40 shown words of which 6 are rare, the share is 15. A board without words
            // enters as 0 and so pulls the median down.
            rareShare.add(list.empty() ? 0 : 100.0 * rare / static_cast<double>(list.size()));
            keywordLength.add(static_cast<double>(keyword.size()));
            const int ks = dict_.sizeOf(keyword);
            // The second test sees just the sizes that isCommonSize turned down, so a size of 50
            // falls in the middle class and 55 in the last.
            const char* cls = words::isCommonSize(ks) ? "size <= 35"
                              : ks <= 50              ? "sizes 40-50"
                                                      : "sizes 55-70";
            ++keywordClass[cls];
            // Keeps the first eight in board order; a keyword that comes up twice is listed twice.
            if (ks > words::kCommonMaxSize && rareKeywords.size() < 8)
                rareKeywords.push_back(keyword);
        }
        std::printf("\n== %s: %zu boards\n", title, answers.size());
        std::printf("shown words per board: %s\n", shown.text().c_str());
        if (contestRules) std::printf("boards under 45 shown words: %d\n", shown.below(45));
        std::printf("extra accepted words per board: %s\n", extra.text().c_str());
        std::printf("common words (size <= 35) per board: %s; boards with >= 45: %d\n",
                    common.text().c_str(), boardsWith45Common);
        std::printf("shown words by scowl size (all boards):");
        // These shares pool the words of all boards, so a board with more words weighs more. The
        // median printed next gives every board the same weight.
        for (int s : kSizes) std::printf(" %d: %s;", s, percent(bySize[s], total).c_str());
        std::printf("\nper-board share of shown words from sizes 55-70: median %.1f %%\n",
                    median(rareShare.values));
        std::printf("keyword letters: %s; under 7: %d\n", keywordLength.text().c_str(),
                    keywordLength.below(7));
        std::printf("keywords:");
        for (const auto& [cls, n] : keywordClass) std::printf(" %s: %d;", cls.c_str(), n);
        std::printf("\nkeywords above size 35, first ones:");
        for (const auto& k : rareKeywords) std::printf(" %s", k.c_str());
        std::printf("\n");
    }

    // Gathers the figures of the classic games per level and, for targets and grid cells, by the
    // level's place in its game.
    void classic(const std::vector<json>& games) {
        std::map<int, Spread> targetsByLevel;
        std::map<int, Spread> cellsByLevel;
        Spread valid50, valid70, common;
        int levels = 0, under15 = 0, under20 = 0, rackInflected = 0, rackS = 0, rackEd = 0,
            rackIng = 0, fewerCommonThanTargets = 0;
        std::string poorest;
        // Starts above any real word count, so the first level seen becomes the poorest so far.
        int poorestCount = 1 << 30;
        for (const json& g : games) {
            if (!g.contains("classic_games") || !g["classic_games"].is_array()) continue;
            int index = 0;
            for (const json& level : g["classic_games"]) {
                if (!level.is_object()) continue;
                // Counts from 1 and starts again with each game, so the first levels of all games
                // share one Spread. An entry that is no object takes no number.
                ++index;
                ++levels;
                const auto list = strings(level, "classic_words");
                int upTo50 = 0, commonCount = 0;
                for (const std::string& w : list) {
                    const int size = dict_.sizeOf(w);
                    // A size of 0 or less does not count as a valid word here, although the word
                    // stays in the listed total.
                    if (size > 0 && size <= 50) ++upTo50;
                    if (words::isCommonSize(size)) ++commonCount;
                    emitted(w, "classic");
                }
                valid50.add(upTo50);
                valid70.add(static_cast<double>(list.size()));
                common.add(commonCount);
                // The two counts overlap: a level with 12 valid words adds to both.
                if (upTo50 < 15) ++under15;
                if (upTo50 < 20) ++under20;
                const std::string rack = level.value("classic_keyword", std::string());
                // The strict comparison keeps the earliest rack when several are equally poor.
                if (upTo50 < poorestCount) {
                    poorestCount = upTo50;
                    poorest = rack;
                }
                // Gives the reference below a lasting empty array to bind to when a level has no
                // targets, and lets both branches yield a const json without a copy.
                static const json kNone = json::array();
                const json& targets =
                    level.contains("classic_targetwords") ? level.at("classic_targetwords") : kNone;
                const int targetCount = targets.is_array() ? static_cast<int>(targets.size()) : 0;
                targetsByLevel[index].add(targetCount);
                if (commonCount < targetCount) ++fewerCommonThanTargets;
                // The rack word is the six-letter word laid first.
                if (targetCount > 0 && targets[0].contains("word") &&
                    targets[0]["word"].is_string()) {
                    const std::string rackWord = targets[0]["word"].get<std::string>();
                    emitted(rackWord, "classic target");
                    if (words::isInflected(dict_, rackWord)) {
                        ++rackInflected;
                        const std::string_view w = rackWord;
                        // Whatever isInflected accepts and does not end in S or ED is counted as
                        // -ING.
                        if (w.ends_with("S"))
                            ++rackS;
                        else if (w.ends_with("ED"))
                            ++rackEd;
                        else
                            ++rackIng;
                    }
                }
                // A dash marks a cell without a letter; any other string counts as a letter cell.
                int cells = 0;
                for (const std::string& c : strings(level, "classic_boardletters"))
                    if (c != "-") ++cells;
                cellsByLevel[index].add(cells);
            }
        }
        std::printf("\n== classic: %zu games, %d levels\n", games.size(), levels);
        std::printf("valid words (size <= 50) per level: %s; under 15: %d; under 20: %d\n",
                    valid50.text().c_str(), under15, under20);
        std::printf("listed words (size <= 70) per level: %s\n", valid70.text().c_str());
        std::printf("common words (size <= 35) per level: %s; levels with fewer than targets: %d\n",
                    common.text().c_str(), fewerCommonThanTargets);
        std::printf("poorest rack: %s (%d words up to size 50)\n", poorest.c_str(), poorestCount);
        // All four shares are taken of the number of levels, so the three endings add up to the
        // first figure, apart from rounding.
        std::printf("inflected rack words: %s (-S %s, -ED %s, -ING %s)\n",
                    percent(rackInflected, levels).c_str(), percent(rackS, levels).c_str(),
                    percent(rackEd, levels).c_str(), percent(rackIng, levels).c_str());
        std::printf("targets by level:");
        // An entry of this map is created together with its first value, so the minimum and
        // maximum always have an element to point at.
        for (const auto& [level, s] : targetsByLevel) {
            std::printf(" %d: %g-%g (median %g);", level,
                        *std::min_element(s.values.begin(), s.values.end()), median(s.values),
                        *std::max_element(s.values.begin(), s.values.end()));
        }
        std::printf("\ngrid letter cells of 48 by level: ");
        for (const auto& [level, s] : cellsByLevel)
            std::printf(" %d: median %g;", level, median(s.values));
        std::printf("\n");
    }

    // Prints the tally in alphabetical order. Zero patterns in the heading means nothing was
    // checked, so the "none" below it then says nothing about the words.
    void offensive() const {
        std::printf("\n== emitted words matching the offensive-word patterns (%zu patterns)\n",
                    patterns_ ? patterns_->size() : 0);
        if (offensive_.empty()) std::printf("none\n");
        for (const auto& [w, n] : offensive_) std::printf("%s: %d times\n", w.c_str(), n);
    }

  private:
    // Held by reference, so the dictionary must outlive this object.
    const words::Dictionary& dict_;
    std::optional<words::WordPatterns> patterns_;
    std::map<std::string, int> offensive_;
};

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Skips the seven characters of "--seed=". Text that is no number gives seed 0, and the
        // last of several seeds wins.
        if (arg.starts_with("--seed=")) seed = std::strtoull(argv[i] + 7, nullptr, 10);
    }
    // Only errors reach the output; the figures are the point.
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    const auto dict = words::Dictionary::load();
    // Leaves before the temporary folder is made, so there is nothing to remove yet.
    if (!dict) return 1;

    std::string pattern =
        (std::filesystem::temp_directory_path() / "lexitorn-content-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real folder name only after this call.
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path folder = pattern;
    int status = 1;
    // The store lives in the scope of this if, so it is destroyed before the folder under it is
    // removed. When it does not open, the status stays 1 and the folder is still removed.
    if (auto store = server::store::GameStore::open(folder)) {
        status = 0;
        Exchanges api(*store, *dict, seed);
        const std::string player = std::string(protocol::fields::kId) + "=content1&" +
                                   protocol::fields::kPlayername + "=figures";
        // A plus sign stands for a space in a form body, so this name is sent as a single space.
        const std::string classicForm = player + "&" + protocol::fields::kFbId + "=notdefined&" +
                                        protocol::fields::kFbName + "=+&" +
                                        protocol::fields::kCurrentGame + "=0";
        // All answers are collected before the first figure is printed, because the methods of
        // Figures take whole lists.
        std::vector<json> solo, learner, tutorial, classic;
        for (int i = 0; i < kSoloBoards; ++i)
            solo.push_back(api.post(protocol::paths::kSolo, player));
        for (int i = 0; i < kLearnerBoards; ++i)
            learner.push_back(api.post(protocol::paths::kLearner, player));
        for (int i = 0; i < kTutorialBoards; ++i)
            tutorial.push_back(api.post(protocol::paths::kTutorial, player));
        for (int i = 0; i < kClassicGames; ++i)
            classic.push_back(api.post(protocol::paths::kClassicJoin, classicForm));

        std::printf("content figures, seed %llu\n", static_cast<unsigned long long>(seed));
        Figures figures(*dict);
        figures.boards("solo", solo, true);
        figures.boards("learner", learner, false);
        figures.boards("tutorial", tutorial, false);
        figures.classic(classic);
        // Comes last because the calls above fill the tally it prints.
        figures.offensive();
    }
    std::error_code ec;
    // The error code form does not throw, so a folder that cannot be removed leaves the exit
    // status as it is.
    std::filesystem::remove_all(folder, ec);
    return status;
}
