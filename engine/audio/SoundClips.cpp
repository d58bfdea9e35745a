#include "engine/audio/SoundClips.h"

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

using namespace synth;

// Notes by MIDI number: C4 = 60, A4 = 69, C5 = 72, C6 = 84, C7 = 96.
enum Note : int {
    C4 = 60,
    Eb4 = 63,
    G4 = 67,
    A4 = 69,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    Gs5 = 80,
    A5 = 81,
    B5 = 83,
    C6 = 84,
    D6 = 86,
    E6 = 88,
    G6 = 91,
    Gs6 = 92,
    A6 = 93,
    C7 = 96
};

// A plucked note: immediate attack, exponential fade.
Buffer pluck(int note, double seconds, Wave wave, double halfLife, float amplitude = 1.0f) {
    Buffer b = tone(noteHz(note), seconds, wave, amplitude);
    applyDecay(b, halfLife);
    return b;
}

// A held note with a soft start and end.
Buffer held(int note, double seconds, Wave wave, float amplitude = 1.0f) {
    Buffer b = tone(noteHz(note), seconds, wave, amplitude);
    applyEnvelope(b, {0.01, 0.08, 0.75, std::min(0.2, seconds / 3)});
    return b;
}

Buffer softSquare(int note, double seconds, double halfLife, float amplitude = 1.0f) {
    Buffer b = pluck(note, seconds, Wave::Square, halfLife, amplitude);
    lowPass(b, 3500);
    return b;
}

// Peaks at 0.9 times `level`; the levels even out how loud the clips sound (dense,
// buzzy clips get a lower peak than sparse pings) and the player's volume does the rest.
Buffer finish(Buffer b, float level) {
    fadeEdges(b, 0.002);
    normalize(b, 0.9f * level);
    return b;
}

// A crisp tap: a high sine blip over a very short noise transient.
Buffer buttonClick() {
    Buffer b = tone(1800, 0.035);
    applyDecay(b, 0.006, 0.0005);
    Buffer n = noise(0.012, 11, 0.5f);
    highPass(n, 2000);
    applyDecay(n, 0.002, 0.0002);
    mixInto(b, n, 0.0);
    return b;
}

// A soft wooden pluck, quiet enough to repeat on every traced cell.
Buffer letterTouch() {
    Buffer b = pluck(E6, 0.09, Wave::Triangle, 0.02);
    mixInto(b, pluck(E6 + 12, 0.05, Wave::Sine, 0.01), 0.0, 0.25f);
    return b;
}

// Bonus word: a bright rising fifth.
Buffer correct() {
    Buffer b = pluck(G5, 0.16, Wave::Triangle, 0.05);
    mixInto(b, pluck(D6, 0.22, Wave::Triangle, 0.07), 0.09);
    return b;
}

// Invalid word: a gentle low falling "uh-oh", muted square.
Buffer wrong() {
    Buffer b = softSquare(A4 - 12, 0.14, 0.08, 0.8f);
    lowPass(b, 900);
    Buffer second = softSquare(Eb4 - 12, 0.2, 0.1, 0.8f);
    lowPass(second, 800);
    mixInto(b, second, 0.13);
    return b;
}

// Countdown tick: a short woodblock knock.
Buffer tick() {
    Buffer b = tone(1250, 0.03);
    mixInto(b, tone(2500, 0.03, Wave::Sine, 0.3f), 0.0);
    applyDecay(b, 0.005, 0.0005);
    Buffer n = noise(0.008, 23, 0.4f);
    highPass(n, 3000);
    mixInto(b, n, 0.0);
    return b;
}

// Countdown end: a round bell with its octave below, ringing out.
Buffer endOfCountdown() {
    Buffer b = bell(noteHz(A5), 0.9);
    mixInto(b, bell(noteHz(A4), 0.9, 0.6f), 0.0);
    return b;
}

// Target word ("keyowrd" is the sound player's field name): a quick major arpeggio.
Buffer keyowrd() {
    Buffer b;
    const int notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i)
        mixInto(b, pluck(notes[i], 0.3, Wave::Triangle, i == 3 ? 0.1 : 0.05), i * 0.07);
    return b;
}

