/*
 * Checks sound synthesis, the named sound clips, the clip registry and the playback devices. The
 * synthesis tests build sample buffers and measure them with measuredHz and peak, so they judge
 * the signal by its pitch and level. The device tests run without speakers: one part reads the
 * records of a silent device, the other runs the SDL mixer on a driver picked through an
 * environment variable. The current device and the shared registry are process-wide state, so the
 * test that changes the current device resets it before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipRegistry.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/audio/SoundClips.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace engine::audio;
namespace synth = engine::audio::synth;

namespace {

// Held as a double so that divisions by the rate keep their fractions.
constexpr double kRate = AudioClip::kSampleRate;

// Upward zero crossings per second: the frequency of a plain periodic signal.
double measuredHz(const synth::Buffer& b, std::size_t from = 0, std::size_t to = 0) {
    // A zero end stands for the whole buffer, so a window cannot be asked to end at sample 0.
    if (to == 0) to = b.size();
    int crossings = 0;
    // Starts one sample in because each step looks back at its predecessor. A wave that begins at
    // zero has no negative sample before its first cycle, so one second of 440 Hz may count 439.
    for (std::size_t i = from + 1; i < to; ++i)
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++crossings;
    // The resolution is one crossing per window: 1 Hz over a second, but 10 Hz over a tenth of a
    // second. Callers choose their tolerances to match.
    return crossings * kRate / static_cast<double>(to - from);
}

// Largest magnitude, 0 for an empty buffer. A NaN sample does not show here, because std::max
// keeps p when the comparison is false.
float peak(const synth::Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

TEST(Synth, TonesHaveTheirFrequencyForEveryWave) {
    for (const auto wave :
         {synth::Wave::Sine, synth::Wave::Triangle, synth::Wave::Square, synth::Wave::Saw}) {
        for (const double hz : {220.0, 440.0, 1760.0}) {
            const auto b = synth::tone(hz, 1.0, wave, 0.5f);
            ASSERT_EQ(b.size(), 44100u);
            // One percent covers the wave itself and the extra 1 covers a crossing lost at the
            // edge: 440 Hz may be off by 5.4.
            EXPECT_NEAR(measuredHz(b), hz, hz * 0.01 + 1) << static_cast<int>(wave);
            EXPECT_LE(peak(b), 0.5f * 1.2f);
            EXPECT_GE(peak(b), 0.5f * 0.8f);
        }
    }
    // Twelve notes double the frequency: 69 is 440 Hz, 81 is 880 Hz, and 60 lies nine notes lower
    // at 440 * 2^(-9/12), about 261.63 Hz.
    EXPECT_NEAR(synth::noteHz(69), 440.0, 1e-9);
    EXPECT_NEAR(synth::noteHz(81), 880.0, 1e-9);
    EXPECT_NEAR(synth::noteHz(60), 261.6256, 1e-3);
}

TEST(Synth, ChirpGlidesBetweenItsEnds) {
    const auto b = synth::chirp(200, 1600, 1.0);
    const std::size_t tenth = b.size() / 10;
    // The glide multiplies the pitch evenly over time, by 8 in all. The first tenth averages about
    // its midpoint, 200 * 8^0.05 or 222 Hz, and the last about 1442 Hz. A straight-line glide
    // would give 270 and 1530, outside both tolerances.
    EXPECT_NEAR(measuredHz(b, 0, tenth), 200 * std::pow(8.0, 0.05), 25);
    EXPECT_NEAR(measuredHz(b, b.size() - tenth, b.size()), 1600 * std::pow(8.0, -0.05), 60);
}

TEST(Synth, NoiseIsRepeatableBySeed) {
    const auto a = synth::noise(0.1, 7), b = synth::noise(0.1, 7), c = synth::noise(0.1, 8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The 0.0 start value makes the sum run in double; an integer 0 would cut every partial sum to
    // a whole number.
    const double mean = std::accumulate(a.begin(), a.end(), 0.0) / a.size();
    EXPECT_NEAR(mean, 0.0, 0.05);
    EXPECT_LE(peak(a), 1.0f);
}

TEST(Synth, EnvelopeDecayAndEdges) {
    // A square wave keeps nearly the same magnitude throughout, so its peaks show the envelope and
    // not the wave.
    auto b = synth::tone(440, 0.5, synth::Wave::Square);
    // Attack, decay, sustain level and release: over 0.5 s the level rises until 0.1, falls to
    // half by 0.2, holds until 0.4 and then fades to zero.
    synth::applyEnvelope(b, {0.1, 0.1, 0.5, 0.1});
    EXPECT_LT(std::fabs(b.front()), 0.01f);
    EXPECT_LT(std::fabs(b.back()), 0.01f);
    // Attack rises, sustain holds at half, release falls.
    const auto level = [&](double t) {
        // Takes the peak of 200 samples, about two periods of 440 Hz. The window must fit in the
        // buffer, so t has to stay below about 0.495 here.
        const auto i = static_cast<std::size_t>(t * kRate);
        float m = 0;
        for (std::size_t k = i; k < i + 200; ++k) m = std::max(m, std::fabs(b[k]));
        return m;
    };
    EXPECT_NEAR(level(0.05), 0.5f, 0.05f);
    EXPECT_NEAR(level(0.3), 0.5f, 0.05f);
    // Halfway through the release the sustain level of 0.5 has dropped to about 0.25.
    EXPECT_LT(level(0.45), 0.3f);

    auto d = synth::tone(440, 0.3);
    // The second argument acts as a half-life: the two windows below start 2205 samples, or 0.05
    // s, apart, and the later peak is half the earlier one.
    synth::applyDecay(d, 0.05);
    const auto p1 = *std::max_element(d.begin() + 2205, d.begin() + 2405);  // 0.05 s
    const auto p2 = *std::max_element(d.begin() + 4410, d.begin() + 4610);  // 0.10 s
    EXPECT_NEAR(p2 / p1, 0.5f, 0.05f);
}

TEST(Synth, ResampleChangesPitchAndLength) {
    const auto b = synth::tone(440, 1.0);
    const auto up = synth::resample(b, 2.0);
    const auto down = synth::resample(b, 0.5);
    // A ratio of 2 reads the samples twice as fast, leaving about 22050 of them at 880 Hz; 0.5
    // leaves about 88200 at 220 Hz.
    EXPECT_NEAR(static_cast<double>(up.size()), b.size() / 2.0, 2);
    EXPECT_NEAR(static_cast<double>(down.size()), b.size() * 2.0, 2);
    EXPECT_NEAR(measuredHz(up), 880, 10);
    EXPECT_NEAR(measuredHz(down), 220, 5);
    EXPECT_TRUE(synth::resample({}, 1.5).empty());
    // A NaN ratio must not reach the size calculation; the result keeps the input's length.
    EXPECT_EQ(synth::resample(b, std::nan("")).size(), b.size());
}

TEST(Synth, MixGrowsTheTargetAndNormalizeScales) {
    synth::Buffer target(10, 0.1f);
    // The start time is in seconds, so 15 / kRate means sample 15. Ten samples from there grow the
    // target to 25, with zeros at 10 to 14, and sample 20 becomes 0.2 * 0.5 = 0.1.
    synth::mixInto(target, synth::Buffer(10, 0.2f), 15.0 / kRate, 0.5f);
    ASSERT_EQ(target.size(), 25u);
    EXPECT_FLOAT_EQ(target[5], 0.1f);
    EXPECT_FLOAT_EQ(target[12], 0.0f);
    EXPECT_FLOAT_EQ(target[20], 0.1f);
    synth::normalize(target, 0.9f);
    EXPECT_FLOAT_EQ(peak(target), 0.9f);
    synth::Buffer quiet(5, 0.0f);
    // Silence has a peak of 0 and no scale can lift it. A division by that peak would leave NaN,
    // which fails the comparison below.
    synth::normalize(quiet, 0.9f);
    EXPECT_EQ(quiet, synth::Buffer(5, 0.0f));
}

TEST(SoundClips, OneClipPerFieldOfTheSoundPlayerInFieldOrder) {
    // Order and spelling both count, so adding, renaming or moving a clip means changing this list
    // too.
    EXPECT_EQ(soundClipNames(),
              (std::vector<std::string>{
                  "buttonClick",  "letterTouch", "correct",      "wrong",       "tick",
                  "end",          "keyowrd",     "winner",       "achievement", "alreadyFound",
                  "rotate",       "starRain",    "hint",         "coin",        "firework",
                  "rareWord",     "hintWin",     "gameComplete", "coinCollect", "boardHighScore",
                  "levelSuccess", "levelFailed"}));
}

TEST(SoundClips, EveryClipIsShortCleanAndDistinct) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const auto& name : soundClipNames()) {
        SCOPED_TRACE(name);
        auto clip = makeSoundClip(name);
        // Stops the test here, since the lines below read through the pointer.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        const auto& s = clip->samples();
        EXPECT_GE(clip->duration(), 0.02);
        EXPECT_LE(clip->duration(), 2.0);
        EXPECT_GE(peak(s), 0.5f);
        // The extra 0.0001 leaves room for float rounding around a peak of 0.9.
        EXPECT_LE(peak(s), 0.9001f);
        // No click at either end.
        EXPECT_LT(std::fabs(s.front()), 0.02f);
        EXPECT_LT(std::fabs(s.back()), 0.02f);
        // Catches the NaN samples that peak passes over, and stops at the first so that a broken
        // clip does not report thousands of lines.
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
        // Deterministic: the same clip every run.
        EXPECT_EQ(makeSoundClip(name)->samples(), s);
        clips.push_back(clip);
    }
    // No two clips are alike: their sample correlation stays well below that of a copy.
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            const auto& a = clips[i]->samples();
            const auto& b = clips[j]->samples();
            // Only the shared length can be compared sample by sample; the difference in length is
            // judged separately by lengthRatio.
            const std::size_t n = std::min(a.size(), b.size());
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t k = 0; k < n; ++k) {
                ab += a[k] * b[k];
                aa += a[k] * a[k];
                bb += b[k] * b[k];
            }
            // Dividing by both energies makes the result independent of loudness: a copy at half
            // volume still gives 1. The small constant keeps the division defined when a clip is
            // silent.
            const double correlation = ab / std::sqrt(aa * bb + 1e-12);
            const double lengthRatio = static_cast<double>(n) / std::max(a.size(), b.size());
            // A pair fails only when it is alike in both ways. Clips of 0.5 s and 1 s have a ratio
            // of 0.5 and pass whatever their correlation.
            EXPECT_TRUE(correlation < 0.8 || lengthRatio < 0.8)
                << clips[i]->name() << " vs " << clips[j]->name() << ": " << correlation;
        }
    }
}

TEST(SoundClips, UnknownNameGivesNothingAndOneErrorLine) {
    engine::LogCapture log;
    EXPECT_EQ(makeSoundClip("trumpet"), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(ClipRegistry, SharedRegistryHoldsTheSoundClipsByName) {
    auto& shared = ClipRegistry::shared();
    for (const auto& name : soundClipNames()) {
        ASSERT_TRUE(shared.has(name)) << name;
        EXPECT_EQ(shared.find(name)->name(), name);
    }
    // A separate registry starts empty, so "tick" is missing here although the shared one holds
    // it.
    ClipRegistry registry;
    engine::LogCapture log;
    EXPECT_EQ(registry.find("tick"), nullptr);
    EXPECT_TRUE(log.has("Unknown audio clip tick"));
    registry.add(std::make_shared<const AudioClip>("tick", std::vector<float>{0.5f}));
    registry.add(std::make_shared<const AudioClip>("tick", std::vector<float>{0.25f, 2.0f}));
    // A null clip is ignored, as the single name below shows.
    registry.add(nullptr);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"tick"});
    // The newer clip replaced the older; samples are kept within [-1, 1].
    EXPECT_EQ(registry.find("tick")->samples(), (std::vector<float>{0.25f, 1.0f}));
}

TEST(AudioDevice, SilentDeviceIsCurrentByDefaultAndRecordsEveryPlay) {
    // Null brings back the silent device. The exact list of plays below needs one without earlier
    // records.
    AudioDevice::setCurrent(nullptr);
    auto* silent = dynamic_cast<SilentAudioDevice*>(&AudioDevice::current());
    ASSERT_NE(silent, nullptr);

    const AudioClip click("buttonClick", synth::tone(1000, 0.01));
    const AudioClip touch("letterTouch", synth::tone(500, 0.01));
    AudioDevice::current().playOneShot(click, 0.5f);
    AudioDevice::current().playOneShot(click, 0.5f);
    // The second argument is the pitch here but the volume in playOneShot, which is why the
    // records below differ in which field stays at 1.
    AudioDevice::current().play(touch, 1.03f);
    AudioDevice::current().stop();
    EXPECT_EQ(silent->plays(), (std::vector<PlayRecord>{
                                   {"buttonClick", 0.5f, 1.0f, PlayKind::OneShot},
                                   {"buttonClick", 0.5f, 1.0f, PlayKind::OneShot},
                                   {"letterTouch", 1.0f, 1.03f, PlayKind::Replace},
                               }));
    EXPECT_EQ(silent->stopCount(), 1);

    auto own = std::make_unique<SilentAudioDevice>();
    // setCurrent takes over the unique_ptr, so this plain pointer only borrows the device and is
    // used for comparing addresses.
    SilentAudioDevice* ownPtr = own.get();
    AudioDevice::setCurrent(std::move(own));
    EXPECT_EQ(&AudioDevice::current(), ownPtr);
    AudioDevice::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&AudioDevice::current()), nullptr);
}

// Sets SDL's audio driver variable for one scope and puts the earlier value back at the end.
// Declare it before the device, so that the device is built after the change and destroyed before
// the restoration.
class ScopedAudioDriver {
  public:
    explicit ScopedAudioDriver(const char* driver) {
        // Copies the text at once, because the setenv below may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        // An empty old_ stands for no earlier value, so the variable is removed and not set to an
        // empty text.
        if (old_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }

  private:
    std::string old_;
};

TEST(SdlMixerAudioDevice, OneShotsLayerAndPlayReplacesTheSourceClip) {
    ScopedAudioDriver driver("dummy");  // the sound-free output driver
    engine::LogCapture log;
    SdlMixerAudioDevice device;
    ASSERT_TRUE(device.isOpen()) << (log.lines().empty() ? "" : log.lines()[0].text);
    // Long clips, so that none ends while the test looks.
    const AudioClip longA("a", synth::tone(440, 20.0, synth::Wave::Sine, 0.1f));
    const AudioClip longB("b", synth::tone(660, 20.0, synth::Wave::Sine, 0.1f));

    device.playOneShot(longA, 0.5f);
    device.playOneShot(longA, 0.5f);
    // Two plays of the same clip take a channel each, and neither counts as the source, which
    // belongs to play().
    EXPECT_EQ(device.playingChannels(), 2);
    EXPECT_FALSE(device.sourcePlaying());

    device.play(longB, 1.05f);
    device.play(longA, 0.95f, 0.7f);
    EXPECT_TRUE(device.sourcePlaying());
    EXPECT_EQ(device.playingChannels(), 3);  // the second play replaced the first

    // More one-shots than channels: the oldest give way, the source channel stays.
    for (int i = 0; i < SdlMixerAudioDevice::kOneShotChannels + 3; ++i)
        device.playOneShot(longB, 0.2f);
    // All one-shot channels are busy and the source adds one more, however many one-shots were
    // asked for.
    EXPECT_EQ(device.playingChannels(), SdlMixerAudioDevice::kOneShotChannels + 1);
    EXPECT_TRUE(device.sourcePlaying());

    device.stop();
    EXPECT_EQ(device.playingChannels(), 0);
    EXPECT_EQ(log.errorCount(), 0);

    // Only one device owns the output at a time.
    SdlMixerAudioDevice second;
    // The first device has been stopped but still exists, and it is its lifetime, not its playing,
    // that holds the output.
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(SdlMixerAudioDevice, FallsBackToSilentWhenTheOutputCannotOpen) {
    ScopedAudioDriver driver("no-such-driver");
    engine::LogCapture log;
    auto device = SdlMixerAudioDevice::openOrSilent();
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(device.get()), nullptr);
    // Counted before the next device is built, as that one also fails to open and may log its own
    // error.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("playing without sound"));

    SdlMixerAudioDevice closed;
    EXPECT_FALSE(closed.isOpen());
    closed.playOneShot(AudioClip("x", {0.1f}), 1.0f);  // does nothing, harmlessly
    closed.play(AudioClip("x", {0.1f}), 1.0f);
    EXPECT_EQ(closed.playingChannels(), 0);
}

}  // namespace
