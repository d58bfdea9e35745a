// Taking a classic join answer on arrival: reading the body and checking it as the game does
// before anything is converted, for a playable answer and for answers far larger than the
// game can show (a rack of 200,000 letters, 100,000 words in one level), which must be
// refused in about the time it takes to read them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/state/ServerAnswers.h"
#include "protocol/JoinClassicRequest.h"

namespace {

// Ten levels with the rack "CATDOG", the targets CAT and DOG on the grid and 40 words each.
protocol::JoinClassicResponse playable() {
    protocol::JoinClassicGame level;
    level.classic_keyword = "CATDOG";
    level.classic_boardletters.assign(48, "-");
    level.classic_targetwords = {{"CAT", {"0", "1", "2"}}, {"DOG", {"8", "9", "10"}}};
    for (const auto& target : level.classic_targetwords)
        for (std::size_t k = 0; k < target.indexes.size(); ++k)
            level.classic_boardletters[std::stoul(target.indexes[k])] = target.word->substr(k, 1);
    level.classic_words.assign(40, "COAT");
    level.classic_rarewords = {"COG"};
    protocol::JoinClassicResponse answer;
    answer.classic_games = std::vector<protocol::JoinClassicGame>(10, level);
    answer.classic_roundcount = 10;
    answer.classic_boardtime = 120;
    return answer;
}

void takeAnswer(benchmark::State& state, const std::string& body, bool accepted) {
    for (auto _ : state) {
        auto read = protocol::JoinClassicResponse::CreateFromJSON(body);
        if (!read) {
            state.SkipWithError("the answer did not read");
            break;
        }
        const auto fault = game::classicAnswerFault(*read);
        if (fault.has_value() == accepted) {
            state.SkipWithError(accepted ? "a playable answer was refused"
                                         : "an oversize answer was accepted");
            break;
        }
        benchmark::DoNotOptimize(fault);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void BM_PlayableClassicAnswer(benchmark::State& state) {
    static const std::string body = playable().ToJSON();
    takeAnswer(state, body, true);
}
BENCHMARK(BM_PlayableClassicAnswer)->Unit(benchmark::kMicrosecond);

void BM_RackOf200000Letters(benchmark::State& state) {
    static const std::string body = [] {
        auto a = playable();
        (*a.classic_games)[9].classic_keyword = std::string(200000, 'A');
        return a.ToJSON();
    }();
    takeAnswer(state, body, false);
}
BENCHMARK(BM_RackOf200000Letters)->Unit(benchmark::kMicrosecond);

void BM_LevelOf100000Words(benchmark::State& state) {
    static const std::string body = [] {
        auto a = playable();
        (*a.classic_games)[9].classic_words.assign(100000, "CAT");
        return a.ToJSON();
    }();
    takeAnswer(state, body, false);
}
BENCHMARK(BM_LevelOf100000Words)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
