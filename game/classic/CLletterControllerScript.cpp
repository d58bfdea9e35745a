/*
 * Shows one rack letter on a ring cell and handles its look, points, rotation and place. The
 * cell's id drives both the rack lookup in start() and the coordinates in setPosition(). Face
 * changes go through showFace(): animate() sets a state face at once, and the delayed
 * animateDefault() brings the normal one back.
 */
#include "game/classic/CLletterControllerScript.h"

#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/state/Globals.h"

namespace game {

void CLletterControllerScript::start() {
    isDisabled = false;
    const auto& rack = Globals.classic_letters;
    // Ids count from 1 and the rack from 0, so id 1 takes rack[0]; with a rack of five letters, id
    // 6 gets an empty string.
    letterText = (id >= 1 && static_cast<std::size_t>(id) <= rack.size())
                     ? rack[static_cast<std::size_t>(id - 1)]
                     : std::string();
    if (auto* label = t.get()) label->setText(letterText);
}

void CLletterControllerScript::setText(const std::string& tx) {
    letterText = tx;
    if (auto* label = t.get()) label->setText(tx);
}

void CLletterControllerScript::showFace(std::size_t index) {
    // A cell without an Image is skipped silently, while a missing face is logged and the current
    // sprite stays.
    auto* image = getComponent<engine::ui::Image>();
    if (!image) return;
    if (index < stateSprites.size())
        image->setSprite(stateSprites[index]);
    else
        engine::log::error("Ring cell " + std::to_string(id) + " has no face " +
                           std::to_string(index));
}

void CLletterControllerScript::animate(int type) {
    if (type == static_cast<int>(states::CORRECT) || type == static_cast<int>(states::WRONG)) {
        // The state faces start at index 2, so CORRECT (1) shows face 2 and WRONG (2) shows face
        // 3. EXIST (3) matches no branch and changes nothing.
        showFace(static_cast<std::size_t>(type + 1));
        invoke(&CLletterControllerScript::animateDefault, 0.2);
    } else if (type == static_cast<int>(states::NORMAL)) {
        showFace(0);
    }
}

void CLletterControllerScript::animateDefault() {
    showFace(0);
}

void CLletterControllerScript::alphadown() {
    if (isKey) return;
    if (auto* image = getComponent<engine::ui::Image>()) {
        // The colour is read, changed and written back so that only its alpha differs.
        auto c = image->color();
        c.a = 0.5f;
        image->setColor(c);
    }
}

int CLletterControllerScript::pointsOf(const std::string& letter) {
    static constexpr std::pair<std::string_view, int> kPoints[] = {
        {"E", 1}, {"T", 1}, {"A", 1}, {"O", 1}, {"I", 1}, {"N", 1}, {"S", 1}, {"H", 1}, {"R", 1},
        {"D", 2}, {"L", 2}, {"M", 3}, {"W", 3}, {"F", 3}, {"C", 3}, {"U", 3}, {"G", 3}, {"Y", 3},
        {"P", 3}, {"B", 4}, {"V", 4}, {"K", 4}, {"J", 5}, {"X", 5}, {"Q", 5}, {"Z", 5},
    };
    // The match is exact and case-sensitive: "Q" gives 5, while "q", an empty string or a tile of
    // two letters falls through to 1.
    for (const auto& [l, p] : kPoints)
        if (letter == l) return p;
    return 1;
}

int CLletterControllerScript::getPoints() const {
    return pointsOf(letterText);
}

void CLletterControllerScript::rotate(engine::Vec3 rot) {
    engine::tween::rotateTo(&object(), rot, 0.5);
}

engine::Vec3 CLletterControllerScript::getPosition() const {
    return object().position();
}

void CLletterControllerScript::setPosition() {
    // `a` is the horizontal distance of the middle cells from the centre and `b` the height of the
    // outer rows. With a = 100 and b = 80, id 1 sits at (-50, 80), id 4 at (100, 0) and id 6 at
    // (50, -80); z is kept.
    const float a = static_cast<float>(Globals.lW + Globals.letteroffset);
    const float b = static_cast<float>(Globals.lH - 28);
    const float z = object().localPosition().z;
    switch (id) {
        case 1:
            object().setLocalPosition({-a / 2, b, z});
            break;
        case 2:
            object().setLocalPosition({a / 2, b, z});
            break;
        case 3:
            object().setLocalPosition({-a, 0, z});
            break;
        case 4:
            object().setLocalPosition({a, 0, z});
            break;
        case 5:
            object().setLocalPosition({-a / 2, -b, z});
            break;
        case 6:
            object().setLocalPosition({a / 2, -b, z});
            break;
        default:
            break;
    }
}

}  // namespace game
