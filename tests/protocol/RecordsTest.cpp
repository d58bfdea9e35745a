// The answer records of the game server: key spellings and order, initial values, and the
// reading rule on the answers the game actually receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "protocol/Records.h"

namespace {

using namespace protocol;

// Reads a body as T and writes the record back.
template <class T>
std::string readWrite(std::string_view body) {
    // The three outcomes become three kinds of text, so a table of unlike records can be checked
    // with plain string comparison. An empty result has to be sorted out first: failed marks a
    // body that could not be read, and without it there was simply no record.
    const auto r = T::CreateFromJSON(body);
    if (!r) return r.failed ? "<failed: " + r.error + ">" : "<no record>";
    return r->ToJSON();
}

// One row for each record type. The std::function hides the type behind a common signature, which
// lets all the records share one table and one loop.
struct RecordCase {
    const char* record;
    std::function<std::string(std::string_view)> readWrite;
    // Every key with a value: read then written back it must come out byte for byte, which
    // proves each key is spelt as the server sends it, read into a field, and written in order.
    const char* full;
    // The record with only its initial values, as written.
    const char* initial;
};

// The initial texts show the writing rule: numbers appear as 0 and plain lists as [], while
// optional fields without a value are left out. ProfileResponse thus drops playername, and
// JoinClassicResponse drops classic_games although it is a list. The same rule holds inside nested
// entries, as in the GameRankResponse row, where the first score has no playername. The key order
// in both texts must match the order in which the record writes its fields, so a new field changes
// its row here too.
const RecordCase kRecords[] = {
    {"ProfileResponse", readWrite<ProfileResponse>,
     R"({"playerrank":1,"points":2,"huntercount":3,"mastercount":4,"legendcount":5,)"
     R"("boardrecordcount":6,"playername":"p"})",
     R"({"playerrank":0,"points":0,"huntercount":0,"mastercount":0,"legendcount":0,)"
     R"("boardrecordcount":0})"},
    {"useAWSResponse", readWrite<useAWSResponse>, R"({"useaws":1})", R"({"useaws":0})"},
    {"StateResponse", readWrite<StateResponse>,
     R"({"conquesttime":120000,"ranktime":20000,"scoretime":20000,"elapsedtime":5,)"
     R"("state":"RUNNING","serverversion":3})",
     R"({"conquesttime":0,"ranktime":0,"scoretime":0,"elapsedtime":0,"serverversion":0})"},
    {"coinsResponse", readWrite<coinsResponse>, R"({"coins":-1})", R"({"coins":0})"},
    {"JoinResponse", readWrite<JoinResponse>,
     R"({"elapsedtime":10,"boardletters":["A","B"],"words":["AB"],"keywordpath":["1","2"],)"
     R"("state":"RUNNING","conquesttime":1,"ranktime":2,"scoretime":3,"serverversion":4,)"
     R"("bestscore":-1,"playername":"q"})",
     R"({"elapsedtime":0,"boardletters":[],"words":[],"keywordpath":[],"conquesttime":0,)"
     R"("ranktime":0,"scoretime":0,"serverversion":0,"bestscore":0})"},
    {"tutorialResponse", readWrite<tutorialResponse>,
     R"({"boardletters":["C"],"words":["CAT"],"tutorialWords":["CAT","ACT"],)"
     R"("keywordpath":["3"],"tutorialPaths":[{"path":["1","2","3"]},{"path":[]}]})",
     R"({"boardletters":[],"words":[],"tutorialWords":[],"keywordpath":[],"tutorialPaths":[]})"},
    {"PathResponse", readWrite<PathResponse>, R"({"path":["19","18"]})", R"({"path":[]})"},
    {"JoinClassicResponse", readWrite<JoinClassicResponse>,
     R"({"classic_games":[{"classic_keyword":"TEA","classic_boardletters":["T","-"],)"
     R"("classic_words":["TEA","EAT"],"classic_targetwords":[{"word":"TEA","indexes":["0","1"]}],)"
     R"("classic_rarewords":["ETA"]}],"classic_roundcount":10,"classic_boardtime":120,)"
     R"("classic_targetbonus":10,"classic_wordbonus":10,"classic_rarebonus":20,)"
     R"("classic_timebonus":1,"classic_gameendmincoins":5,"classic_gameendmaxcoins":50,)"
     R"("classic_result":"OK"})",
     R"({"classic_roundcount":0,"classic_boardtime":0,"classic_targetbonus":0,)"
     R"("classic_wordbonus":0,"classic_rarebonus":0,"classic_timebonus":0,)"
     R"("classic_gameendmincoins":0,"classic_gameendmaxcoins":0})"},
    {"JoinClassicGame", readWrite<JoinClassicGame>,
     R"({"classic_keyword":"AB","classic_boardletters":["A"],"classic_words":["AB"],)"
     R"("classic_targetwords":[{"word":"AB","indexes":["0"]}],"classic_rarewords":[]})",
     R"({"classic_boardletters":[],"classic_words":[],"classic_targetwords":[],)"
     R"("classic_rarewords":[]})"},
    {"ClassicWord", readWrite<ClassicWord>, R"({"word":"W","indexes":["3","11","19"]})",
     R"({"indexes":[]})"},
    {"CLGlobalrankResponse", readWrite<CLGlobalrankResponse>,
     R"({"playerrank":2,"playerpoints":900,"score":[{"_id":"i","playername":"n",)"
     R"("clbestcscore":1000,"fbid":"f","mainaccount":"m"}]})",
     R"({"playerrank":0,"playerpoints":0,"score":[]})"},
    {"CLPlayerRankResponse", readWrite<CLPlayerRankResponse>,
     R"({"_id":"i","playername":"n","clbestcscore":7,"fbid":"f","mainaccount":"m"})",
     R"({"clbestcscore":0})"},
    {"GlobalrankResponse", readWrite<GlobalrankResponse>,
     R"({"playerrank":1,"playerpoints":5,"score":[{"_id":"a","playername":"b","points":5,)"
     R"("fbid":"c","mainaccount":"d"}]})",
     R"({"playerrank":0,"playerpoints":0,"score":[]})"},
    {"PlayerRankResponse", readWrite<PlayerRankResponse>,
     R"({"_id":"i","playername":"n","points":3,"fbid":"f","mainaccount":"m"})", R"({"points":0})"},
    {"GameRankResponse", readWrite<GameRankResponse>,
     R"({"score":[{"_id":"a","points":1},{"playername":"z","points":0}],"state":"RANK",)"
     R"("elapsedtime":130000})",
     R"({"score":[],"elapsedtime":0})"},
    {"ScoreSubmitResponse", readWrite<ScoreSubmitResponse>,
     R"({"elapsedtime":1,"state":"RUNNING"})", R"({"elapsedtime":0})"},
    {"FBLoginResponse", readWrite<FBLoginResponse>, R"({"result":"ok","playername":"p"})", R"({})"},
    {"FBchangeaccountRequest", readWrite<FBchangeaccountRequest>,
     R"({"result":"ok","playername":"p"})", R"({})"},
    {"FBGetAccountsResponse", readWrite<FBGetAccountsResponse>,
     R"({"result":"ok","accounts":[{"_id":"1","points":0},{"_id":"2","points":4}]})",
     R"({"accounts":[]})"},
    {"updateNameResponse", readWrite<updateNameResponse>, R"({"playername":"new name"})", R"({})"},
};

TEST(ProtocolRecords, EveryKeyReadAndWrittenInOrder) {
    // The text has to survive unchanged, so a misspelt key, a field that is not read and a changed
    // order all show up as a difference. The record name is printed because the loop would not
    // otherwise tell which row failed.
    for (const auto& c : kRecords) EXPECT_EQ(c.readWrite(c.full), c.full) << c.record;
}

// An empty object is a valid answer and yields a record, unlike an empty body. Keys are matched by
// exact case: "PLAYERNAME" and "Score" count as unknown even for records that have playername or
// score, and a nested value under an unknown key is skipped whole.
TEST(ProtocolRecords, InitialValues) {
    for (const auto& c : kRecords) {
        EXPECT_EQ(c.readWrite("{}"), c.initial) << c.record;
        // Keys of another record and unknown keys leave the initial values alone.
        EXPECT_EQ(c.readWrite(R"({"unknown":[1,{"a":2}],"PLAYERNAME":"x","Score":[]})"), c.initial)
            << c.record;
    }
}

TEST(ProtocolRecords, EmptyNotJsonAndWrongType) {
    for (const auto& c : kRecords) {
        // A new capture for each row starts the error count at zero.
        engine::LogCapture log;
        EXPECT_EQ(c.readWrite(""), "<no record>") << c.record;
        // rfind with position 0 only looks at the start of the text, so 0 means the result begins
        // with this wording. What the reader adds after it is left free.
        EXPECT_EQ(c.readWrite("<html>502 Bad Gateway</html>").rfind("<failed: not JSON", 0), 0u)
            << c.record;
        // Two bodies were read but only one error is expected: the empty body is quietly no
        // record, and the page that is not JSON is logged once.
        EXPECT_EQ(log.errorCount(), 1) << c.record;
    }
}

TEST(ProtocolRecords, JoinResponseWithoutKeywordPathHasEmptyArray) {
    const auto r = JoinResponse::CreateFromJSON(
        R"({"state":"RUNNING","boardletters":["A"],"words":["AA"],"bestscore":12})");
    // Stops here if there is no record, since the checks below dereference it.
    ASSERT_TRUE(r) << r.error;
    // A missing list and a missing text read differently: keywordpath is a plain list and comes
    // back empty, while playername is optional and comes back without a value.
    EXPECT_TRUE(r->keywordpath.empty());
    EXPECT_EQ(r->state, "RUNNING");
    EXPECT_EQ(r->bestscore, 12);
    EXPECT_EQ(r->playername, std::nullopt);
}

// The extra words of a board: an added key, written after the others and only when the server
// has some, so answers of servers without them read and write as before.
TEST(ProtocolRecords, ExtraWordsOfABoardAreAnOptionalLastKey) {
    // The numbers and plain lists are spelt out even at their initial values because the writer
    // always emits them. Leaving one out would break the comparison. state and playername can be
    // absent, as they are written only when set.
    const std::string join =
        R"({"elapsedtime":0,"boardletters":["A"],"words":["AB"],"keywordpath":[],)"
        R"("conquesttime":0,"ranktime":0,"scoretime":0,"serverversion":0,"bestscore":0,)"
        R"("extrawords":["BA","ABA"]})";
    EXPECT_EQ(readWrite<JoinResponse>(join), join);
    EXPECT_EQ(JoinResponse::CreateFromJSON(join)->extrawords,
              (std::vector<std::string>{"BA", "ABA"}));
    // Without the key the field has no value, which is different from the empty list in the
    // tutorial text below. That one counts as sent and must be written back as [].
    EXPECT_EQ(JoinResponse::CreateFromJSON(R"({"words":["AB"]})")->extrawords, std::nullopt);
    const std::string tutorial =
        R"({"boardletters":[],"words":[],"tutorialWords":[],"keywordpath":[],)"
        R"("tutorialPaths":[],"extrawords":[]})";
    EXPECT_EQ(readWrite<tutorialResponse>(tutorial), tutorial);
    // A wrong type fails the read like any other field.
    engine::LogCapture log;
    // A single text in place of a list is not taken as a list of one.
    EXPECT_TRUE(JoinResponse::CreateFromJSON(R"({"extrawords":"AB"})").failed);
}

TEST(ProtocolRecords, ClassicWordIndexesStayText) {
    const auto r = ClassicWord::CreateFromJSON(R"({"word":"CAT","indexes":["3","11","19"]})");
    ASSERT_TRUE(r);
    // The cell numbers are kept as the strings the server sent, so code that needs a number has to
    // convert them itself.
    EXPECT_EQ(r->indexes, (std::vector<std::string>{"3", "11", "19"}));
    // Numbers where text is expected are the wrong type.
    engine::LogCapture log;
    // No conversion is made in the other direction either: one unquoted number is enough to lose
    // the whole record.
    EXPECT_TRUE(ClassicWord::CreateFromJSON(R"({"word":"CAT","indexes":[3,11,19]})").failed);
}

TEST(ProtocolRecords, ProfileNameAbsentNullOrEmpty) {
    // A missing key and a null both leave the name without a value, but an empty name that was
    // sent is kept as a value. Code that asks only whether a name is present will therefore accept
    // an empty one.
    EXPECT_EQ(ProfileResponse::CreateFromJSON(R"({"huntercount":2})")->playername, std::nullopt);
    EXPECT_EQ(ProfileResponse::CreateFromJSON(R"({"playername":null})")->playername, std::nullopt);
    EXPECT_EQ(ProfileResponse::CreateFromJSON(R"({"playername":""})")->playername,
              std::optional<std::string>(""));
    // A server that also sends keys this record has no field for.
    const auto r = ProfileResponse::CreateFromJSON(
        R"({"serverversion":3,"huntercount":2,"playername":"Ann","useaws":1})");
    // serverversion and useaws are fields of other records. They are passed over without failing
    // the read, and the known keys around them still arrive.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->huntercount, 2);
    EXPECT_EQ(r->playername, "Ann");
}

TEST(ProtocolRecords, ClassicGamesAbsentVersusEmpty) {
    // classic_games is optional, unlike the other lists of the record family, so that no list sent
    // and a list with no games can be told apart.
    EXPECT_EQ(JoinClassicResponse::CreateFromJSON(R"({"classic_roundcount":10})")->classic_games,
              std::nullopt);
    const auto empty = JoinClassicResponse::CreateFromJSON(R"({"classic_games":[]})");
    // Both halves are needed before the next line: the first guards the record, the second the
    // optional list inside it.
    ASSERT_TRUE(empty && empty->classic_games);
    EXPECT_TRUE(empty->classic_games->empty());
}

// A bad value deep inside one level throws the whole answer away, including the valid levels
// and numbers around it.
TEST(ProtocolRecords, BadValueInsideLevelFailsWholeAnswer) {
    engine::LogCapture log;
    // The first game is fine. The second has one target word whose second index is the number 1
    // instead of a text.
    const auto r = JoinClassicResponse::CreateFromJSON(
        R"({"classic_roundcount":10,"classic_games":[{"classic_keyword":"AB"},)"
        R"({"classic_targetwords":[{"word":"AB","indexes":["0",1]}]}],"classic_boardtime":120})");
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.failed);
    // The error gives the path to the bad value, counted from zero: second game, first target
    // word, second index. The wording around the path is not fixed.
    EXPECT_NE(r.error.find("classic_games[1].classic_targetwords[0].indexes[1]"), std::string::npos)
        << r.error;
    // The failure passes up through several nested records but must be logged once, not at each
    // level.
    EXPECT_EQ(log.errorCount(), 1);
}

