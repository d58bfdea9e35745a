/*
 * Builds sounds out of raw samples: generators return a new buffer, shapers rewrite one in place,
 * and mixing or joining combines several. Times in seconds go through one rounding function, so a
 * generator and a shaper given the same time agree on the sample count. Tones and sweeps share one
 * oscillator, and the bell is layered from such tones. Mixing does not limit the sum, so scaling
 * to a peak belongs after it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine::audio::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = AudioClip::kSampleRate;

// PolyBLEP correction at a discontinuity of a naive waveform: removes most of the aliasing
// of square and saw waves at a cost of a few operations per sample.
double polyBlep(double t, double dt) {
    // t is the phase and dt the phase step per sample, both in cycles, so only samples within one
    // step of the wrap change. At t = 0 the result is -1, which lifts a saw from -1 to 0, the
    // middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Fills `out` with a waveform whose frequency at sample i is hzAt(i).
template <typename HzAt>
Buffer oscillate(std::size_t n, Wave wave, float amplitude, HzAt hzAt) {
    Buffer out(n);
    double phase = 0.0;  // in cycles, [0, 1)
    for (std::size_t i = 0; i < n; ++i) {
        // The ceiling keeps dt below 0.5, so a single subtraction is enough to wrap the phase.
        const double hz = std::clamp(hzAt(i), 1.0, kRate * 0.45);
        const double dt = hz / kRate;
        double v = 0.0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2.0 * kPi * phase);
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
                break;
            case Wave::Triangle:
                // Its overtones fall off fast enough that the plain shape does not alias audibly.
                v = 1.0 - 4.0 * std::fabs(std::fmod(phase + 0.25, 1.0) - 0.5);  // starts at 0
                break;
            case Wave::Square:
                // A square jumps up at phase 0 and down at 0.5, so the second correction is
                // shifted by half a cycle and subtracted.
                v = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) -
                    polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
        }
        out[i] = static_cast<float>(v * amplitude);
        // Adding up the step, instead of multiplying i by the frequency, keeps the wave continuous
        // while a sweep changes hz.
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    return out;
}

}  // namespace

double noteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::size_t sampleCount(double seconds) {
    // The negated test makes NaN yield 0 too, along with zero and negative times.
    if (!(seconds > 0.0)) return 0;
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

Buffer silence(double seconds) {
    return Buffer(sampleCount(seconds), 0.0f);
}

Buffer tone(double hz, double seconds, Wave wave, float amplitude) {
    return oscillate(sampleCount(seconds), wave, amplitude, [hz](std::size_t) { return hz; });
}

Buffer chirp(double fromHz, double toHz, double seconds, Wave wave, float amplitude) {
    const std::size_t n = sampleCount(seconds);
    const double from = std::max(fromHz, 1.0);
    const double ratio = std::max(toHz, 1.0) / from;
    return oscillate(n, wave, amplitude, [=](std::size_t i) {
        // Dividing by n - 1 makes the last sample reach the target frequency; a sweep from 100 to
        // 400 Hz passes 200 halfway.
        const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        return from * std::pow(ratio, t);
    });
}

Buffer noise(double seconds, std::uint32_t seed, float amplitude) {
    Buffer out(sampleCount(seconds));
    // Zero would stay zero through the shifts and xors, so that seed is swapped for a nonzero
    // constant.
    std::uint32_t state = seed ? seed : 0x9E3779B9u;
    for (float& s : out) {
        // xorshift32: tiny, fast and the same on every platform
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = static_cast<float>((state / 4294967295.0) * 2.0 - 1.0) * amplitude;
    }
    return out;
}

Buffer bell(double hz, double seconds, float amplitude) {
    struct Partial {
        double ratio, gain, halfLife;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 0.30}, {2.0, 0.45, 0.16}, {2.76, 0.30, 0.10}, {5.40, 0.12, 0.05}};
    Buffer out = silence(seconds);
    for (const auto& p : kPartials) {
        // The oscillator would clamp such a partial to a wrong pitch, so it is left out.
        if (hz * p.ratio > kRate * 0.45) continue;
        Buffer partial = tone(hz * p.ratio, seconds, Wave::Sine, static_cast<float>(p.gain));
        // The listed half-lives hold for a 0.6 second bell and scale with its length: at 1.2
        // seconds, 0.30 becomes 0.60.
        applyDecay(partial, p.halfLife * std::max(seconds, 0.05) / 0.6, 0.001);
        mixInto(out, partial, 0.0);
    }
    normalize(out, amplitude);
    return out;
}

void applyEnvelope(Buffer& buffer, const Envelope& e) {
    const std::size_t n = buffer.size();
    // Attack claims its samples first, then decay, then release, each limited to what is left, so
    // a short buffer cuts stages rather than overlapping them.
    const std::size_t a = std::min(n, sampleCount(e.attack));
    const std::size_t d = std::min(n - a, sampleCount(e.decay));
    const std::size_t r = std::min(n - a - d, sampleCount(e.release));
    const std::size_t releaseStart = n - r;
    for (std::size_t i = 0; i < n; ++i) {
        double g;
        if (i < a) {
            g = static_cast<double>(i) / static_cast<double>(a);
        } else if (i < a + d) {
            g = 1.0 - (1.0 - e.sustain) * static_cast<double>(i - a) / static_cast<double>(d);
        } else {
            g = e.sustain;
        }
        // The + 1 brings the final sample to zero: a release of 4 samples scales by 0.75, 0.5,
        // 0.25 and 0.
        if (i >= releaseStart && r > 0)
            g *= 1.0 - static_cast<double>(i - releaseStart + 1) / static_cast<double>(r);
        buffer[i] = static_cast<float>(buffer[i] * g);
    }
}

void applyDecay(Buffer& buffer, double halfLifeSeconds, double attackSeconds) {
    const std::size_t a = std::min(buffer.size(), sampleCount(attackSeconds));
    // Applied once per sample, this factor halves the gain after halfLifeSeconds * kRate samples;
    // the floor of 1 avoids dividing by zero.
    const double perSample = std::pow(0.5, 1.0 / std::max(1.0, halfLifeSeconds * kRate));
    double g = 1.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double attack = i < a ? static_cast<double>(i) / static_cast<double>(a) : 1.0;
        buffer[i] = static_cast<float>(buffer[i] * g * attack);
        if (i >= a) g *= perSample;
    }
}

void applyTremolo(Buffer& buffer, double hz, double depth) {
    depth = std::clamp(depth, 0.0, 1.0);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // The gain swings between 1 - depth and 1, starting midway: a depth of 0.4 ranges from 0.6
        // to 1 and begins at 0.8.
        const double lfo = 0.5 + 0.5 * std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate);
        buffer[i] = static_cast<float>(buffer[i] * (1.0 - depth * lfo));
    }
}

void lowPass(Buffer& buffer, double cutoffHz) {
    // x is the share of the previous output that is kept, so a lower cutoff moves it towards 1 and
    // smooths more.
    const double x = std::exp(-2.0 * kPi * std::max(cutoffHz, 1.0) / kRate);
    double y = 0.0;
    for (float& s : buffer) {
        y = (1.0 - x) * s + x * y;
        s = static_cast<float>(y);
    }
}

void highPass(Buffer& buffer, double cutoffHz) {
    Buffer low = buffer;
    lowPass(low, cutoffHz);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] -= low[i];
}

void mixInto(Buffer& target, const Buffer& source, double atSeconds, float gain) {
    const std::size_t start = sampleCount(atSeconds);
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

Buffer concat(std::initializer_list<Buffer> parts) {
    Buffer out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

void normalize(Buffer& buffer, float peak) {
    float loudest = 0.0f;
    for (float s : buffer) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : buffer) s *= scale;
}

void fadeEdges(Buffer& buffer, double seconds) {
    // At most half the buffer, so the two fades never overlap.
    const std::size_t n = std::min(buffer.size() / 2, sampleCount(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        buffer[i] *= g;
        buffer[buffer.size() - 1 - i] *= g;
    }
}

Buffer resample(const Buffer& source, double ratio) {
    if (source.empty()) return {};
    ratio = std::clamp(std::isfinite(ratio) ? ratio : 1.0, 0.05, 20.0);
    // Counts the read positions up to the last sample: 5 samples at ratio 2 give 3, read at 0, 2
    // and 4.
    const auto n = static_cast<std::size_t>(std::floor((source.size() - 1) / ratio)) + 1;
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double pos = static_cast<double>(i) * ratio;
        const auto k = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(k);
        const float a = source[std::min(k, source.size() - 1)];
        const float b = source[std::min(k + 1, source.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace engine::audio::synth
