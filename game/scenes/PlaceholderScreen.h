#pragma once
// PLACEHOLDER: the script of the screens that are not built yet. Each such screen shows
// its name, says that it comes in a later version and offers a way home. Replace each with
// the real scene when it is built (registerScenes only fills names that have no scene).
#include <string>

#include "engine/core/Component.h"

namespace game::scenes {

class PlaceholderScreen : public engine::Component {
  public:
    // The scene name the screen stands in for.
    std::string sceneName;

    // Every scene starts the shared state (the first call loads the stored player state).
    void start() override;

    // Click sound, then "StartNew".
    void homeClicked();
};

// Builds the placeholder for `sceneName` with the title `title` into the current engine.
void buildPlaceholderScene(const std::string& sceneName, const std::string& title);

}  // namespace game::scenes
