#include "game/classic/ClassicLevelScript.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tween.h"
#include "game/classic/CLGuessLetterController.h"
#include "game/classic/CLTouchLetterScript.h"
#include "game/classic/CLwordListScript.h"
#include "game/classic/ClassicLevelAnalytics.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/topinfoController.h"

namespace game {
namespace {

using engine::Object;

Globals::CLWORD* firstWithWord(std::vector<Globals::CLWORD>& words, const std::string& w) {
    for (auto& entry : words)
        if (entry.word == w) return &entry;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- scene start

void ClassicLevelScript::start() {
    beforeLevelStart();
    soloMsgShown = false;
    Globals::initialize();
    // The score so far in this game.
    Globals::score = Globals::CLprevPoints;
    showPoints();
    // The back button leads home.
    if (Object* back = engine().find("backButton")) {
        if (auto* b = back->getComponent<engine::ui::Button>()) {
            btn = b->refAs<engine::ui::Button>();
            auto self = refAs<ClassicLevelScript>();
            b->onClick().addListener([self] {
                SoundManager::playIfPresent(&SoundManager::buttonClick);
                if (auto* s = self.get()) s->prevScene();
            });
        }
    }
    slideIdx = 0;
    Globals::updateGameCount();
    engine::Screen::setNeverSleep(true);
    // The level's data into the shared lists; a level that does not fit is left.
    if (!intializeLevel())
        return leaveLevel("Classic level " + std::to_string(Globals::CLcurrentLevel) +
                          " can't be played");
    // The rack keys in id order, the grid and the rack.
    TouchLetters.clear();
    for (Object* key : engine().findAllWithTag("tg_cltouchletter"))
        TouchLetters.push_back(key->ref());
    sortTouchLetters();
    if (TouchLetters.size() > Globals::classic_letters.size())
        return leaveLevel("Classic level has " + std::to_string(Globals::classic_letters.size()) +
                          " rack letters for " + std::to_string(TouchLetters.size()) + " keys");
    if (!drawWordList()) return leaveLevel("Classic level grid does not fit the scene");
    startCountdown();
    if (auto* slider = letterslider.get()) slider->setFillAmount(kSliderStartFill);
    Globals::logEvent(Globals::classicLevelStart);
    applyHintAllowance();
    classic::reportLevelStart(Globals::levelCount);
}

bool ClassicLevelScript::setGame() {
    const auto& games = Globals::classicGames;
    const int level = Globals::CLcurrentLevel;
    if (!games || level < 0 || static_cast<std::size_t>(level) >= games->size()) {
        engine::log::error("Classic game has no level " + std::to_string(level) + " (it has " +
                           std::to_string(games ? games->size() : 0) + ")");
        return false;
    }
    const protocol::JoinClassicGame& g = (*games)[static_cast<std::size_t>(level)];
    Globals::setClassicBoard(g.classic_boardletters);
    Globals::setClassicKeys(g.classic_keyword);
    Globals::setClassicWords(g.classic_words);
    Globals::setClassicRareWords(g.classic_rarewords);
    if (!Globals::setClassicTargetWords(g.classic_targetwords)) return false;
    return levelFitsGrid();
}

bool ClassicLevelScript::levelFitsGrid() const {
    const long long cells = static_cast<long long>(Globals::ROWS) * Globals::COLS;
    const auto& grid = Globals::CLBoardletters;
    if (static_cast<long long>(grid.size()) < cells) {
        engine::log::error("Classic level grid has " + std::to_string(grid.size()) + " of " +
                           std::to_string(cells) + " cells");
        return false;
    }
    for (const auto& w : Globals::classic_targetwords)
        for (const auto& entry : w.indexes)
            if (entry.idx < 0 || entry.idx >= cells) {
                engine::log::error("Target word " + w.word + " has cell " +
                                   std::to_string(entry.idx) + " outside the grid");
                return false;
            }
    return true;
}

bool ClassicLevelScript::intializeLevel() {
    if (!setGame()) return false;
    Globals::ClLevelSuccess = false;
    Globals::CLbonusCnt = 0;
    Globals::CLrareCnt = 0;
    Globals::CLtargetCnt = 0;
    Globals::CLcurrentLevel += 1;
    Globals::ClClearProgress();
    return true;
}

void ClassicLevelScript::leaveLevel(const std::string& why) {
    left_ = true;
    engine::log::error(why + "; back to the start");
    UIManagerScript::loadScene("StartNew");
}

void ClassicLevelScript::sortTouchLetters() {
    const std::size_t n = TouchLetters.size();
    std::vector<engine::Ref<Object>> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        for (const auto& key : TouchLetters)
            if (Object* o = key.get())
                if (auto* s = o->getComponent<CLTouchLetterScript>();
                    s && s->id >= 0 && static_cast<std::size_t>(s->id) == i)
                    sorted[i] = key;
    TouchLetters = std::move(sorted);
}

bool ClassicLevelScript::drawWordList() {
    if (auto* grid = wordList())
        if (!grid->draw()) return false;
    setTouchLetters();
    return true;
}

void ClassicLevelScript::setTouchLetters() {
    const auto& rack = Globals::classic_letters;
    for (std::size_t i = 0; i < TouchLetters.size() && i < rack.size(); ++i) {
        Object* key = TouchLetters[i].get();
        if (!key) continue;
        if (auto* label = key->getComponentInChildren<engine::ui::Text>(true))
            label->setText(rack[i]);
        key->setActive(true);
    }
}

// ---------------------------------------------------------------- every frame

void ClassicLevelScript::update() {
    if (left_) return;
    if (Globals::AllRevealed()) Success();
    if (!reset) return;
    auto* slider = letterslider.get();
    if (!slider) {
        reset = false;
        return;
    }
    const float percent = slider->fillAmount() * 100.0f;
    if (std::isfinite(percent) && static_cast<long long>(percent) >= 2)
        slider->setFillAmount(slider->fillAmount() - 0.02f);
    else
        reset = false;
}

void ClassicLevelScript::onDestroy() {
    // The screen may sleep again once the level is closed.
    engine::Screen::setNeverSleep(false);
}

void ClassicLevelScript::onApplicationPause(bool paused) {
    if (paused) oldkeywordPath = getGameIndentifier();
}

std::string ClassicLevelScript::getGameIndentifier() const {
    std::string id;
    for (int cell : Globals::keywordpath) id += std::to_string(cell) + "_";
    return id;
}

// ---------------------------------------------------------------- guesses

void ClassicLevelScript::Reset() {
    if (auto* row = guessRow()) row->clear();
    setTouchLetters();
}

void ClassicLevelScript::clearClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    Reset();
}

void ClassicLevelScript::mixClicked() {
    SoundManager::playIfPresent(&SoundManager::rotate);
    Reset();
    std::vector<std::string> mixed = Globals::CLMix(Globals::classic_letters);
    Globals::classic_letters = std::move(mixed);
    setTouchLetters();
}

void ClassicLevelScript::submitClicked() {
    if (left_) return;
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    auto* row = guessRow();
    const std::string w = row ? row->GetWord() : std::string();
    if (!isValidWord(w)) {
        SoundManager::playIfPresent(&SoundManager::wrong);
        showInfo(kInvalidWordTxt);
        Reset();
        return;
    }
    if (isAlreadyFound(w)) {
        SoundManager::playIfPresent(&SoundManager::alreadyFound);
        showInfo(kAlreadyFoundTxt);
        Reset();
        return;
    }
    if (isTargetWord(w)) {
        SoundManager::playIfPresent(&SoundManager::keyowrd);
        Globals::CLtargetCnt += 1;
        showInfo(kTargetWordTxt + std::to_string(Globals::CLTARGETPTS));
        Globals::score += Globals::CLTARGETPTS;
        showPoints();
        if (static_cast<std::size_t>(Globals::CLtargetCnt) >= Globals::classic_targetwords.size())
            Success();
    } else if (isRareWord(w)) {
        SoundManager::playIfPresent(&SoundManager::rareWord);
        showInfo(kRareWordTxt + std::to_string(Globals::CLRAREPTS));
        Globals::score += Globals::CLRAREPTS;
        Globals::CLrareCnt += 1;
        showPoints();
    } else {
        SoundManager::playIfPresent(&SoundManager::correct);
        showInfo(kBonusWordTxt + std::to_string(Globals::CLBONUSPTS));
        Globals::score += Globals::CLBONUSPTS;
        Globals::CLbonusCnt += 1;
        showPoints();
    }
    SetWordFound(w);
    handleSlider();
    Reset();
}

bool ClassicLevelScript::isValidWord(const std::string& guessWord) const {
    for (const auto& entry : Globals::classic_words)
        if (entry.word == guessWord) return true;
    return false;
}

bool ClassicLevelScript::isAlreadyFound(const std::string& guessWord) const {
    for (const auto& entry : Globals::classic_words)
        if (entry.word == guessWord && entry.found) return true;
    return false;
}

bool ClassicLevelScript::isTargetWord(const std::string& guessWord) {
    auto& targets = Globals::classic_targetwords;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].word != guessWord) continue;
        if (auto* grid = wordList()) grid->reveal(targets, static_cast<int>(i));
        targets[i].found = true;
        return true;
    }
    return false;
}

