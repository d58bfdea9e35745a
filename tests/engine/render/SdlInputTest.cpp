/*
 * Feeds hand-made SDL events into the input translator and a window, then checks what the engine
 * receives. Translated events wait in the engine's input until beginFrame() makes them readable as
 * that frame's events, so the translator tests translate first, begin a frame and then look.
 * Pointer positions come out in pixels of the drawable area, whichever unit the SDL event used.
 * The window test instead pumps SDL's own queue and checks text input and quitting around that
 * call.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/headless/Driver.h"
#include "engine/render/Window.h"
#include "engine/render/sdl/InputTranslator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

using namespace engine;
using engine::render::sdl::InputTranslator;

namespace {

// The event starts zeroed, so unset fields are 0; which names the mouse, and SDL_TOUCH_MOUSEID
// there marks events SDL derived from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here, unlike
// the mouse helper's window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

TEST(SdlInput, MouseTouchKeysAndTextBecomeEngineInput) {
    headless::Driver d;
    InputTranslator t;
    t.setSizes({500, 1000}, {1000, 2000});  // a high-DPI window: two pixels per point
    using O = InputTranslator::Outcome;

    // Mouse points are doubled to (200, 400), while the finger at (0.5, 0.25) is multiplied by the
    // pixel size 1000 by 2000 to (500, 500).
    EXPECT_EQ(t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), d.engine()), O::Input);
    // Mouse events SDL makes up from touches are dropped.
    EXPECT_EQ(t.translate(mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                          d.engine()),
              O::None);
    // Touches get the lowest free id from 0.
    t.translate(finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f), d.engine());
    t.translate(finger(SDL_FINGERDOWN, 502, 0.1f, 0.1f), d.engine());
    // Finger 501 holds id 0 and 502 holds id 1; lifting 501 frees 0, which 503 then takes. Finger
    // 999 never went down, so its motion has no id and is dropped.
    t.translate(finger(SDL_FINGERUP, 501, 0.5f, 0.25f), d.engine());
    t.translate(finger(SDL_FINGERDOWN, 503, 0.2f, 0.2f), d.engine());
    EXPECT_EQ(t.translate(finger(SDL_FINGERMOTION, 999, 0.2f, 0.2f), d.engine()), O::None);
    // Keys: Escape and the phone's back key are the same; repeats only for editing keys;
    // letters are keys of their own (a held one does not repeat); keys the game has no use
    // for are dropped.
    t.translate(key(SDL_KEYDOWN, SDLK_AC_BACK), d.engine());
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_ESCAPE, true), d.engine()), O::None);
    t.translate(key(SDL_KEYDOWN, SDLK_BACKSPACE, true), d.engine());
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_q), d.engine()), O::Input);
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_q, true), d.engine()), O::None);
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_F1), d.engine()), O::None);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
    t.translate(text, d.engine());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(t.translate(quit, d.engine()), O::Quit);

    d.engine().input().beginFrame();
    const auto& ev = d.engine().input().frameEvents();
    // Five pointer events, three keys and one text make nine; dropped events and the quit leave
    // nothing here. ASSERT guards the indexing that follows.
    ASSERT_EQ(ev.size(), 9u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::PointerDown);
    // The mouse uses -1 so it cannot collide with touch ids, which start at 0.
    EXPECT_EQ(ev[0].pointerId, -1);
    EXPECT_EQ(ev[0].position, (Vec2{200, 400}));
    EXPECT_EQ(ev[1].pointerId, 0);
    EXPECT_EQ(ev[1].position, (Vec2{500, 500}));
    EXPECT_EQ(ev[2].pointerId, 1);
    EXPECT_EQ(ev[3].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(ev[3].pointerId, 0);
    EXPECT_EQ(ev[4].pointerId, 0);  // the freed id is used again
    EXPECT_EQ(ev[5].key, Key::Escape);
    EXPECT_EQ(ev[6].key, Key::Backspace);
    EXPECT_EQ(ev[7].key, Key::Q);
    EXPECT_EQ(ev[8].text, "h\xC3\xA9");
    EXPECT_TRUE(d.engine().input().keyDown(Key::Escape));
    // Fingers 502 and 503 are still down; the pressed mouse button does not count as a touch.
    EXPECT_EQ(d.engine().input().touchCount(), 2);
}

TEST(SdlInput, TheWheelBecomesWheelEventsSummedPerFrame) {
    headless::Driver d;
    InputTranslator t;
    t.setSizes({500, 1000}, {1000, 2000});
    auto wheel = [](int y, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.which = which;
        return e;
    };
    using O = InputTranslator::Outcome;
    EXPECT_EQ(t.translate(wheel(-2, SDL_MOUSEWHEEL_NORMAL), d.engine()), O::Input);
    // A "natural" wheel reports the other way round; the engine's sign is the same for both.
    EXPECT_EQ(t.translate(wheel(3, SDL_MOUSEWHEEL_FLIPPED), d.engine()), O::Input);
    EXPECT_EQ(t.translate(wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), d.engine()), O::None);

    d.engine().input().beginFrame();
    const auto& ev = d.engine().input().frameEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::Wheel);
    EXPECT_EQ(ev[0].wheel, (Vec2{0, -2}));
    EXPECT_EQ(ev[1].wheel, (Vec2{0, -3}));
    // The delta is the sum of the frame's events, -2 + -3, and the next beginFrame() without new
    // events resets it to zero.
    EXPECT_EQ(d.engine().input().wheelDelta(), (Vec2{0, -5}));
    d.engine().input().beginFrame();
    EXPECT_EQ(d.engine().input().wheelDelta(), (Vec2{0, 0}));
}

TEST(SdlWindow, OpensDrawsAndMapsScreenFacts) {
    headless::Driver d;
    render::Window w;
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(Screen::width(), static_cast<int>(w.drawableSize().x));
    EXPECT_EQ(Screen::height(), static_cast<int>(w.drawableSize().y));
    w.attach(d.engine());
    d.step();  // draws through the render hook

    Screen::setNeverSleep(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::setNeverSleep(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    // Text input runs only while an input field has the focus.
    Object* canvas = ui::createCanvas();
    auto* field = createObject("field", canvas)->addComponent<ui::InputField>();
    EXPECT_TRUE(w.pumpEvents(d.engine()));
    EXPECT_FALSE(SDL_IsTextInputActive());
    field->activateInputField();
    w.pumpEvents(d.engine());
    EXPECT_TRUE(SDL_IsTextInputActive());
    field->deactivateInputField();
    w.pumpEvents(d.engine());
    EXPECT_FALSE(SDL_IsTextInputActive());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent copies the event into the queue. Pumping it both returns false and marks the
    // engine as asked to quit.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(w.pumpEvents(d.engine()));
    EXPECT_TRUE(d.engine().quitRequested());
}
