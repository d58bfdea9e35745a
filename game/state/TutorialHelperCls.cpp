/*
 * Caches the stored tutorial flag in tutorialOK and writes it back when the tutorial is completed.
 */
#include "game/state/TutorialHelperCls.h"

#include "engine/storage/KeyValueStore.h"

namespace game {

void TutorialHelperCls::init() {
    GetTutorial();
}

void TutorialHelperCls::GetTutorial() {
    tutorialOK = engine::KeyValueStore::shared().getInt("tutorial", 0);
}

bool TutorialHelperCls::shouldShowTutorial() {
    return tutorialOK == 0;
}

void TutorialHelperCls::SetTutorialOK() {
    // Any nonzero value counts as done here, so the store is not written again.
    if (tutorialOK != 0) return;
    tutorialOK = 1;
    auto& store = engine::KeyValueStore::shared();
    store.setInt("tutorial", 1);
    store.save();
}

bool TutorialHelperCls::IstutorialOK() {
    GetTutorial();
    return tutorialOK == 1;
}

}  // namespace game
