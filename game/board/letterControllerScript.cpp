/*
 * Turns pointer and keyboard input on one cell into steps of the shared trace, and draws the
 * result. Input first clears what a judged trace left behind, then asks the BoardPlay core's trace
 * whether the cell may join; the returned Step reaches show(), which plays the sound, changes the
 * look and appends to guessIdx. That list is shared by the cells, so its last entry also tells
 * whether the previous cell still exists. Looks are drawn through showGlyph() and
 * showBackground(), which tolerate missing sprites.
 */
#include "game/board/letterControllerScript.h"

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardLook.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardPlay.h"
#include "game/board/bordController.h"
#include "game/board/guesscontroller.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

namespace {

// A bad keyword path is reported once per frame in which cells check it, not by each of the
// 19 cells of a board that start together.
void reportBadKeywordEntries(std::int64_t frame) {
    // Static, so the cells share them: the first cell to check a path in a frame reports it, and
    // the others find the same path and frame and return.
    static std::vector<int> lastPath;
    static std::int64_t lastFrame = -1;
    const auto& path = Globals.keywordpath;
    if (path == lastPath && frame == lastFrame) return;
    lastPath = path;
    lastFrame = frame;
    std::string bad;
    for (int v : path)
        if (v < 1 || v > 19) bad += (bad.empty() ? "" : ", ") + std::to_string(v);
    if (!bad.empty()) engine::log::error("Keyword path entries outside the board ignored: " + bad);
}

guesscontroller* guessRow(engine::Engine& e) {
    engine::Object* o = e.find("Guess");
    return o ? o->getComponent<guesscontroller>() : nullptr;
}

bordController* boardOf(engine::Engine& e) {
    engine::Object* o = e.findWithTag("tg_board");
    return o ? o->getComponent<bordController>() : nullptr;
}

}  // namespace

// Built on the first call and shared afterwards; showGlyph() uses the value as index into a glyph
// set.
const std::map<std::string, int>& letterControllerScript::letterMap() {
    static const std::map<std::string, int> map = [] {
        std::map<std::string, int> m;
        for (int i = 0; i < 26; ++i) m.emplace(std::string(1, static_cast<char>('A' + i)), i);
        return m;
    }();
    return map;
}

void letterControllerScript::start() {
    isDisabled = false;
    const auto& letters = Globals.boardletters;
    if (id < 1 || letters.size() < static_cast<std::size_t>(id)) {
        // A cell the board has no letter for shows A (assigned as one character: g++ 12's
        // release build warns falsely about a C string here).
        letterText.assign(1, 'A');
    } else {
        letterText = letters[static_cast<std::size_t>(id - 1)];
        showGlyph(lettersPurple, letterText);
        // The native size comes from the sprite, so it is set after showGlyph() has chosen one.
        // The 0.7 multiplies the scale the image already has.
        if (auto* img = letterImage.get()) {
            img->setNativeSize();
            if (isReadOnly) img->object().setLocalScale(img->object().localScale() * 0.7f);
        }
    }
    // Runs after letterText is set, because checkKeyLetter() redraws the cell with that letter.
    if (isReadOnly) {
        isDisabled = true;
        checkKeyLetter();
    }
}

bool letterControllerScript::gridPosition(int cellId, engine::Vec3& out) {
    const float b = static_cast<float>(Globals.lW + Globals.letteroffset);
    const float h = static_cast<float>(Globals.lH - 65);
    // First id of each row, its y in pitches and the x of its first cell in pitches.
    struct Row {
        int first, count;
        float y, x0;
    };
    // Cell 10 falls in the row starting at 8: x = (-2 + 2) * b = 0 and y = 0, the centre of the
    // board. Cell 5 falls in the row starting at 4: x = (-1.5 + 1) * b = -0.5 * b and y = h, half
    // a pitch left and one row up.
    static constexpr Row kRows[] = {
        {1, 3, 2, -1}, {4, 4, 1, -1.5f}, {8, 5, 0, -2}, {13, 4, -1, -1.5f}, {17, 3, -2, -1}};
    for (const Row& r : kRows) {
        if (cellId >= r.first && cellId < r.first + r.count) {
            out = {(r.x0 + static_cast<float>(cellId - r.first)) * b, r.y * h, 0};
            return true;
        }
    }
    return false;
}

void letterControllerScript::setPosition() {
    engine::Vec3 p;
    if (gridPosition(id, p)) object().setLocalPosition(p);
}

engine::Vec3 letterControllerScript::getPosition() const {
    return object().position();
}

// Looked up on first use and kept; while the scene has no core the search is repeated on each call
// and the result is null, which callers must check.
board::BoardPlay* letterControllerScript::play() {
    if (!play_.get())
        if (auto* p = engine().findComponent<board::BoardPlay>())
            play_ = p->refAs<board::BoardPlay>();
    return play_.get();
}

bool letterControllerScript::lastTracedGone() {
    return !guessIdx.empty() && !guessIdx.back().get();
}

// Must run before the trace is extended: clearing the guess row afterwards would wipe the first
// letter of the new word. Resetting inputEnded makes this happen once per judged trace, so later
// cells of the same word leave the row alone.
void letterControllerScript::clearEndedTrace() {
    if (!Globals.inputEnded) return;
    if (auto* g = guessRow(engine())) g->clear();
    if (auto* b = boardOf(engine())) b->clearArrows();
    Globals.inputEnded = false;
    if (auto* p = play()) p->resumeInput();
}

