/*
 * Turns key presses into the button clicks and board traces that touches would make. The hook
 * added by installDesktopKeys calls handleFrame in the Pointer phase, which goes by the scene's
 * name: classic levels get clicks on rack keys and named buttons, boards get their letters through
 * one BoardTyping that lasts as long as the hook. BoardTyping shares guessIdx and
 * Globals.inputEnded with the board, so its sync has to run before a frame's keys are handled;
 * otherwise letters would be added to a trace that has changed since.
 */
#include "apps/lexitorn/DesktopKeys.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/headless/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardPlay.h"
#include "game/board/letterControllerScript.h"
#include "game/state/Globals.h"

namespace lexitorn {
namespace {

using engine::Object;
namespace ui = engine::ui;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Presses `o`'s button when a finger could: active, interactable, not under something.
bool press(engine::Engine& engine, Object& o) {
    auto* button = o.getComponent<ui::Button>();
    if (!button || !button->isInteractable()) return false;
    if (engine::headless::coveringObject(engine, o, engine::headless::tapPointOf(o))) return false;
    return button->click();
}

void pressNamed(engine::Engine& engine, const char* name) {
    if (Object* o = engine.find(name)) press(engine, *o);
}

// The first active rack key showing `letter` (compared without case) that can be pressed.
void pressRackKey(engine::Engine& engine, char letter) {
    // The walk only picks the key and the click waits until it is over, so nothing the button runs
    // can change the objects while they are being visited.
    Object* key = nullptr;
    engine::headless::forEachInDrawOrder(engine, [&](Object& o) {
        if (key || !o.activeInHierarchy() || o.tag() != "tg_cltouchletter") return;
        const auto* label = o.getComponentInChildren<ui::Text>();
        // A label has to be exactly one byte long, so empty and longer ones do not match. Since
        // upper changes only a to z, a typed q finds a key showing Q, and other characters are
        // compared as they are.
        if (!label || label->text().size() != 1 || upper(label->text()[0]) != upper(letter)) return;
        auto* button = o.getComponent<ui::Button>();
        if (button && button->isInteractable()) key = &o;
    });
    if (key) press(engine, *key);
}

// Typing on the hexagonal board: the letters typed so far, and the cells every trace that
// spells them begins with are traced (all of them when only one trace spells them). Enter
// traces the rest of the first such trace and ends it, as lifting the finger would.
class BoardTyping {
  public:
    // Works out the traces for the whole text afresh with each letter. If the letters so far fit
    // {3, 4} and {3, 7}, only cell 3 is traced; a next letter that leaves just {3, 4, 9} adds 4
    // and 9. The letter is dropped while a finger or the mouse button is down, so the two do not
    // extend one trace together.
    void letter(engine::Engine& engine, char c) {
        if (!ready(engine) || fingerDown(engine)) return;
        const std::string next = typed_ + c;
        const auto traces = spelling(next);
        if (traces.empty()) return;  // no trace spells it: the key does nothing
        typed_ = next;
        if (traces.size() <= kManyTraces) follow(engine, game::board::commonStart(traces));
        // Read back from the board, because follow can stop early or may not have been called.
        // With a wrong count here, the next sync would take this typing's own cells for a change
        // from elsewhere and forget the letters.
        traced_ = game::letterControllerScript::guessIdx.size();
    }
    void enter(engine::Engine& engine) {
        if (!ready(engine) || typed_.empty()) return;
        const auto traces = spelling(typed_);
        // Several traces may still fit, with only their common start on the board: for {3, 4} and
        // {3, 7} cell 3 is traced already and 4 is added here.
        if (!traces.empty()) follow(engine, traces.front());
        if (auto* play = engine.findComponent<game::board::BoardPlay>()) {
            play->holdTrace = false;
            play->endTrace();
        }
        typed_.clear();
        traced_ = 0;
    }
    // A trace that ended or changed some other way (judged, a finger) starts typing anew.
    void sync() {
        const std::size_t now = game::letterControllerScript::guessIdx.size();
        if (game::Globals.inputEnded || now != traced_) {
            typed_.clear();
            // An ended trace counts as no cells, whatever guessIdx still holds; follow goes by the
            // same rule when it starts from the first cell.
            traced_ = game::Globals.inputEnded ? 0 : now;
        }
    }

