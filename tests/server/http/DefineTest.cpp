// "/define" against the real server: definitions of words as asked, and every bad request.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "server/words/Definitions.h"
#include "tests/server/http/TestServer.h"

namespace lexitorn::test {
namespace {

// Loaded once, without a block list, so that only the exchange keeps blocked words out.
std::shared_ptr<const server::words::Definitions> sharedDefinitions() {
    static const auto defs = [] {
        auto dict = sharedDictionary();
        auto loaded =
            server::words::Definitions::load(server::words::DefinitionSources{}, dict->words());
        return loaded ? std::make_shared<const server::words::Definitions>(std::move(*loaded))
                      : nullptr;
    }();
    return defs;
}

// A blocked word that the dictionaries would define.
std::string definableBlockedWord() {
    for (const auto& w : server::words::builtinBlockList())
        if (!sharedDefinitions()->define(w).empty()) return w;
    return {};
}

TEST(Define, WordsAreDefinedInTheOrderAskedAndBadRequestsAreRefused) {
    ASSERT_TRUE(sharedDefinitions()) << "WordNet is missing (Debian package wordnet-base)";
    const std::string blocked = definableBlockedWord();
    ASSERT_FALSE(blocked.empty());
    server::http::ServerOptions options;
    options.definitions = sharedDefinitions();
    TestServer server(options);

    struct Case {
        Fields fields;
        int status;
        std::vector<std::string> defined;  // the words of the answer, in order
    };
    const Case cases[] = {
        {{{"word", "ran"}}, 200, {"RAN"}},
        {{{"words", "BOXES,zzqxv,ORT,boxes"}},
         200,
         {"BOXES", "ORT"}},  // unknown left out, a repeat once
        {{{"word", "zzqxv"}}, 404, {}},
        {{{"word", blocked}}, 404, {}},
        {{{"words", "HOUSE," + blocked}}, 200, {"HOUSE"}},
        {{{"word", ""}}, 400, {}},
        {{{"word", std::string(25, 'a')}}, 400, {}},
        {{{"word", "x-ray"}}, 400, {}},
        {{{"word", "caf\xc3\xa9"}}, 400, {}},
        {{{"words", "HOUSE,,TREE"}}, 400, {}},
        {{{"words", joinWords(std::vector<std::string>(201, "TREE"))}}, 400, {}},
        {{{"other", "TREE"}}, 400, {}},
    };
    for (const auto& c : cases) {
        const Reply r = server.post("/define", c.fields);
        const std::string what =
            c.fields.front().first + "=" + c.fields.front().second.substr(0, 40);
        ASSERT_EQ(r.status, c.status) << what << ": " << r.body;
        const auto json = r.json();
        if (c.status != 200) {
            EXPECT_TRUE(json.contains("error")) << what;
            EXPECT_FALSE(json.contains("definitions")) << what;
            continue;
        }
        ASSERT_TRUE(json["definitions"].is_array()) << what;
        std::vector<std::string> words;
        for (const auto& d : json["definitions"]) {
            words.push_back(d["word"]);
            ASSERT_FALSE(d["senses"].empty());
            ASSERT_LE(d["senses"].size(), 3u);
            for (const auto& s : d["senses"]) {
                EXPECT_FALSE(s["gloss"].get<std::string>().empty());
                EXPECT_FALSE(s["pos"].get<std::string>().empty());
            }
        }
        EXPECT_EQ(words, c.defined) << what;
    }
    // The base form travels with each sense.
    const auto ran = server.post("/define", {{"word", "RAN"}}).json();
    EXPECT_EQ(ran["definitions"][0]["senses"][0]["lemma"], "run");
    EXPECT_EQ(ran["definitions"][0]["senses"][0]["pos"], "verb");
}

TEST(Define, AServerWithoutWordNetStartsAndSaysDefinitionsAreUnavailable) {
    engine::LogCapture capture;
    server::http::ServerOptions options;
    options.definitionSources = {"/nonexistent/wordnet", ""};
    TestServer server(options);
    // The load runs in the background; its one error line comes once it has given up.
    Reply r;
    for (int i = 0; i < 200; ++i) {
        r = server.post("/define", {{"word", "TREE"}});
        if (r.json().value("error", "") == "definitions are unavailable") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.json().value("error", ""), "definitions are unavailable");
    EXPECT_TRUE(capture.contains("cannot read /nonexistent/wordnet/index.noun"));
    // A bad request is still told apart from the missing dictionaries.
    EXPECT_EQ(server.post("/define", {{"word", "x-ray"}}).status, 400);
}

}  // namespace
}  // namespace lexitorn::test
