#pragma once
// One row of a ranking list: a player's name, points, place and id.
#include <string>
#include <utility>

namespace game {

class RankInfo {
  public:
    RankInfo() = default;
    // A row at place 1; the list that holds it sets the real place.
    RankInfo(std::string nm, int scr, std::string id)
        : name(std::move(nm)), score(scr), id(std::move(id)) {}

    std::string name;
    int score = 0;
    int rank = 1;
    std::string id;

    void setRank(int r) { rank = r; }
    void setScore(int s) { score = s; }
    void setName(std::string n) { name = std::move(n); }
    int getRank() const { return rank; }
    int getScore() const { return score; }
    const std::string& getName() const { return name; }
    const std::string& getId() const { return id; }

    bool operator==(const RankInfo&) const = default;
};

}  // namespace game