// Winner: a short brass-like fanfare ending on a held note with vibrato.
Buffer winner() {
    Buffer b;
    const int lead[] = {G4, C5, E5};
    for (int i = 0; i < 3; ++i) mixInto(b, softSquare(lead[i], 0.16, 0.08, 0.7f), i * 0.12);
    Buffer last = chirp(noteHz(G5) * 0.99, noteHz(G5), 0.7, Wave::Saw, 0.6f);
    applyTremolo(last, 6, 0.15);
    lowPass(last, 2500);
    applyEnvelope(last, {0.02, 0.1, 0.8, 0.25});
    mixInto(b, last, 0.36);
    mixInto(b, held(C5, 0.7, Wave::Triangle, 0.4f), 0.36);
    return b;
}

// Achievement: a rising sweep that opens into a sparkling bell.
Buffer achievement() {
    Buffer b = chirp(600, 2400, 0.35, Wave::Sine, 0.6f);
    applyEnvelope(b, {0.05, 0.1, 0.8, 0.05});
    mixInto(b, bell(noteHz(E6), 0.5), 0.33);
    mixInto(b, bell(noteHz(B5), 0.5, 0.5f), 0.36);
    return b;
}

// Already found: two identical soft blips, a polite "had that".
Buffer alreadyFound() {
    Buffer b = pluck(E5, 0.08, Wave::Sine, 0.03);
    mixInto(b, pluck(E5, 0.1, Wave::Sine, 0.03), 0.12);
    return b;
}

// Board twist: a whoosh of filtered noise swelling and fading, with a faint rising glide.
Buffer rotate() {
    Buffer n = noise(0.3, 37, 1.0f);
    lowPass(n, 1200);
    highPass(n, 200);
    applyEnvelope(n, {0.12, 0.05, 0.8, 0.13});
    Buffer glide = chirp(300, 520, 0.3, Wave::Sine, 0.25f);
    applyEnvelope(glide, {0.1, 0.05, 0.8, 0.15});
    mixInto(n, glide, 0.0);
    return n;
}

// Star rain: high pentatonic pings scattered over a second, fading out.
Buffer starRain() {
    const int scale[] = {C6, D6, E6, G6, A6, C7};
    Buffer b = silence(1.2);
    std::uint32_t state = 4242;
    for (int i = 0; i < 16; ++i) {
        state = state * 1664525u + 1013904223u;
        const int note = scale[(state >> 16) % 6];
        const double at = i * 0.055 + ((state >> 8) % 20) * 0.001;
        mixInto(b, bell(noteHz(note), 0.25, 1.0f - i * 0.05f), at);
    }
    return b;
}

// Hint: a shimmering upward glide.
Buffer hint() {
    Buffer b = chirp(500, 1500, 0.35, Wave::Sine);
    applyTremolo(b, 28, 0.5);
    applyEnvelope(b, {0.02, 0.05, 0.8, 0.12});
    return b;
}

// Coin: the familiar two-step "ka-ching" on a muted square.
Buffer coin() {
    Buffer b = softSquare(B5, 0.08, 0.1, 0.8f);
    mixInto(b, softSquare(E6, 0.3, 0.08, 0.8f), 0.075);
    return b;
}

// Firework: a rising whistle, a soft boom and a crackle.
Buffer firework() {
    Buffer whistle = chirp(700, 2100, 0.3, Wave::Sine, 0.35f);
    applyEnvelope(whistle, {0.05, 0.05, 0.9, 0.05});
    Buffer boom = noise(0.9, 51);
    lowPass(boom, 500);
    applyDecay(boom, 0.12, 0.003);
    Buffer crackle = noise(0.6, 77);
    for (std::size_t i = 0; i < crackle.size(); ++i)
        if ((i / 900) % 3 != 0) crackle[i] = 0.0f;  // bursts of grit, not a hiss
    highPass(crackle, 2500);
    applyDecay(crackle, 0.15, 0.01);
    Buffer b = whistle;
    mixInto(b, boom, 0.3);
    mixInto(b, crackle, 0.45, 0.5f);
    return b;
}

// Rare word: a bell arpeggio in E major, higher and brighter than the target word.
Buffer rareWord() {
    Buffer b;
    const int notes[] = {E5, Gs5, B5, E6, Gs6};
    for (int i = 0; i < 5; ++i) mixInto(b, bell(noteHz(notes[i]), 0.4), i * 0.055);
    return b;
}

// A letter opened by a hint: a quick flick up and a clear ping.
Buffer hintWin() {
    Buffer flick = chirp(1000, 2000, 0.06, Wave::Sine, 0.5f);
    applyEnvelope(flick, {0.005, 0.01, 0.9, 0.02});
    Buffer b = flick;
    mixInto(b, bell(noteHz(G6), 0.3), 0.05);
    return b;
}

