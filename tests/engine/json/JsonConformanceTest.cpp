// The parser against the third-party JSON parsing suite: every y_ file accepted, every n_ file
// rejected, no i_ file crashes (the sanitizers turn a crash or a bad access into a failure).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Record.h"

namespace {

namespace fs = std::filesystem;

// A record without fields: any object maps onto it.
struct Probe {
    template <class V>
    void fields(V&) {}
};

struct Sample {
    std::string name;
    std::string body;
};

std::vector<Sample> load(const std::string& prefix) {
    const fs::path dir = fs::path(LEXITORN_TEST_DATA_DIR) / "json";
    std::vector<Sample> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out.push_back({name, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.name < y.name; });
    return out;
}

TEST(JsonConformance, AcceptsEveryValidDocument) {
    engine::LogCapture log;
    const auto samples = load("y_");
    ASSERT_FALSE(samples.empty()) << "conformance data missing under " LEXITORN_TEST_DATA_DIR;
    for (const auto& s : samples) {
        nlohmann::json doc;
        std::string error;
        EXPECT_TRUE(engine::json::parseDocument(s.body, doc, error)) << s.name << ": " << error;
        // The record reader maps objects and refuses every other top level.
        const auto read = engine::json::readRecord<Probe>(s.body);
        EXPECT_EQ(read.record.has_value(), doc.is_object()) << s.name;
        EXPECT_EQ(read.failed, !doc.is_object()) << s.name;
    }
}

TEST(JsonConformance, RejectsEveryInvalidDocument) {
    engine::LogCapture log;
    const auto samples = load("n_");
    ASSERT_FALSE(samples.empty());
    for (const auto& s : samples) {
        nlohmann::json doc;
        std::string error;
        EXPECT_FALSE(engine::json::parseDocument(s.body, doc, error)) << s.name;
        EXPECT_TRUE(doc.is_null()) << s.name;
        EXPECT_FALSE(error.empty()) << s.name;
        // Never a record. Blank bodies are "no record" without failing; all others fail.
        const auto read = engine::json::readRecord<Probe>(s.body);
        EXPECT_FALSE(read.record.has_value()) << s.name;
        EXPECT_EQ(read.failed, !engine::json::isBlank(s.body)) << s.name;
    }
}

TEST(JsonConformance, SurvivesEveryImplementationDefinedDocument) {
    engine::LogCapture log;
    const auto samples = load("i_");
    ASSERT_FALSE(samples.empty());
    for (const auto& s : samples) {
        nlohmann::json doc;
        std::string error;
        const bool ok = engine::json::parseDocument(s.body, doc, error);
        EXPECT_EQ(ok, error.empty()) << s.name;
        const auto read = engine::json::readRecord<Probe>(s.body);
        EXPECT_NE(read.record.has_value(), read.failed) << s.name;
    }
}

// The deep-nesting files are rejected by the depth limit, not by running out of stack; the
// accept-side counterpart of 500 levels stays within the limit.
TEST(JsonConformance, NestingLimit) {
    nlohmann::json doc;
    std::string error;
    const std::string atLimit =
        std::string(engine::json::kMaxDepth, '[') + std::string(engine::json::kMaxDepth, ']');
    EXPECT_TRUE(engine::json::parseDocument(atLimit, doc, error)) << error;
    const std::string overLimit = "[" + atLimit + "]";
    EXPECT_FALSE(engine::json::parseDocument(overLimit, doc, error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;

    for (const auto& s : load("n_structure_")) {
        if (s.name != "n_structure_100000_opening_arrays.json" &&
            s.name != "n_structure_open_array_object.json")
            continue;
        EXPECT_FALSE(engine::json::parseDocument(s.body, doc, error)) << s.name;
        EXPECT_NE(error.find("nesting"), std::string::npos) << s.name << ": " << error;
    }
    for (const auto& s : load("i_structure_500_nested_arrays")) {
        EXPECT_TRUE(engine::json::parseDocument(s.body, doc, error)) << error;
    }
}

// Records are read by a fast parser first; it must never accept a document the full parser
// refuses (that would change what reads), and it reads every valid document of the suite.
TEST(JsonConformance, FastParserAcceptsNothingTheFullParserRefuses) {
    for (const std::string prefix : {"y_", "n_", "i_"}) {
        for (const auto& s : load(prefix)) {
            nlohmann::json doc;
            std::string error;
            const bool full = engine::json::parseDocument(s.body, doc, error);
            engine::json::detail::Node root;
            const bool fast = engine::json::detail::parseFast(s.body, root);
            if (fast) {
                EXPECT_TRUE(full) << s.name;
            }
            if (prefix == "y_") {
                EXPECT_TRUE(fast) << s.name;
            }
        }
    }
    const std::string atLimit =
        std::string(engine::json::kMaxDepth, '[') + std::string(engine::json::kMaxDepth, ']');
    engine::json::detail::Node root;
    EXPECT_TRUE(engine::json::detail::parseFast(atLimit, root));
    EXPECT_FALSE(engine::json::detail::parseFast("[" + atLimit + "]", root));
    EXPECT_FALSE(engine::json::detail::parseFast(std::string("{}\0", 3), root));
    EXPECT_FALSE(engine::json::detail::parseFast(std::string("{\"a\":\"x\0y\"}", 11), root));
}

}  // namespace
