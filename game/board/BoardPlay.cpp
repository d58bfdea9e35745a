#include "game/board/BoardPlay.h"

#include <climits>
#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/board/guesscontroller.h"
#include "game/board/hintwordcontroller.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/board/letterControllerScript.h"
#include "game/board/wordScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/SoundManager.h"

namespace game::board {
namespace {

// A counter that stops at the largest int instead of overflowing on a very long session.
void countFrame(int& frames) {
    if (frames < INT_MAX) ++frames;
}

// Calls `fn` on every live word row of the scene.
void forEachWordRow(const engine::Engine& eng, const std::function<void(wordScript&)>& fn) {
    std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
        if (o.isDestroyed()) return;
        for (wordScript* w : o.getComponents<wordScript>()) fn(*w);
        for (const auto& c : o.children()) walk(*c);
    };
    for (const auto& r : eng.roots()) walk(*r);
}

}  // namespace

void BoardPlay::begin(std::vector<std::string> words, std::vector<std::string> extraWords) {
    extra_.clear();
    for (const auto& w : extraWords) {
        std::string up = text::toUpper(w);
        // An extra word that is also shown is a shown word: it has a row and counts.
        if (!up.empty() && !contains(words, up) && !contains(extra_, up))
            extra_.push_back(std::move(up));
    }
    model_ = BoardModel(Globals.boardletters, std::move(words), Globals.keyword);
    found_.clear();
    extraScore_ = 0;
    allFoundSent_ = false;
    Globals.foundWords.clear();
    Globals.score = 0;
    Globals.inputEnded = false;
    Globals.gameEnded = false;
    Globals.framesAfterLastTouchInput = 0;
    Globals.framesAfterSPenInput = 0;
    letterControllerScript::guessIdx.clear();
}

void BoardPlay::update() {
    countFrame(Globals.framesAfterLastTouchInput);
    countFrame(Globals.framesAfterSPenInput);
    if (letterControllerScript::guessIdx.empty() || Globals.inputEnded) return;
    if (Globals.gameEnded) {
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
    if (Globals.currentInput == Globals::INPUTTYPE::TOUCHLESS)
        // The counter was just counted for this frame: more than the threshold means that
        // many whole frames have passed since the last pen event.
        return Globals.framesAfterSPenInput > kTouchlessEndFrames;
    return !in.mouseButton(0) && in.touchCount() == 0;
}

void BoardPlay::endTrace() {
    if (letterControllerScript::guessIdx.empty()) return;
    if (Globals.gameEnded) {
        resetTrace();
        return;
    }
    std::string word;
    if (engine::Object* g = engine().find("Guess"))
        if (auto* gc = g->getComponent<guesscontroller>()) word = gc->getWord();
    if (word.empty()) {
        // No guess row: spell the word from the traced cells.
        for (const auto& r : letterControllerScript::guessIdx)
            if (engine::Object* o = r.get())
                if (auto* c = o->getComponent<letterControllerScript>()) word += c->letterText;
    }
    const std::size_t before = found_.size();
    const Verdict v = play(word);
    if (v != Verdict::TooShort) flashTrace(found_.size() > before ? 1 : 2);
    resetTrace();
}

Verdict BoardPlay::play(const std::string& word) {
    if (text::letters(word).size() < BoardModel::kMinWordLength) return Verdict::TooShort;
    Verdict v = Verdict::NotAWord;
    Accepted a;
    a.word = word;
    if (allowWord && !allowWord(word)) {
        v = Verdict::NotAWord;
    } else if (model_.isWord(word)) {
        v = model_.submit(word, &a.points);
    } else if (contains(extra_, word)) {
        if (contains(found_, word)) {
            v = Verdict::AlreadyFound;
        } else {
            v = Verdict::New;
            a.extra = true;
            a.points = BoardModel::wordPoints(word);
            extraScore_ += a.points;
        }
    }
    if (v != Verdict::New) {
        SoundManager::playIfPresent(&SoundManager::wrong);
        if (onWordRefused) onWordRefused(word, v);
        return v;
    }
    a.keyword = !Globals.keyword.empty() && word == Globals.keyword;
    found_.push_back(word);
    Globals.foundWords.push_back(word);
    Globals.score += a.points;
    SoundManager::playIfPresent(&SoundManager::correct);
    showAccepted(a);
    // A hook may end the scene: read what is needed before calling it.
    const bool last = !a.extra && model_.allFound() && !allFoundSent_;
    if (last) allFoundSent_ = true;
    if (onWordAccepted) onWordAccepted(a);
    if (last && onAllFound) onAllFound();
    return v;
}

void BoardPlay::showAccepted(const Accepted& a) {
    if (!a.extra)
        forEachWordRow(engine(), [&](wordScript& row) {
            if (row.isEqual(a.word) && !row.isRevealed()) row.reveal();
        });
    if (auto* h = engine().findComponent<hintwordcontroller>()) h->checkMatch(a.word);
    if (auto* h = engine().findComponent<hintwordcontrollerSolo>()) h->checkMatch(a.word);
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
    letterControllerScript::guessIdx.clear();
    Globals.inputEnded = true;
}

}  // namespace game::board
