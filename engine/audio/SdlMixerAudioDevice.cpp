/*
 * Plays clips through SDL_mixer functions looked up at run time. The constructor opens the output
 * and reads back its real format; convert() then turns a clip's samples into a chunk in that
 * format, which playOneShot() caches by clip id and play() holds as the single source chunk. The
 * mixer reads chunk memory while a channel plays, so channels are halted before their chunks are
 * freed. When opening fails, open_ stays false and the public calls do nothing.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// SDL_mixer, loaded when the first device opens: the library and its many codec libraries then
// cost nothing (start-up time, memory) to programs that never play sound, such as screenshots.
struct Mixer {
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_GroupChannels) GroupChannels = nullptr;
    decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltGroup) HaltGroup = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    bool loaded = false;
};

// Loads the library on the first call and keeps the outcome, so a failed load is not tried again
// in this run.
const Mixer& mix() {
    static const Mixer mixer = [] {
        Mixer m;
        void* lib = SDL_LoadObject(LEXITORN_MIXER_LIBRARY);
        if (!lib) return m;
        const auto load = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                SDL_LoadFunction(lib, name));
            return fn != nullptr;
        };
        // The chain stops at the first missing function and leaves the later pointers null. The
        // constructor checks `loaded` before calling through the table, and the other methods rely
        // on open_.
        m.loaded = load(m.AllocateChannels, "Mix_AllocateChannels") &&
                   load(m.CloseAudio, "Mix_CloseAudio") && load(m.FreeChunk, "Mix_FreeChunk") &&
                   load(m.GroupAvailable, "Mix_GroupAvailable") &&
                   load(m.GroupChannels, "Mix_GroupChannels") &&
                   load(m.GroupOldest, "Mix_GroupOldest") &&
                   load(m.HaltChannel, "Mix_HaltChannel") && load(m.HaltGroup, "Mix_HaltGroup") &&
                   load(m.OpenAudio, "Mix_OpenAudio") && load(m.PlayChannel, "Mix_PlayChannel") &&
                   load(m.Playing, "Mix_Playing") && load(m.QuerySpec, "Mix_QuerySpec") &&
                   load(m.QuickLoad_RAW, "Mix_QuickLoad_RAW") &&
                   load(m.ReserveChannels, "Mix_ReserveChannels") && load(m.Volume, "Mix_Volume");
        return m;
    }();
    return mixer;
}

constexpr int kSourceChannel = 0;
constexpr int kOneShotGroup = 1;
// Converted one-shot clips kept at most; the game has a couple of dozen.
constexpr std::size_t kMaxCachedClips = 128;

// Shared by all instances, because SDL_mixer has one global output. Only the instance that set it
// clears it.
bool& deviceOpen() {
    static bool open = false;
    return open;
}

// Maps 0 to 1 onto the mixer's 0 to 128: 0.5 gives 64, and 1.7 is clamped to 128. NaN and infinity
// give silence.
int mixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerAudioDevice::Chunk::~Chunk() {
    if (chunk) mix().FreeChunk(chunk);  // frees the header only; `data` is ours
}

// Each failure after SDL_InitSubSystem undoes the steps already taken, because the destructor
// cleans up only when open_ is set.
SdlMixerAudioDevice::SdlMixerAudioDevice() {
    if (deviceOpen()) {
        log::error("Sound output is already open elsewhere; this audio device stays silent");
        return;
    }
    if (!mix().loaded) {
        log::error(std::string("Cannot load the sound mixer (") + SDL_GetError() +
                   "); playing without sound");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error(std::string("Cannot open the sound output (") + SDL_GetError() +
                   "); playing without sound");
        return;
    }
    if (mix().OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log::error(std::string("Cannot open the sound output (") + Mix_GetError() +
                   "); playing without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The output may differ from what was requested, so convert() works from these values. A zero
    // frequency would also break its division.
    if (mix().QuerySpec(&frequency_, &format_, &channels_) == 0 || frequency_ <= 0 ||
        channels_ <= 0) {
        log::error("Sound output has no usable format; playing without sound");
        mix().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix().AllocateChannels(1 + kOneShotChannels);
    mix().ReserveChannels(1);  // the source channel is never picked for other sounds
    // Channels 1 to 16 form the one-shot group, so searching or halting that group never touches
    // channel 0.
    mix().GroupChannels(1, kOneShotChannels, kOneShotGroup);
    open_ = true;
    deviceOpen() = true;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    if (!open_) return;
    mix().HaltChannel(-1);  // nothing may still read a chunk when it is freed
    // Chunks are released while the mixer is still open, since their destructor calls into it.
    oneShots_.clear();
    source_.reset();
    mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen() = false;
}

std::unique_ptr<AudioDevice> SdlMixerAudioDevice::openOrSilent() {
    auto device = std::make_unique<SdlMixerAudioDevice>();
    if (device->isOpen()) return device;
    return std::make_unique<SilentAudioDevice>();
}

// Returns null when the clip has no samples or a step fails; the callers then play nothing.
std::unique_ptr<SdlMixerAudioDevice::Chunk> SdlMixerAudioDevice::convert(const AudioClip& clip,
                                                                         float pitch) const {
    // Resampling does both jobs at once: the device's rate and the requested pitch.
    const double ratio = static_cast<double>(pitch) * AudioClip::kSampleRate / frequency_;
    const synth::Buffer mono = synth::resample(clip.samples(), ratio);
    if (mono.empty()) return nullptr;

    SDL_AudioCVT cvt;
    const int rc =
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency_, format_, channels_, frequency_);
    if (rc < 0) {
        log::error(std::string("Cannot convert clip ") + clip.name() + ": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = mono.size() * sizeof(float);
    auto chunk = std::make_unique<Chunk>();
    // SDL converts in place and may need more room on the way than the result takes, hence
    // len_mult.
    chunk->data.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(chunk->data.data(), mono.data(), bytes);
    std::size_t converted = bytes;
    // 1 means a conversion is needed. With 0 the float data already matches the device and is used
    // as it stands.
    if (rc == 1) {
        cvt.buf = chunk->data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log::error(std::string("Cannot convert clip ") + clip.name() + ": " + SDL_GetError());
            return nullptr;
        }
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    chunk->data.resize(converted);
    // The mixer keeps this pointer without copying, so `data` must not be resized or freed while
    // the chunk is in use.
    chunk->chunk = mix().QuickLoad_RAW(chunk->data.data(), static_cast<Uint32>(converted));
    if (!chunk->chunk) {
        log::error(std::string("Cannot load clip ") + clip.name() + ": " + Mix_GetError());
        return nullptr;
    }
    return chunk;
}

void SdlMixerAudioDevice::playOneShot(const AudioClip& clip, float volume) {
    if (!open_) return;
    auto it = oneShots_.find(clip.id());
    if (it == oneShots_.end()) {
        // A full cache is emptied as a whole. The one-shots are halted first because their
        // channels may still be reading the cached chunks.
        if (oneShots_.size() >= kMaxCachedClips) {
            mix().HaltGroup(kOneShotGroup);
            oneShots_.clear();
        }
        auto chunk = convert(clip, 1.0f);
        if (!chunk) return;
        it = oneShots_.emplace(clip.id(), std::move(chunk)).first;
    }
    int channel = mix().GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        // All 16 channels are busy, so the sound that started longest ago is cut off for the new
        // one.
        channel = mix().GroupOldest(kOneShotGroup);
        if (channel < 0) return;
        mix().HaltChannel(channel);
    }
    // Volume is set on the channel, so one cached chunk serves every volume.
    mix().Volume(channel, mixVolume(volume));
    if (mix().PlayChannel(channel, it->second->chunk, 0) < 0)
        log::error(std::string("Cannot play clip ") + clip.name() + ": " + Mix_GetError());
}

// Converts anew on each call, since the pitch is baked into the samples. If that fails, the
// previous clip has already been stopped.
void SdlMixerAudioDevice::play(const AudioClip& clip, float pitch, float volume) {
    if (!open_) return;
    mix().HaltChannel(kSourceChannel);
    source_.reset();
    // Zero, negative and non-finite pitches count as 1; others are held to 0.1 to 3, so 5 plays as
    // 3.
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    source_ = convert(clip, std::clamp(pitch, 0.1f, 3.0f));
    if (!source_) return;
    mix().Volume(kSourceChannel, mixVolume(volume));
    if (mix().PlayChannel(kSourceChannel, source_->chunk, 0) < 0)
        log::error(std::string("Cannot play clip ") + clip.name() + ": " + Mix_GetError());
}

void SdlMixerAudioDevice::stop() {
    // -1 addresses all channels. The chunks stay in place for later plays.
    if (open_) mix().HaltChannel(-1);
}

int SdlMixerAudioDevice::playingChannels() const {
    return open_ ? mix().Playing(-1) : 0;
}

bool SdlMixerAudioDevice::sourcePlaying() const {
    return open_ && mix().Playing(kSourceChannel) != 0;
}

}  // namespace engine::audio
