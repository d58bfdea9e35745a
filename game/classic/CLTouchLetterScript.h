#pragma once
// One rack key of a classic level: shows one rack letter and hides itself when pressed, so
// a letter can be used once per guess. The key's button is bound in the scene to click(),
// which reports the key's own letter to `pressed` (the guess row's Add).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class CLTouchLetterScript : public engine::Component {
  public:
    // 0-based index into Globals.classic_letters, set in the scene.
    int id = 0;
    // The key's letter label.
    engine::Ref<engine::ui::Text> t;
    std::string letterText;
    // Gets the key's letter when the key is pressed.
    std::function<void(const std::string&)> pressed;

    // Stores the letter and shows it on the key.
    void setText(const std::string& tx);
    // Plays the letter-touch sound, hides the key and reports its letter.
    void click();
};

}  // namespace game
