#include "game/board/BoardPlay.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/board/letterControllerScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/SoundManager.h"

namespace game::board {
BoardPlay::BoardPlay() : BoardPlay(Globals, Globals) {}

BoardPlay::BoardPlay(BoardState& board, const Tables& tables)
    : board_(board),
      trace_(tables.possiblePaths, board.framesAfterLastTouchInput, board.framesAfterSPenInput,
             board.currentInput) {}

void BoardPlay::begin(std::vector<std::string> words, std::vector<std::string> extraWords) {
    model_ = BoardModel(board_.boardletters, std::move(words), board_.keyword, extraWords);
    begun_ = true;
    traceEnded_ = false;
    allFoundSent_ = false;
    board_.gameEnded = false;
    board_.framesAfterLastTouchInput = 0;
    board_.framesAfterSPenInput = 0;
    clearTrace();
    mirror();
}

void BoardPlay::mirror() {
    board_.foundWords = model_.foundWords();
    board_.score = model_.score();
    board_.inputEnded = traceEnded_;
}

void BoardPlay::adoptScore(int score) {
    model_.adoptScore(score);
    mirror();
}

void BoardPlay::clearTrace() {
    trace_.clear();
    letterControllerScript::guessIdx.clear();
}

void BoardPlay::resumeInput() {
    traceEnded_ = false;
    mirror();
}

void BoardPlay::update() {
    if (!begun_) return;
    trace_.countFrame();
    if (trace_.empty() || board_.inputEnded) return;
    if (board_.gameEnded) {
        resetTrace();
        return;
    }
    if (traceReleased()) endTrace();
}

bool BoardPlay::traceReleased() {
    const engine::Input& in = engine().input();
    if (holdTrace) {
        if (!in.mouseButton(0) && in.touchCount() == 0) return false;
        holdTrace = false;  // a finger took over the typed trace
    }
    if (trace_.input() == Trace::InputKind::TOUCHLESS)
        // The counter was just counted for this frame: more than the threshold means that
        // many whole frames have passed since the last pen event.
        return trace_.framesAfterPen() > kTouchlessEndFrames;
    return !in.mouseButton(0) && in.touchCount() == 0;
}

void BoardPlay::endTrace() {
    if (trace_.empty()) return;
    if (board_.gameEnded) {
        resetTrace();
        return;
    }
    const std::size_t before = model_.foundWords().size();
    const Verdict v = play(model_.wordOf(trace_.cells()));
    if (v != Verdict::TooShort) flashTrace(model_.foundWords().size() > before ? 1 : 2);
    resetTrace();
}

Verdict BoardPlay::play(const std::string& word) {
    if (text::letters(word).size() < BoardModel::kMinWordLength) return Verdict::TooShort;
    Accepted a;
    a.word = word;
    const Verdict v =
        allowWord && !allowWord(word) ? Verdict::NotAWord : model_.submit(word, &a.points);
    if (v != Verdict::New) {
        SoundManager::playIfPresent(&SoundManager::wrong);
        if (onWordRefused) onWordRefused(word, v);
        return v;
    }
    mirror();
    a.extra = model_.isExtra(word);
    a.keyword = !board_.keyword.empty() && word == board_.keyword;
    SoundManager::playIfPresent(&SoundManager::correct);
    showAccepted(a);
    // A hook may end the scene: read what is needed before calling it.
    const bool last = !a.extra && model_.allFound() && !allFoundSent_;
    if (last) allFoundSent_ = true;
    if (onWordAccepted) onWordAccepted(a);
    if (last && onAllFound) onAllFound();
    return v;
}

void BoardPlay::subscribe(engine::Component& widget, WordListener onFound) {
    if (auto* core = widget.engine().findComponent<BoardPlay>())
        core->listeners_.emplace_back(widget.ref(), std::move(onFound));
}

void BoardPlay::showAccepted(const Accepted& a) {
    std::erase_if(listeners_, [](const auto& l) { return !l.first.get(); });
    // A listener may subscribe another widget: call those present now, each if still alive.
    const auto now = listeners_;
    for (const auto& [widget, onFound] : now)
        if (widget.get()) onFound(a);
}

void BoardPlay::flashTrace(int type) {
    for (const auto& r : letterControllerScript::guessIdx)
        if (engine::Object* o = r.get())
            if (auto* c = o->getComponent<letterControllerScript>()) c->animate(type);
}

void BoardPlay::resetTrace() {
    // A flashed cell goes back to idle by itself 0.4 s later; a cell that was traced but not
    // judged (a short or dropped trace) goes back now.
    for (const auto& r : letterControllerScript::guessIdx)
        if (engine::Object* o = r.get())
            if (auto* c = o->getComponent<letterControllerScript>())
                if (!c->isInvoking("animateDefault")) c->animateDefault();
    clearTrace();
    traceEnded_ = true;
    mirror();
}

}  // namespace game::board
