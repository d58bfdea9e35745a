#pragma once
// The names of the form fields posted to the game server (all values are text).

namespace protocol::fields {

inline constexpr char kId[] = "_id";                       // the player id
inline constexpr char kPlayername[] = "playername";        // the nickname
inline constexpr char kFbId[] = "fbid";                    // the Facebook id ("notdefined" if none)
inline constexpr char kFbName[] = "fbname";                // the Facebook name
inline constexpr char kCurrentGame[] = "currentGame";      // "/classic_join", always "0"
inline constexpr char kScore[] = "score";                  // "/classic_score_submit": decimal total
inline constexpr char kCoins[] = "coins";                  // "/update_coins": decimal balance
inline constexpr char kNewId[] = "newid";                  // "/fbchangeaccount": id to switch to
inline constexpr char kNewPlayername[] = "newplayername";  // "/update_playername": requested name
// The player's secret, sent with every exchange once the server has issued one.
inline constexpr char kSecret[] = "_secret";

// "/score_submit": the words found in the cycle, joined by kWordsSeparator.
inline constexpr char kWords[] = "words";
inline constexpr char kWordsSeparator = ',';

}  // namespace protocol::fields
