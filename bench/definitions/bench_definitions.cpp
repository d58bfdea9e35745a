// How many of the words players are shown get a definition, how fast one is found, and what
// loading WordNet costs in memory. The words: every shown word of 300 seeded contest and solo
// boards and every word of 100 seeded classic games (what their word lists show after play).
// Prints "pair:" lines for scripts/bench's summary. Google Benchmark options are ignored;
// --misses lists every undefined word with how often players are shown it, most shown first
// (boards and classic levels apart).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/classic/ClassicGenerator.h"
#include "server/hex/BoardGenerator.h"
#include "server/words/Definitions.h"
#include "server/words/Dictionary.h"

namespace {

// Resident memory of this process in MiB.
double residentMiB() {
    // The second number in statm is the resident set, counted in pages; at 4096 bytes a page,
    // 25600 pages come out as 100 MiB. If the file can't be read, both numbers stay 0 and so does
    // the result.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const bool listMisses = std::any_of(
        argv + 1, argv + argc, [](const char* a) { return std::string_view(a) == "--misses"; });
    using namespace server;
    const auto dict = words::Dictionary::load();
    if (!dict) return 1;
    const hex::BoardGenerator boards(*dict);
    const classic::ClassicGenerator classicGames(*dict);

    std::vector<std::string> shown;  // with repeats, as players meet them
    // 150 seeds times two board kinds give the 300 boards. The seeds are fixed multiples, not
    // random, so runs can be compared with each other.
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        for (const auto kind : {hex::BoardKind::Contest, hex::BoardKind::Solo}) {
            const auto board = boards.generate(kind, seed * 7919);
            shown.insert(shown.end(), board.words.begin(), board.words.end());
        }
    }
    // Marks where board words end and classic words begin in `shown`. The counting loop tells the
    // two apart by index alone, so all boards must be appended before the first classic game.
    const std::size_t boardWords = shown.size();
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        // A seed that yields no game adds no words, and the run goes on.
        if (const auto game = classicGames.generate(seed * 104729))
            for (const auto& level : game->levels)
                shown.insert(shown.end(), level.words.begin(), level.words.end());
    }

    // Taken after the dictionary, the generators and the word list exist, so that their memory is
    // not counted as growth.
    const double before = residentMiB();
    const auto loadStart = std::chrono::steady_clock::now();
    const auto defs =
        words::Definitions::load(words::DefinitionSources{}, dict->words(),
                                 [&](std::string_view w) { return dict->isBlocked(w); });
    const double loadSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
    if (!defs) return 1;
    // Read before the miss table and the two later loads below, which would otherwise add to the
    // figure.
    const double grown = residentMiB() - before;

    // `defined` counts both groups and `boardsDefined` the board words alone; the classic figure
    // is their difference.
    std::size_t defined = 0, boardsDefined = 0;
    struct Missed {
        std::size_t boards = 0, classic = 0;
    };
    std::unordered_map<std::string, Missed> missing;
    const auto start = std::chrono::steady_clock::now();
    // A word shown five times is looked up and counted five times, so the shares and the average
    // time are weighted by what players meet.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!defs->define(shown[i]).empty()) {
            ++defined;
            if (i < boardWords) ++boardsDefined;
        } else {
            // The first miss of a word creates its entry with both counts at zero.
            auto& m = missing[shown[i]];
            ++(i < boardWords ? m.boards : m.classic);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double share = shown.empty() ? 0 : 100.0 * static_cast<double>(defined) / shown.size();

    std::vector<std::string> sample;
    for (const auto& [word, m] : missing) sample.push_back(word);
    // The map has no fixed order, so sorting makes the output the same from run to run.
    std::sort(sample.begin(), sample.end());
    std::printf("shown words: %zu (%zu distinct undefined); WordNet loaded in %.2f s\n",
                shown.size(), missing.size(), loadSeconds);
    if (listMisses) {
        std::vector<std::string> byCount = sample;
        // The input is already alphabetical and the sort is stable, so words with equal counts
        // stay in alphabetical order. Each word came from the keys of `missing`, so the lookups
        // here add no entries.
        std::stable_sort(byCount.begin(), byCount.end(), [&](const auto& a, const auto& b) {
            const auto& ma = missing[a];
            const auto& mb = missing[b];
            return ma.boards + ma.classic > mb.boards + mb.classic;
        });
        std::printf("undefined words (times shown: all, on boards, in classic levels):\n");
        for (const auto& w : byCount) {
            const auto& m = missing[w];
            std::printf("  %-24s %5zu %5zu %5zu\n", w.c_str(), m.boards + m.classic, m.boards,
                        m.classic);
        }
    }
    // These are the first 40 in alphabetical order, not the 40 shown most.
    std::printf("undefined, first 40:");
    for (std::size_t i = 0; i < sample.size() && i < 40; ++i) std::printf(" %s", sample[i].c_str());
    std::printf("\n");
    std::printf(
        "pair: shown words with a definition %.2f %% (goal >= 98 %%): boards %.2f %%, "
        "classic levels %.2f %%\n",
        share, 100.0 * static_cast<double>(boardsDefined) / static_cast<double>(boardWords),
        100.0 * static_cast<double>(defined - boardsDefined) /
            static_cast<double>(shown.size() - boardWords));
    // Total seconds become microseconds per shown word: 0.05 s over 25,000 words is 2 us.
    std::printf("pair: one definition looked up in %.2f us (goal <= 1000 us)\n",
                shown.empty() ? 0.0 : seconds * 1e6 / static_cast<double>(shown.size()));
    std::printf("pair: memory grown by loading WordNet %.1f MiB (goal <= 60 MiB)\n", grown);

    // What each source adds: the share with WordNet alone, then with GCIDE, then with all.
    words::DefinitionSources noGlossary;
    // Only the glossary is switched off; the other sources keep their defaults.
    noGlossary.glossary = false;
    const auto wordnetOnly = words::Definitions::load(
        words::kDefaultWordNetFolder, [&](std::string_view w) { return dict->isBlocked(w); });
    const auto dictionaries = words::Definitions::load(
        noGlossary, dict->words(), [&](std::string_view w) { return dict->isBlocked(w); });
    // The "pair:" lines are already printed by now, so a failure here loses only the comparison
    // and shows in the exit status.
    if (!wordnetOnly || !dictionaries) return 1;
    // Counts repeats as the main loop does, so its percentages compare directly with `share`,
    // which is reused below as the figure for all sources.
    const auto shareOf = [&](const words::Definitions& d) {
        const auto n = std::count_if(shown.begin(), shown.end(),
                                     [&](const std::string& w) { return !d.define(w, 1).empty(); });
        return 100.0 * static_cast<double>(n) / static_cast<double>(shown.size());
    };
    std::printf(
        "shown words defined by WordNet alone %.2f %%, with GCIDE %.2f %%, with our glossary "
        "(%zu words) %.2f %%\n",
        shareOf(*wordnetOnly), shareOf(*dictionaries), defs->glossaryCount(), share);
    return 0;
}