// Game complete: a little melody that lands on a warm full chord.
Buffer gameComplete() {
    Buffer b;
    const int melody[] = {C5, E5, G5, E5, G5};
    for (int i = 0; i < 5; ++i) mixInto(b, pluck(melody[i], 0.2, Wave::Triangle, 0.06), i * 0.12);
    for (int note : {C5, E5, G5, C6}) mixInto(b, held(note, 0.8, Wave::Triangle, 0.5f), 0.6);
    return b;
}

// Coin collect: a quick ascending run of coin blips.
Buffer coinCollect() {
    Buffer b;
    const int run[] = {C6, D6, E6, G6, A6, C7};
    for (int i = 0; i < 6; ++i) mixInto(b, softSquare(run[i], 0.1, 0.03, 0.7f), i * 0.06);
    return b;
}

// Board high score: two bright chords, the second held.
Buffer boardHighScore() {
    Buffer b;
    for (int note : {F5, A5, C6}) mixInto(b, pluck(note, 0.25, Wave::Saw, 0.08, 0.5f), 0.0);
    Buffer chord;
    for (int note : {G5, C6, E6}) mixInto(chord, held(note, 0.75, Wave::Saw, 0.5f), 0.0);
    lowPass(chord, 3000);
    mixInto(b, chord, 0.22);
    lowPass(b, 4500);
    return b;
}

// Level success: four rising notes, the last one ringing.
Buffer levelSuccess() {
    Buffer b;
    const int notes[] = {G5, A5, B5, D6};
    for (int i = 0; i < 4; ++i)
        mixInto(b, pluck(notes[i], i == 3 ? 0.5 : 0.2, Wave::Sine, i == 3 ? 0.15 : 0.06), i * 0.1);
    for (int i = 0; i < 4; ++i)
        mixInto(b, pluck(notes[i] + 12, 0.15, Wave::Triangle, 0.04, 0.2f), i * 0.1);
    return b;
}

// Level failed: a soft falling minor line that sags at the end.
Buffer levelFailed() {
    Buffer b;
    mixInto(b, held(G4, 0.25, Wave::Triangle), 0.0);
    mixInto(b, held(Eb4, 0.25, Wave::Triangle), 0.25);
    Buffer last = chirp(noteHz(C4), noteHz(C4) * 0.94, 0.6, Wave::Triangle);
    applyEnvelope(last, {0.01, 0.1, 0.7, 0.3});
    mixInto(b, last, 0.5);
    return b;
}

struct Recipe {
    const char* name;
    Buffer (*make)();
    float level;
};

constexpr Recipe kRecipes[] = {
    {"buttonClick", buttonClick, 1.0f},
    {"letterTouch", letterTouch, 1.0f},
    {"correct", correct, 1.0f},
    {"wrong", wrong, 0.65f},
    {"tick", tick, 1.0f},
    {"end", endOfCountdown, 1.0f},
    {"keyowrd", keyowrd, 1.0f},
    {"winner", winner, 0.8f},
    {"achievement", achievement, 1.0f},
    {"alreadyFound", alreadyFound, 0.8f},
    {"rotate", rotate, 1.0f},
    {"starRain", starRain, 1.0f},
    {"hint", hint, 0.7f},
    {"coin", coin, 0.85f},
    {"firework", firework, 1.0f},
    {"rareWord", rareWord, 1.0f},
    {"hintWin", hintWin, 1.0f},
    {"gameComplete", gameComplete, 1.0f},
    {"coinCollect", coinCollect, 0.7f},
    {"boardHighScore", boardHighScore, 1.0f},
    {"levelSuccess", levelSuccess, 0.9f},
    {"levelFailed", levelFailed, 0.7f},
};

}  // namespace

const std::vector<std::string>& soundClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& recipe : kRecipes) out.emplace_back(recipe.name);
        return out;
    }();
    return names;
}

std::shared_ptr<const AudioClip> makeSoundClip(std::string_view name) {
    for (const auto& recipe : kRecipes)
        if (recipe.name == name) {
            const Recipe* r = &recipe;
            return std::make_shared<const AudioClip>(
                r->name,
                std::function<std::vector<float>()>([r] { return finish(r->make(), r->level); }));
        }
    log::error("No sound clip named " + std::string(name));
    return nullptr;
}

}  // namespace engine::audio
