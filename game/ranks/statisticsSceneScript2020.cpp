/*
 * Requests the player's statistics and lays them out as text lines and two charts. opened() hides
 * both the content and the line for new players, and show() reveals one of them once the answer
 * tells which applies. Nothing is kept in Globals: the labels and charts are filled straight from
 * the answer.
 */
#include "game/ranks/statisticsSceneScript2020.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/state/Globals.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"

namespace game {
namespace {

void setText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (auto* t = label.get()) t->setText(std::move(text));
}

// The mode of that name, or an empty one.
protocol::ModeStatistics modeOf(const protocol::StatisticsResponse& r, std::string_view name) {
    // If the answer names a mode twice, the first entry counts.
    for (const auto& m : r.modes)
        if (m.mode == name) return m;
    // A mode absent from the answer becomes one with zero counts and no winners, so show() can
    // treat both modes alike.
    return {std::string(name), 0, std::nullopt, 0, 0};
}

}  // namespace

std::string statisticsSceneScript2020::modeLine(const protocol::ModeStatistics& m) {
    // Negative counts are shown as 0, here and in the other figures of the line.
    std::string line = "Played " + std::to_string(std::max(m.played, 0));
    // An unset value drops this part altogether, while a mode with winners but no wins yet still
    // reads "Won 0".
    if (m.won) line += "   Won " + std::to_string(std::max(*m.won, 0));
    // Two lines, so that five-figure numbers fit a phone's width.
    line += "\nBest " + std::to_string(std::max(m.best, 0));
    line += "   Average " + std::to_string(std::max(m.average, 0));
    return line;
}

void statisticsSceneScript2020::opened() {
    // Until the answer comes it is unknown whether anything was played, so neither view is shown.
    if (auto* c = content.get()) c->setActive(false);
    if (auto* n = nothingYet.get()) n->object().setActive(false);
}

void statisticsSceneScript2020::send() {
    REST2020* urlLoader = runner();
    // runner() writes its own error line when the component is missing, so none is added here.
    if (urlLoader == nullptr) return;
    urlLoader->POST(Globals.server + protocol::paths::kStatistics,
                    {{protocol::fields::kId, Globals.id}}, {},
                    callback(&statisticsSceneScript2020::onStatisticsComplete),
                    callback(&statisticsSceneScript2020::onStatisticsError));
}

void statisticsSceneScript2020::onStatisticsComplete(engine::net::WebRequest& www) {
    const auto answer = read<protocol::StatisticsResponse>(www, "Statistics", kUnreadableTxt);
    if (answer) show(*answer);
}

void statisticsSceneScript2020::onStatisticsError(engine::net::WebRequest& /*www*/) {
    failed(kOfflineTxt);
}

void statisticsSceneScript2020::show(const protocol::StatisticsResponse& r) {
    const auto contest = modeOf(r, "contest"), classic = modeOf(r, "classic");
    // One game in either mode is enough to show the whole content; a mode without games then reads
    // "Played 0".
    const bool played = contest.played > 0 || classic.played > 0;
    if (auto* c = content.get()) c->setActive(played);
    if (auto* n = nothingYet.get()) {
        n->setText(kNothingYetTxt);
        n->object().setActive(!played);
    }
    // The labels and charts are left as they are, since their content is hidden now.
    if (!played) return;
    setText(contestLine, modeLine(contest));
    setText(classicLine, modeLine(classic));
    setText(wordsLine, "Words found " + std::to_string(std::max(r.wordsfound, 0)));
    setText(longestLine,
            r.longestword.empty() ? "Longest word -" : "Longest word " + r.longestword);
    // The points are printed only along with a word, so a missing word never appears as a score of
    // its own.
    setText(bestLine, r.bestword.empty() ? "Best word -"
                                         : "Best word " + r.bestword + " (" +
                                               std::to_string(r.bestwordpoints) + " points)");
    // Whether a chart draws bars or a line is its own kind setting, which is not changed here.
    if (auto* chart = contestChart.get()) chart->show(r.contestscores);
    if (auto* chart = classicChart.get()) chart->show(r.classicscores);
}

}  // namespace game
