/*
 * Turns the protocol records into JSON text and back. Each record has the same pair: a static
 * CreateFromJSON that passes the body to readRecord for its own type, and a ToJSON that passes the
 * record itself to writeRecord. No key is named here; a record's keys and their order come from
 * the fields template in its header, so a new field is added there and these bodies stay as they
 * are. Keeping the bodies here also lets the record headers include only Read.h and leaves
 * Record.h, with the templates, to this source. The methods share no state and need no order of
 * calls.
 */
#include "protocol/Records.h"
#include "engine/json/Record.h"

namespace protocol {

engine::json::Read<ProfileResponse> ProfileResponse::CreateFromJSON(std::string_view jsonString) {
    // The method is static and returns its outcome by value, so a record the caller already holds
    // stays as it was until the caller assigns the new one.
    return engine::json::readRecord<ProfileResponse>(jsonString);
}
std::string ProfileResponse::ToJSON() const {
    // The record is const here, but fields is a non-const member template, so it can't be called
    // directly on this object.
    return engine::json::writeRecord(*this);
}

engine::json::Read<useAWSResponse> useAWSResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<useAWSResponse>(jsonString);
}
std::string useAWSResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<StateResponse> StateResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<StateResponse>(jsonString);
}
std::string StateResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// coins is a plain int starting at 0, so the record itself can't tell a balance of 0 from one
// never set; only -1 stands apart, for a player who does not exist.
engine::json::Read<coinsResponse> coinsResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<coinsResponse>(jsonString);
}
std::string coinsResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// extrawords is an optional list, so no list and an empty list are different states, and
// operator== treats two such records as unequal.
engine::json::Read<JoinResponse> JoinResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<JoinResponse>(jsonString);
}
std::string JoinResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<PathResponse> PathResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<PathResponse>(jsonString);
}
std::string PathResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// Each entry of tutorialPaths is a PathResponse with its own fields, so renaming the key "path"
// there changes this answer too.
engine::json::Read<tutorialResponse> tutorialResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<tutorialResponse>(jsonString);
}
std::string tutorialResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<CLPlayerRankResponse> CLPlayerRankResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<CLPlayerRankResponse>(jsonString);
}
std::string CLPlayerRankResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<CLGlobalrankResponse> CLGlobalrankResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<CLGlobalrankResponse>(jsonString);
}
std::string CLGlobalrankResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// GlobalrankResponse and GameRankResponse both hold a list of this record under "score", so a
// change to its fields reaches both answers.
engine::json::Read<PlayerRankResponse> PlayerRankResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<PlayerRankResponse>(jsonString);
}
std::string PlayerRankResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<GlobalrankResponse> GlobalrankResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<GlobalrankResponse>(jsonString);
}
std::string GlobalrankResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<GameRankResponse> GameRankResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<GameRankResponse>(jsonString);
}
std::string GameRankResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// score is an optional int, which keeps a real score of 0 apart from a server that sent none.
engine::json::Read<ScoreSubmitResponse> ScoreSubmitResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<ScoreSubmitResponse>(jsonString);
}
std::string ScoreSubmitResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<FBLoginResponse> FBLoginResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<FBLoginResponse>(jsonString);
}
std::string FBLoginResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<FBchangeaccountRequest> FBchangeaccountRequest::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<FBchangeaccountRequest>(jsonString);
}
std::string FBchangeaccountRequest::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<FBGetAccountsResponse> FBGetAccountsResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<FBGetAccountsResponse>(jsonString);
}
std::string FBGetAccountsResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<updateNameResponse> updateNameResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<updateNameResponse>(jsonString);
}
std::string updateNameResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<ClassicWord> ClassicWord::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<ClassicWord>(jsonString);
}
std::string ClassicWord::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<JoinClassicGame> JoinClassicGame::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<JoinClassicGame>(jsonString);
}
std::string JoinClassicGame::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// The records nest three deep: this one holds JoinClassicGame levels, and each level holds
// ClassicWord targets. As saved games use this form too, renaming a key or changing a type in any
// of the three also affects games already on a device.
engine::json::Read<JoinClassicResponse> JoinClassicResponse::CreateFromJSON(
    std::string_view jsonString) {
    return engine::json::readRecord<JoinClassicResponse>(jsonString);
}
std::string JoinClassicResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<WordSense> WordSense::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<WordSense>(jsonString);
}
std::string WordSense::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<WordDefinition> WordDefinition::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<WordDefinition>(jsonString);
}
std::string WordDefinition::ToJSON() const {
    return engine::json::writeRecord(*this);
}

engine::json::Read<DefineResponse> DefineResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<DefineResponse>(jsonString);
}
std::string DefineResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// won is optional, so a mode without winners (no value) differs from one with winners where the
// player has won nothing (0).
engine::json::Read<ModeStatistics> ModeStatistics::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<ModeStatistics>(jsonString);
}
std::string ModeStatistics::ToJSON() const {
    return engine::json::writeRecord(*this);
}

// longestword is a plain string, not an optional, so "none yet" is held as empty text rather than
// as a missing value. The modes list holds ModeStatistics records, whose keys are therefore part
// of this answer.
engine::json::Read<StatisticsResponse> StatisticsResponse::CreateFromJSON(std::string_view jsonString) {
    return engine::json::readRecord<StatisticsResponse>(jsonString);
}
std::string StatisticsResponse::ToJSON() const {
    return engine::json::writeRecord(*this);
}

}  // namespace protocol