bool ClassicLevelScript::isRareWord(const std::string& guessWord) {
    if (auto* entry = firstWithWord(Globals::classic_rarewords, guessWord)) {
        entry->found = true;
        return true;
    }
    return false;
}

void ClassicLevelScript::SetWordFound(const std::string& guessWord) {
    if (auto* entry = firstWithWord(Globals::classic_words, guessWord)) entry->found = true;
}

// ---------------------------------------------------------------- slider and reveals

void ClassicLevelScript::handleSlider() {
    reset = false;
    slideIdx += 1;
    auto* slider = letterslider.get();
    if (slideIdx <= 4) {
        if (slider) slider->setFillAmount(static_cast<float>(slideIdx) / 5.0f);
        return;
    }
    if (slider) slider->setFillAmount(1.0f);
    invoke(&ClassicLevelScript::RevealOneLetter, 0.7);
    invoke(&ClassicLevelScript::ResetSlider, 1.0);
}

void ClassicLevelScript::ResetSlider() {
    slideIdx = 0;
    reset = true;
}

bool ClassicLevelScript::revealFirstOfUnfoundTarget() {
    auto* grid = wordList();
    if (!grid) return false;
    for (const auto& target : Globals::classic_targetwords)
        if (!target.found && grid->revealFirst(target.indexes)) return true;
    return false;
}