void letterControllerScript::typedInput() {
    if (isDisabled || Globals.gameEnded) return;
    clearEndedTrace();
    if (auto* p = play()) {
        p->trace().setInput(board::Trace::InputKind::TOUCH);
        show(p->trace().extend(id, lastTracedGone()));
    }
}

// Both pointer down and pointer enter lead here. The second argument of press() tells a real press
// or drag from a mere hover, and the trace reports each step back through the callback.
void letterControllerScript::ProcessTouchBegin() {
    if (isDisabled || Globals.gameEnded) return;
    clearEndedTrace();
    auto* p = play();
    if (!p) return;
    const engine::Input& in = engine().input();
    p->trace().press(id, in.mouseButton(0) || in.touchCount() > 0, lastTracedGone(),
                     [this](board::Trace::Step s) { show(s); });
}

// Unlike the begin handler this does not test gameEnded, so a finger lifted after the end of the
// game still releases the trace.
void letterControllerScript::ProcessTouchEnd() {
    if (isDisabled) return;
    if (auto* p = play()) p->trace().release();
}

bool letterControllerScript::isEligible() {
    auto* p = play();
    return p && p->trace().follows(id, lastTracedGone());
}

void letterControllerScript::letterinput() {
    if (auto* p = play()) show(p->trace().extend(id, lastTracedGone()));
}

void letterControllerScript::show(board::Trace::Step step) {
    using Step = board::Trace::Step;
    if (step != Step::Added && step != Step::Again) return;
    // An empty guessIdx means this is the first cell of a word, so the sound sequence restarts
    // before the letter sound plays. The test has to come before the push_back below.
    if (step == Step::Added && guessIdx.empty())
        if (auto* sm = SoundManager::instance.get()) sm->initializeSequence();
    SoundManager::playIfPresent(&SoundManager::letterTouch);
    showGlyph(letterBrown, letterText);
    // A repeated step replays sound and glyph only; going on would put the cell into guessIdx and
    // the guess row twice.
    if (step == Step::Again) return;
    guessIdx.push_back(object().ref());
    if (auto* g = guessRow(engine())) {
        g->AddLetter(letterText);
        showBackground(states::CORRECT);
    }
    if (auto* b = boardOf(engine())) b->ShowArrow();
}

void letterControllerScript::setText(const std::string& tx) {
    showGlyph(lettersPurple, tx);
}

// The state names do not match the outcome here: type 1, the right word, uses the WRONG background
// with green glyphs, and type 2 uses EXIST with purple ones.
void letterControllerScript::animate(int type) {
    if (type == 1) {
        showBackground(states::WRONG);
        showGlyph(lettersGreen, letterText);
    } else if (type == 2) {
        showBackground(states::EXIST);
        showGlyph(lettersPurple, letterText);
    } else {
        return;
    }
    // Named, so the flash can be asked about; the engine drops it with its component.
    invoke("animateDefault", 0.4, [this] { animateDefault(); });
}

void letterControllerScript::animateDefault() {
    showBackground(states::NORMAL);
    showGlyph(lettersPurple, letterText);
}

void letterControllerScript::checkKeyLetter() {
    reportBadKeywordEntries(engine().frameCount());
    const auto& path = Globals.keywordpath;
    // The loop does not stop at a match, so a cell listed twice keeps the look of its last place:
    // with path 5, 9, 5, cell 5 is drawn first as the green start and then as a brown follower.
    for (std::size_t k = 0; k < path.size(); ++k) {
        if (path[k] != id) continue;
        isKey = true;
        if (k == 0) {
            showGlyph(lettersGreen, letterText);
            showBackground(states::WRONG);
        } else {
            showGlyph(letterBrown, letterText);
            showBackground(states::CORRECT);
        }
    }
}

int letterControllerScript::getPoints() const {
    return board::letterPoints(letterText);
}

void letterControllerScript::rotate(engine::Vec3 rot) {
    engine::tween::rotateTo(&object(), rot, 0.5);
}

void letterControllerScript::showBackground(states s) {
    const auto i = static_cast<std::size_t>(s);
    auto* img = getComponent<engine::ui::Image>();
    if (img && i < stateSprites.size()) img->setSprite(stateSprites[i]);
}

// A letter from A to Z needs a sprite at its index: "Q" is 16, so a set of 10 sprites hides the
// image. Other letters are drawn from the font in the style of the set's first sprite. Successful
// branches enable the image again, since an earlier call may have hidden it.
void letterControllerScript::showGlyph(const std::vector<engine::ui::Sprite>& set,
                                       const std::string& letter) {
    auto* img = letterImage.get();
    if (!img) return;
    const auto it = letterMap().find(letter);
    if (it != letterMap().end() && static_cast<std::size_t>(it->second) < set.size()) {
        img->setSprite(set[static_cast<std::size_t>(it->second)]);
        img->setEnabled(true);
    } else if (it == letterMap().end() && board::look::fontHasLetter(letter)) {
        img->setSprite(
            board::look::glyphLike(set.empty() ? engine::ui::Sprite{} : set.front(), letter));
        img->setEnabled(true);
    } else {
        // Nothing to draw the letter with: the cell shows its background alone.
        img->setEnabled(false);
    }
}

}  // namespace game