  private:
    static constexpr std::size_t kManyTraces = 1000;

    static bool fingerDown(engine::Engine& engine) {
        return engine.input().mouseButton(0) || engine.input().touchCount() > 0;
    }
    static bool ready(engine::Engine& engine) {
        return !game::Globals.gameEnded && engine.findComponent<game::board::BoardPlay>();
    }
    static std::vector<std::vector<int>> spelling(const std::string& typed) {
        return game::board::tracesSpelling(game::Globals.boardletters, game::Globals.possiblePaths,
                                           typed, game::letterControllerScript::kMaxTrace,
                                           kManyTraces);
    }
    // Extends the board's trace along `cells` (the trace so far is a start of it).
    static void follow(engine::Engine& engine, const std::vector<int>& cells) {
        auto* play = engine.findComponent<game::board::BoardPlay>();
        if (!play) return;
        const auto& trace = game::letterControllerScript::guessIdx;
        // Cells already in the trace are skipped: with 1 cell traced and 3 wanted, the loop runs
        // for indexes 1 and 2. A cell that cannot be found stops the loop and leaves the trace as
        // far as it got.
        for (std::size_t i = game::Globals.inputEnded ? 0 : trace.size(); i < cells.size(); ++i) {
            game::letterControllerScript* cell = cellWithId(engine, cells[i]);
            if (!cell) return;
            play->holdTrace = true;
            cell->typedInput();
        }
    }
    static game::letterControllerScript* cellWithId(engine::Engine& engine, int id) {
        for (Object* o : engine.findAllWithTag("tg_letter"))
            if (auto* c = o->getComponent<game::letterControllerScript>();
                c && c->id == id && o->activeInHierarchy())
                return c;
        return nullptr;
    }

    std::string typed_;
    std::size_t traced_ = 0;  // cells of the trace this typing has made
};

bool isBoardScene(std::string_view scene) {
    return scene == "Game2020" || scene == "gameSolo" || scene == "Tutorial2020";
}

void handleBoardKeys(engine::Engine& engine, BoardTyping& typing) {
    typing.sync();
    for (const engine::InputEvent& e : engine.input().frameEvents()) {
        if (e.type != engine::InputEvent::Type::KeyDown) continue;
        if (const char c = engine::letterOf(e.key))
            typing.letter(engine, c);
        else if (e.key == engine::Key::Enter)
            typing.enter(engine);
    }
}

void handleFrame(engine::Engine& engine, const std::function<void()>& screenshot,
                 BoardTyping& typing) {
    const engine::Input& input = engine.input();
    // Comes before the returns below, so a picture can be taken in any scene, during a scene load
    // and while a text field has the focus.
    if (input.keyDown(engine::Key::F12) && screenshot) screenshot();
    if (engine.sceneLoadPending()) return;
    if (auto* events = engine.findService<ui::EventSystem>(); events && events->focusedField())
        return;
    if (isBoardScene(engine.sceneName())) return handleBoardKeys(engine, typing);
    if (!isClassicLevel(engine.sceneName())) return;
    for (const engine::InputEvent& e : input.frameEvents()) {
        if (e.type != engine::InputEvent::Type::KeyDown) continue;
        if (const char c = engine::letterOf(e.key)) {
            pressRackKey(engine, c);
        } else {
            switch (e.key) {
                case engine::Key::Backspace:
                    pressNamed(engine, "ClearButton");
                    break;
                case engine::Key::Enter:
                    pressNamed(engine, "SubmitButton");
                    break;
                case engine::Key::Space:
                    pressNamed(engine, "MixButton");
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace

bool isClassicLevel(std::string_view scene) {
    return scene == "ClassicGame" || scene == "ClassicGameUntimed";
}

void installDesktopKeys(engine::Engine& engine, std::function<void()> screenshot) {
    // Owned by the hook's lambda, so the typed letters last from one frame to the next. The engine
    // is captured by reference and must still exist whenever the hook runs.
    auto typing = std::make_shared<BoardTyping>();
    engine.addPhaseHook(
        engine::Phase::Pointer, [&engine, screenshot = std::move(screenshot), typing] {
            engine::guarded("desktop keys", [&] { handleFrame(engine, screenshot, *typing); });
        });
}

}  // namespace lexitorn
