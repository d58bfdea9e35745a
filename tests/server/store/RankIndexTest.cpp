// The in-memory ranking against a plain sort of the same entries.
#include "server/store/RankIndex.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using server::store::RankIndex;

struct Entry {
    std::int64_t score;
    std::int64_t seq;
};

// Ranks by sorting: score highest first, then earlier seq, then id.
std::map<std::string, std::int64_t> sortedRanks(const std::map<std::string, Entry>& entries) {
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> order;
    for (const auto& [id, e] : entries) order.emplace_back(e.score, e.seq, id);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) > std::get<0>(b);
        if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) < std::get<1>(b);
        return std::get<2>(a) < std::get<2>(b);
    });
    std::map<std::string, std::int64_t> ranks;
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks[std::get<2>(order[i])] = static_cast<std::int64_t>(i) + 1;
    return ranks;
}

TEST(RankIndex, ANewScoreReplacesThePlayersEarlierEntry) {
    struct Set {
        const char* id;
        std::int64_t score;
    };
    const struct {
        std::vector<Set> sets;
        std::int64_t rankOfC;
    } cases[] = {
        {{{"a", 10}, {"c", 5}, {"a", 50}}, 2},
        {{{"a", 10}, {"b", 20}, {"c", 5}, {"a", 30}}, 3},
        {{{"c", 5}, {"a", 50}, {"a", 1}}, 1},  // a score may also fall (a hand-edited file)
    };
    for (const auto& c : cases) {
        RankIndex index;
        std::set<std::string> players;
        std::int64_t seq = 0;
        for (const auto& s : c.sets) {
            index.set(s.id, s.score, ++seq);
            players.insert(s.id);
        }
        EXPECT_EQ(index.rankOf("c"), c.rankOfC);
        EXPECT_EQ(index.size(), players.size());
    }
}

TEST(RankIndex, TiesGoToTheEarlierMomentThenToTheId) {
    RankIndex index;
    index.set("b", 100, 2);
    index.set("a", 100, 2);  // same score and moment: the id decides
    index.set("c", 100, 1);
    index.set("d", 101, 9);
    EXPECT_EQ(index.rankOf("d"), 1);
    EXPECT_EQ(index.rankOf("c"), 2);
    EXPECT_EQ(index.rankOf("a"), 3);
    EXPECT_EQ(index.rankOf("b"), 4);
    EXPECT_EQ(index.rankOf("nobody"), 0);
    index.clear();
    EXPECT_EQ(index.rankOf("d"), 0);
    EXPECT_EQ(index.size(), 0u);
    index.set("e", 1, 1);
    EXPECT_EQ(index.rankOf("e"), 1);
}

TEST(RankIndex, AgreesWithASortAcrossScoreRanges) {
    // Narrow ranges make many equal scores (the moment decides); wide ones reach the ends
    // of 32- and 64-bit values, where a negated score would overflow.
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t low, high;
    } ranges[] = {{0, 3}, {0, 1000}, {INT32_MIN, INT32_MAX}, {kMin, kMax}};
    std::mt19937_64 random(20240601);
    for (const auto& range : ranges) {
        RankIndex index;
        std::map<std::string, Entry> entries;
        std::uniform_int_distribution<std::int64_t> score(range.low, range.high);
        std::uniform_int_distribution<int> player(0, 299);
        std::uniform_int_distribution<std::int64_t> seq(0, 5);
        for (int step = 1; step <= 3000; ++step) {
            std::string id = "p";
            id += std::to_string(player(random));
            // Some scores repeat the player's entry as it is, as a re-read after a write does.
            const auto known = entries.find(id);
            const Entry e = known != entries.end() && step % 7 == 0
                                ? known->second
                                : Entry{score(random), seq(random)};
            entries[id] = e;
            index.set(id, e.score, e.seq);
            if (step % 500 != 0) continue;
            ASSERT_EQ(index.size(), entries.size());
            for (const auto& [who, rank] : sortedRanks(entries))
                ASSERT_EQ(index.rankOf(who), rank) << who << " after " << step << " sets";
        }
    }
}

}  // namespace