void ClassicLevelScript::RevealOneLetter() {
    if (!revealFirstOfUnfoundTarget()) return;
    SoundManager::playIfPresent(&SoundManager::hintWin);
    if (Globals::AllRevealed()) Success();
}

// ---------------------------------------------------------------- level end and navigation

void ClassicLevelScript::scheduleChangeScene() {
    invoke(&ClassicLevelScript::changeScene, 2.0);
}

void ClassicLevelScript::prevScene() {
    UIManagerScript::loadScene("StartNew");
}

void ClassicLevelScript::onSettingClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (Object* screen = SettingScreen.instantiate(&object(), false)) {
        settingSc = screen->ref();
        screen->setAsLastSibling();
    }
}

// ---------------------------------------------------------------- info strip and banner

void ClassicLevelScript::showInfo(const std::string& msg) {
    auto* strip = InfoImage.get();
    if (!strip) return;
    Object& o = strip->object();
    o.setActive(true);
    auto self = refAs<ClassicLevelScript>();
    engine::tween::localMoveXTo(&o, 0.0f, 0.3).onComplete([self] {
        if (auto* s = self.get()) s->ClearInfo();
    });
    if (auto* label = o.getComponentInChildren<engine::ui::Text>(true)) label->setText(msg);
}

void ClassicLevelScript::ClearInfo() {
    invoke(&ClassicLevelScript::complete, 1.0);
}

void ClassicLevelScript::complete() {
    if (auto* strip = InfoImage.get())
        engine::tween::localMoveXTo(&strip->object(), kInfoHiddenX, 0.5);
    infoshown = false;
}

void ClassicLevelScript::showMessage(const std::string& message) {
    Object* banner = topInfoTemplate.instantiate(&object(), false);
    if (!banner) return;
    if (auto* info = banner->getComponent<topinfoController>()) {
        info->setMessage(message, 86);
        info->show(2);
    }
}

// ---------------------------------------------------------------- lookups

void ClassicLevelScript::showPoints() const {
    if (Object* counter = engine().findWithTag("tg_points"))
        if (auto* label = counter->getComponent<engine::ui::Text>())
            label->setText(std::to_string(Globals::score));
}

CLwordListScript* ClassicLevelScript::wordList() const {
    Object* o = engine().find("wordlist_bg");
    return o ? o->getComponent<CLwordListScript>() : nullptr;
}

CLGuessLetterController* ClassicLevelScript::guessRow() const {
    Object* o = engine().find("GuessLetters");
    return o ? o->getComponent<CLGuessLetterController>() : nullptr;
}

}  // namespace game
