#pragma once
// Building blocks for synthesised sound: oscillators, sweeps, noise, envelopes, simple
// filters and mixing, all on mono float buffers at AudioClip::kSampleRate. Everything is
// deterministic (noise takes a seed), so a clip sounds the same in every run.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine::audio::synth {

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(int midiNote);
std::size_t sampleCount(double seconds);

Buffer silence(double seconds);
// A steady tone. Square and saw are band-limited (no aliasing whistle at high notes).
Buffer tone(double hz, double seconds, Wave wave = Wave::Sine, float amplitude = 1.0f);
// A tone that glides from `fromHz` to `toHz` (on a musical, exponential curve).
Buffer chirp(double fromHz, double toHz, double seconds, Wave wave = Wave::Sine,
             float amplitude = 1.0f);
// White noise in [-amplitude, amplitude].
Buffer noise(double seconds, std::uint32_t seed, float amplitude = 1.0f);
// A struck-bell tone: a few inharmonic partials, each fading at its own rate.
Buffer bell(double hz, double seconds, float amplitude = 1.0f);

// Attack, decay to the sustain level, and a release that ends the buffer at zero.
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
};
void applyEnvelope(Buffer& buffer, const Envelope& envelope);
// A plucked shape: a short linear attack, then an exponential fade with the given half-life.
void applyDecay(Buffer& buffer, double halfLifeSeconds, double attackSeconds = 0.002);
// Amplitude wobble (tremolo) of the given rate and depth in [0, 1].
void applyTremolo(Buffer& buffer, double hz, double depth);
// One-pole filters; enough to soften noise or take the edge off a square wave.
void lowPass(Buffer& buffer, double cutoffHz);
void highPass(Buffer& buffer, double cutoffHz);

// Adds `source` into `target` starting at `atSeconds`, growing `target` when needed.
void mixInto(Buffer& target, const Buffer& source, double atSeconds, float gain = 1.0f);
Buffer concat(std::initializer_list<Buffer> parts);
// Scales so the loudest sample has magnitude `peak` (a silent buffer stays silent).
void normalize(Buffer& buffer, float peak);
// Short linear fades at both ends, so a clip never starts or stops with a click.
void fadeEdges(Buffer& buffer, double seconds);

// Plays `source` faster (ratio > 1, higher and shorter) or slower (ratio < 1) by linear
// interpolation; the result has about size / ratio samples. Ratio is clamped to [0.05, 20].
Buffer resample(const Buffer& source, double ratio);

}  // namespace engine::audio::synth
