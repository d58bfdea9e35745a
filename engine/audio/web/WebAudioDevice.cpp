#include "engine/audio/web/WebAudioDevice.h"

#include <emscripten.h>

// clang-format off
// The audio context is made on the player's first tap or key, before the game sees it (so
// that tap's own sound plays): made earlier it could not play anyway, and making one costs
// the page's start a quarter of a second. window.lexitornSound counts the sounds started.
EM_JS(void, lexi_audio_init, (), {
    if (Module.lexiAudio) return;
    const audio = { ctx: null, buffers: new Map(), source: null, shots: new Set() };
    Module.lexiAudio = audio;
    window.lexitornSound = { started: 0 };
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    const resume = () => {
        if (!audio.ctx) audio.ctx = new Ctx();
        if (audio.ctx.state !== "running") audio.ctx.resume();
    };
    for (const type of ["pointerdown", "touchstart", "touchend", "keydown"])
        window.addEventListener(type, resume, { capture: true });
});
EM_JS(int, lexi_audio_upload, (double id, const float* samples, int count, int rate), {
    const audio = Module.lexiAudio;
    if (!audio || !audio.ctx || count <= 0) return 0;
    const buffer = audio.ctx.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    audio.buffers.set(id, buffer);
    return 1;
});
EM_JS(void, lexi_audio_play, (double id, double volume, double rate, int replace), {
    const audio = Module.lexiAudio;
    if (!audio || !audio.ctx || audio.ctx.state !== "running") return;
    const buffer = audio.buffers.get(id);
    if (!buffer) return;
    const source = audio.ctx.createBufferSource();
    source.buffer = buffer;
    source.playbackRate.value = rate;
    const gain = audio.ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(audio.ctx.destination);
    if (replace) {
        if (audio.source) audio.source.stop();
        audio.source = source;
    } else {
        audio.shots.add(source);
        source.onended = () => audio.shots.delete(source);
    }
    source.start();
    window.lexitornSound.started += 1;
});
EM_JS(void, lexi_audio_stop, (), {
    const audio = Module.lexiAudio;
    if (!audio) return;
    if (audio.source) audio.source.stop();
    audio.source = null;
    for (const s of audio.shots) s.stop();
    audio.shots.clear();
});
// clang-format on

namespace engine::audio {

WebAudioDevice::WebAudioDevice() {
    lexi_audio_init();
}

WebAudioDevice::~WebAudioDevice() {
    lexi_audio_stop();
}

void WebAudioDevice::upload(const AudioClip& clip) {
    if (uploaded_.count(clip.id())) return;
    // Before the first tap there is no context to hold the samples: they go on the next play.
    if (lexi_audio_upload(static_cast<double>(clip.id()), clip.samples().data(),
                          static_cast<int>(clip.samples().size()), AudioClip::kSampleRate))
        uploaded_.insert(clip.id());
}

void WebAudioDevice::playOneShot(const AudioClip& clip, float volume) {
    upload(clip);
    lexi_audio_play(static_cast<double>(clip.id()), volume, 1.0, 0);
}

void WebAudioDevice::play(const AudioClip& clip, float pitch, float volume) {
    upload(clip);
    // A zero, negative or NaN pitch falls back to normal speed; 2 plays an octave higher in half
    // the time.
    lexi_audio_play(static_cast<double>(clip.id()), volume, pitch > 0 ? pitch : 1.0f, 1);
}

void WebAudioDevice::stop() {
    lexi_audio_stop();
}

}  // namespace engine::audio
