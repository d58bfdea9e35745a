#pragma once
// The paths of the game server. A request goes to the server's base address followed directly
// by one of these (each begins with "/"). Plain character arrays, so they serve as C strings,
// as std::string_view and in std::string concatenation alike.

namespace protocol::paths {

inline constexpr char kRegisterNewPlayer[] = "/registernewplayer";
inline constexpr char kProfile[] = "/profile";
inline constexpr char kActiveServer[] = "/active_server";
inline constexpr char kJoin[] = "/join";
inline constexpr char kSolo[] = "/solo";
inline constexpr char kLearner[] = "/learner";
inline constexpr char kTutorial[] = "/tutorial";
inline constexpr char kClassicJoin[] = "/classic_join";
inline constexpr char kClassicScoreSubmit[] = "/classic_score_submit";
inline constexpr char kUpdatePlayername[] = "/update_playername";
inline constexpr char kState[] = "/state";
inline constexpr char kCoins[] = "/coins";
inline constexpr char kUpdateCoins[] = "/update_coins";
inline constexpr char kFbLogin[] = "/fblogin";
inline constexpr char kFbLogout[] = "/fblogout";
inline constexpr char kFbChangeAccount[] = "/fbchangeaccount";
inline constexpr char kFbGetAccounts[] = "/fbgetaccounts";

// Contest results, exchanged by the contest scene driver with our reference server.
inline constexpr char kScoreSubmit[] = "/score_submit";  // answer: ScoreSubmitResponse
inline constexpr char kGameRank[] = "/gamerank";         // answer: GameRankResponse
inline constexpr char kGlobalRank[] = "/globalrank";     // answer: GlobalrankResponse

// Short definitions of words, for the word lists' definition card.
inline constexpr char kDefine[] = "/define";  // answer: DefineResponse
// A player's statistics, for the statistics screen.
inline constexpr char kStatistics[] = "/statistics";  // answer: StatisticsResponse

}  // namespace protocol::paths