// Builds a full answer of three games for the round trip, with gaps placed on purpose among the
// ordinary values. A default ClassicWord has no word and no indexes, and the middle game has no
// rare words, so unset and empty fields are carried through together with filled ones.
JoinClassicResponse sampleClassicGame() {
    JoinClassicResponse game;
    // The list is optional and starts without a value, so it has to be created before the loop can
    // push games into it.
    game.classic_games.emplace();
    for (int level = 0; level < 3; ++level) {
        JoinClassicGame g;
        g.classic_keyword = "STONE" + std::to_string(level);
        // Every fifth cell, from 0 to 45, becomes "-", which makes ten of the 48; the rest are
        // "S".
        for (int cell = 0; cell < 48; ++cell)
            g.classic_boardletters.push_back(cell % 5 ? "S" : "-");
        g.classic_words = {"ONE", "TON", "NOTE", "STONE", "ONSET"};
        g.classic_targetwords = {ClassicWord{"STONE", {"0", "1", "2", "3", "4"}},
                                 ClassicWord{"NOTE", {"8", "16", "24", "32"}}, ClassicWord{}};
        // Level 1 gets an empty list while levels 0 and 2 get one word, so the empty list has to
        // be kept apart from its filled neighbours.
        g.classic_rarewords =
            level == 1 ? std::vector<std::string>{} : std::vector<std::string>{"TONES"};
        game.classic_games->push_back(g);
    }
    game.classic_roundcount = 3;
    game.classic_boardtime = 120;
    game.classic_targetbonus = 10;
    game.classic_wordbonus = 10;
    game.classic_rarebonus = 20;
    game.classic_timebonus = 2;
    game.classic_gameendmincoins = 5;
    game.classic_gameendmaxcoins = 25;
    game.classic_result = "";
    return game;
}

TEST(ProtocolRecords, ClassicJoinAnswerRoundTrip) {
    const JoinClassicResponse game = sampleClassicGame();
    const std::string body = game.ToJSON();
    const auto back = JoinClassicResponse::CreateFromJSON(body);
    ASSERT_TRUE(back) << back.error;
    // Comparing records catches a field the writer forgets, which would come back at its initial
    // value. The text comparison after it would miss that, since both texts would lack the field
    // in the same way.
    EXPECT_EQ(*back, game);
    // Writing the record again must give the same bytes, so the output depends only on the field
    // values and not on how the record was made.
    EXPECT_EQ(back->ToJSON(), body);
}

}  // namespace
