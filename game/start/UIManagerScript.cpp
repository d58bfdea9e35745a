#include "game/start/UIManagerScript.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace game {

bool UIManagerScript::loadScene(std::string_view name) {
    engine::Engine& e = engine::Engine::current();
    // An unknown name changes nothing: the engine writes the error line and the running
    // scene keeps its tweens.
    if (!engine::Scenes::has(name)) return e.loadScene(name);
    engine::tween::finishAll();
    engine::tween::killAll();
    return e.loadScene(name);
}

}  // namespace game
