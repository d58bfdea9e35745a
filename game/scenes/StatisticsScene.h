#pragma once
// Scene content of the statistics screen "Statistics2020": under the top bar a panel per mode
// (its line of figures and a chart of its last scores: a line for the contest, bars for the
// classic game) and a panel of words (found in all, the longest, the best); with nothing
// played, one line in their place.
namespace game::scenes {

void buildStatisticsScene();

}  // namespace game::scenes
