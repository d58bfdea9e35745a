#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

constexpr int kSourceChannel = 0;
constexpr int kOneShotGroup = 1;
// Converted one-shot clips kept at most; the game has a couple of dozen.
constexpr std::size_t kMaxCachedClips = 128;

bool& deviceOpen() {
    static bool open = false;
    return open;
}

int mixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerAudioDevice::Chunk::~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);  // frees the header only; `data` is ours
}

SdlMixerAudioDevice::SdlMixerAudioDevice() {
    if (deviceOpen()) {
        log::error("Sound output is already open elsewhere; this audio device stays silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error(std::string("Cannot open the sound output (") + SDL_GetError() +
                   "); playing without sound");
        return;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log::error(std::string("Cannot open the sound output (") + Mix_GetError() +
                   "); playing without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0 || frequency_ <= 0 ||
        channels_ <= 0) {
        log::error("Sound output has no usable format; playing without sound");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(1 + kOneShotChannels);
    Mix_ReserveChannels(1);  // the source channel is never picked for other sounds
    Mix_GroupChannels(1, kOneShotChannels, kOneShotGroup);
    open_ = true;
    deviceOpen() = true;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);  // nothing may still read a chunk when it is freed
    oneShots_.clear();
    source_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen() = false;
}

std::unique_ptr<AudioDevice> SdlMixerAudioDevice::openOrSilent() {
    auto device = std::make_unique<SdlMixerAudioDevice>();
    if (device->isOpen()) return device;
    return std::make_unique<SilentAudioDevice>();
}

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
    chunk->data.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(chunk->data.data(), mono.data(), bytes);
    std::size_t converted = bytes;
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
    chunk->chunk = Mix_QuickLoad_RAW(chunk->data.data(), static_cast<Uint32>(converted));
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
        if (oneShots_.size() >= kMaxCachedClips) {
            Mix_HaltGroup(kOneShotGroup);
            oneShots_.clear();
        }
        auto chunk = convert(clip, 1.0f);
        if (!chunk) return;
        it = oneShots_.emplace(clip.id(), std::move(chunk)).first;
    }
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        channel = Mix_GroupOldest(kOneShotGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, it->second->chunk, 0) < 0)
        log::error(std::string("Cannot play clip ") + clip.name() + ": " + Mix_GetError());
}

void SdlMixerAudioDevice::play(const AudioClip& clip, float pitch, float volume) {
    if (!open_) return;
    Mix_HaltChannel(kSourceChannel);
    source_.reset();
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    source_ = convert(clip, std::clamp(pitch, 0.1f, 3.0f));
    if (!source_) return;
    Mix_Volume(kSourceChannel, mixVolume(volume));
    if (Mix_PlayChannel(kSourceChannel, source_->chunk, 0) < 0)
        log::error(std::string("Cannot play clip ") + clip.name() + ": " + Mix_GetError());
}

void SdlMixerAudioDevice::stop() {
    if (open_) Mix_HaltChannel(-1);
}

int SdlMixerAudioDevice::playingChannels() const {
    return open_ ? Mix_Playing(-1) : 0;
}

bool SdlMixerAudioDevice::sourcePlaying() const {
    return open_ && Mix_Playing(kSourceChannel) != 0;
}

}  // namespace engine::audio
