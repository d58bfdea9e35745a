// Reading a whole classic join answer (10 levels) into a JoinClassicResponse, as the game does
// on every classic join and every resume of a saved game.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "engine/json/Parse.h"
#include "protocol/JoinClassicResponse.h"

namespace {

// A random upper-case word of the given length.
std::string word(std::mt19937& rng, int length) {
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::string w;
    for (int i = 0; i < length; ++i) w += static_cast<char>(letter(rng));
    return w;
}

// A realistic answer: 10 levels, each with a 6 x 8 grid, `words` valid words of 3 to 8
// letters (150 by default), 6 target words with their cells and 30 rare words.
protocol::JoinClassicResponse makeAnswer(int words = 150, int levels = 10) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> length(3, 8);
    std::uniform_int_distribution<int> cell(0, 47);
    protocol::JoinClassicResponse answer;
    answer.classic_games.emplace();
    for (int level = 0; level < levels; ++level) {
        protocol::JoinClassicGame g;
        g.classic_keyword = word(rng, 7);
        for (int c = 0; c < 48; ++c)
            g.classic_boardletters.push_back(c % 7 == 3 ? "-" : word(rng, 1));
        for (int i = 0; i < words; ++i) g.classic_words.push_back(word(rng, length(rng)));
        for (int t = 0; t < 6; ++t) {
            protocol::ClassicWord target;
            const int n = length(rng);
            target.word = word(rng, n);
            for (int k = 0; k < n; ++k) target.indexes.push_back(std::to_string(cell(rng)));
            g.classic_targetwords.push_back(std::move(target));
        }
        for (int r = 0; r < 30; ++r) g.classic_rarewords.push_back(word(rng, length(rng)));
        answer.classic_games->push_back(std::move(g));
    }
    answer.classic_roundcount = levels;
    answer.classic_boardtime = 120;
    answer.classic_targetbonus = 10;
    answer.classic_wordbonus = 10;
    answer.classic_rarebonus = 20;
    answer.classic_timebonus = 2;
    answer.classic_gameendmincoins = 5;
    answer.classic_gameendmaxcoins = 50;
    answer.classic_result = "OK";
    return answer;
}

// The same answer as a server that indents its output sends it: this is the ~40 KB body.
std::string indented(const std::string& compact) {
    return nlohmann::ordered_json::parse(compact).dump(2);
}

void readAnswer(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        auto read = protocol::JoinClassicResponse::CreateFromJSON(body);
        if (!read) state.SkipWithError("answer did not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void BM_ReadClassicJoinIndented(benchmark::State& state) {
    static const std::string body = indented(makeAnswer().ToJSON());
    readAnswer(state, body);
}
BENCHMARK(BM_ReadClassicJoinIndented)->Unit(benchmark::kMicrosecond);

void BM_ReadClassicJoinCompact(benchmark::State& state) {
    static const std::string body = makeAnswer().ToJSON();
    readAnswer(state, body);
}
BENCHMARK(BM_ReadClassicJoinCompact)->Unit(benchmark::kMicrosecond);

// The parse into a document alone, to see what the mapping onto the record adds.
void BM_ParseDocumentIndented(benchmark::State& state) {
    static const std::string body = indented(makeAnswer().ToJSON());
    for (auto _ : state) {
        nlohmann::json doc;
        std::string error;
        benchmark::DoNotOptimize(engine::json::parseDocument(body, doc, error));
    }
}
BENCHMARK(BM_ParseDocumentIndented)->Unit(benchmark::kMicrosecond);

// The 8 KB answer (7 levels of 20 words each) against the document parsers: the record read
// is measured against a plain nlohmann parse and a simdjson DOM parse of the same bytes.
const std::string& smallAnswer() {
    static const std::string body = makeAnswer(20, 7).ToJSON();
    return body;
}

void BM_ReadClassicJoin8K(benchmark::State& state) {
    readAnswer(state, smallAnswer());
}
BENCHMARK(BM_ReadClassicJoin8K)->Unit(benchmark::kMicrosecond);

void BM_ReadClassicJoin8KNlohmann(benchmark::State& state) {
    const std::string& body = smallAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ReadClassicJoin8KNlohmann)->Unit(benchmark::kMicrosecond);

void BM_ReadClassicJoin8KSimdjson(benchmark::State& state) {
    const std::string& body = smallAnswer();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(body).get(root) != simdjson::SUCCESS) state.SkipWithError("no parse");
        benchmark::DoNotOptimize(root);
    }
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ReadClassicJoin8KSimdjson)->Unit(benchmark::kMicrosecond);

void BM_WriteClassicJoin(benchmark::State& state) {
    static const protocol::JoinClassicResponse answer = makeAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(answer.ToJSON());
}
BENCHMARK(BM_WriteClassicJoin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
