/*
 * Works out a badge's description, look and progress from tables and counters in Globals, with the
 * badge type as the index. refresh() stores the three lines in m1 to m3 and switches between
 * earned look and progress; a touch later copies the stored lines into the shared labels. Since
 * these labels are found by name and used by every badge, the latest touch or refresh() decides
 * what they show.
 */
#include "game/widgets/BadgeController.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/state/Globals.h"

namespace game {

namespace {

constexpr const char* kSharedLines[] = {"BadgeInfoText1", "BadgeInfoText2", "BadgeInfoText3"};

bool validType(int t) {
    return t >= 1 && t <= 12;
}

// The start of the second description line of the family of `t`, and whether it counts
// games (Master) or times (the others).
const std::string& familyText(int t, bool& games) {
    games = t >= 4 && t <= 6;
    if (t <= 3) return Globals.hunterTxt;
    if (t <= 6) return Globals.masterTxt;
    if (t <= 9) return Globals.legendTxt;
    return Globals.leaderTxt;
}

}  // namespace

int BadgeController::counterOf(int t) {
    if (!validType(t)) return 0;
    // Each family takes three consecutive types, so types 4, 5 and 6 read the same counter and
    // differ only in their targets.
    const int counter = t <= 3   ? Globals.hunterCount
                        : t <= 6 ? Globals.masterCount
                        : t <= 9 ? Globals.LegendCount
                                 : Globals.LeaderCount;
    // A counter below 0 (from a bad answer) is no progress.
    return std::max(counter, 0);
}

void BadgeController::start() {
    if (auto* t = tick.get()) t->object().setActive(false);
    refresh();
}

void BadgeController::refresh() {
    const int t = type;
    // The type indexes the tables below, so a bad one has to stop here, before any lookup. The
    // description lines and the shared labels then stay as they were.
    if (!validType(t)) {
        engine::log::error("Badge type " + std::to_string(t) + " is not one of 1 to 12");
        return;
    }
    const auto i = static_cast<std::size_t>(t);
    m1 = Globals.bonusNames[i];
    m3 = "Win " + std::to_string(Globals.bonus[i]) + " rank points";
    engine::Object* text = object().findInChildren("Text");

    bool games = false;
    const std::string& start = familyText(t, games);
    const int target = Globals.conditions[i];
    m2 = start + std::to_string(target) + (games ? Globals.gamesTxt : Globals.timesTxt);
    const int counter = counterOf(t);
    // Reaching the target is enough: with a target of 5, a counter of 5 earns the badge, while 4
    // shows "4/5".
    if (counter >= target) {
        if (auto* tk = tick.get()) tk->object().setActive(true);
        auto* own = object().getComponent<engine::ui::Image>();
        // A sprite list too short for this type leaves the image unchanged; the badge still gets
        // its tick and loses its progress text.
        if (own && i < stateSprites.size()) own->setSprite(stateSprites[i]);
        if (text) text->setActive(false);
    } else {
        if (auto* tk = tick.get()) tk->object().setActive(false);
        if (text) {
            text->setActive(true);
            if (auto* label = text->getComponent<engine::ui::Text>())
                label->setText(std::to_string(counter) + "/" + std::to_string(target));
        }
    }
    writeShared(Globals.bonusMsg1Txt, Globals.bonusMsg2Txt, Globals.bonusMsg3Txt);
}

void BadgeController::onTouchBegin() {
    writeShared(m1, m2, m3);
}

void BadgeController::onPointerDown(const engine::PointerEvent& /*e*/) {
    onTouchBegin();
}

void BadgeController::writeShared(const std::string& l1, const std::string& l2,
                                  const std::string& l3) {
    const std::string* lines[] = {&l1, &l2, &l3};
    for (int k = 0; k < 3; ++k) {
        engine::Object* o = engine().find(kSharedLines[k]);
        auto* label = o ? o->getComponentInChildren<engine::ui::Text>(true) : nullptr;
        if (label) label->setText(*lines[k]);
    }
}

}  // namespace game
