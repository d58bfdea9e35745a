#pragma once
// The tutorial flag: whether the player has completed the tutorial, kept under the key
// "tutorial" of the key-value store (1 once completed).
namespace game {

class TutorialHelperCls {
  public:
    TutorialHelperCls() = delete;

    // The last value read from or written to "tutorial".
    inline static int tutorialOK = 0;

    // Same as GetTutorial().
    static void init();
    // tutorialOK = "tutorial" (0 when absent).
    static void GetTutorial();
    // True while tutorialOK is 0 (the key is not read again).
    static bool shouldShowTutorial();
    // Marks the tutorial as completed once: tutorialOK = 1, "tutorial" = 1, saved.
    static void SetTutorialOK();
    // Reads the key again; true when it holds exactly 1.
    static bool IstutorialOK();
};

}  // namespace game
