#include "platform/sound.h"
#include "platform/sound_requests.h"

#include <emscripten.h>

#include <vector>

#include "app/asset_check.h"

namespace {

const char* const WAVE_FILES[] = {"Laser.wav", "EnergyBang.wav", "Destruct.wav"};

bool started = false;

// The page's one audio context and the three waves decoded in it. Browsers start a page's audio only once
// the player has pressed a key or a button on it: the context is resumed on the first one, and until then
// nothing is played, as the desktop game is silent until its sound system is ready. A wave is decoded once,
// here, from bytes that passed the game's own check; one that fails to decode stays silent.
EM_JS(void, openAudio, (), {
    const sound = { context: null, waves: {}, playing: null, allowed: false, played: 0, lastPlayed: "" };
    Module.orbellanSound = sound;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext)
        return;
    try {
        sound.context = new AudioContext();
    } catch (error) {
        return;
    }
    const allow = () => {
        sound.allowed = true;
        sound.context.resume().catch(() => {});
        for (const type of ["keydown", "mousedown", "pointerdown", "touchstart"])
            window.removeEventListener(type, allow, true);
    };
    // Before the game's own handlers, so the key that first fires is heard.
    for (const type of ["keydown", "mousedown", "pointerdown", "touchstart"])
        window.addEventListener(type, allow, true);
});

EM_JS(void, decodeWave, (const char* name, const unsigned char* bytes, int size), {
    const sound = Module.orbellanSound;
    if (!sound.context)
        return;
    const waveName = UTF8ToString(name);
    // A copy: decoding takes the buffer it is given away.
    const copy = HEAPU8.slice(bytes, bytes + size).buffer;
    sound.context.decodeAudioData(copy).then(buffer => { sound.waves[waveName] = buffer; }, () => {});
});

// One channel: a new sound stops the one still playing. Never waited for.
EM_JS(void, playWave, (const char* name), {
    const sound = Module.orbellanSound;
    const wave = sound.waves[UTF8ToString(name)];
    if (!sound.allowed || !wave)
        return;
    if (sound.playing) {
        try { sound.playing.stop(); } catch (error) {}
    }
    const source = sound.context.createBufferSource();
    source.buffer = wave;
    source.connect(sound.context.destination);
    source.start();
    sound.playing = source;
    sound.played += 1;
    sound.lastPlayed = UTF8ToString(name);
});

}  // namespace

// The browser's audio starts nothing outside the page and writes no file.
void keepAudioLibrariesToThemselves()
{
}

void initSound()
{
    if (started)
        return;
    started = true;
    openAudio();
    std::vector<unsigned char> bytes;
    for (const char* fileName : WAVE_FILES) {
        if (readAssetFile(fileName, bytes) && isSoundWave(bytes.data(), bytes.size()))
            decodeWave(fileName, bytes.data(), static_cast<int>(bytes.size()));
    }
}

void playSound(const char* fileName)
{
    noteSoundRequest(fileName);
    playWave(fileName);
}

// Ready as soon as it is asked for: the browser decodes the waves on its own and plays each once it is.
bool soundReady()
{
    return started;
}

void waitForSound()
{
}
