#include "platform/sound.h"
#include "platform/sound_requests.h"

#include <emscripten.h>

#include <vector>

#include "app/asset_check.h"

namespace {

const char* const WAVE_FILES[] = {"Laser.wav", "EnergyBang.wav", "Destruct.wav"};

bool started = false;

// The page's one audio context and the three waves decoded in it. Browsers start a page's audio only once
// the player has pressed a key or a button on it: the context is resumed on such a gesture (the one that
// starts the play from the page's start screen is the first), and until then nothing is played, as the desktop game is silent until its sound
// system is ready. A wave is decoded once, here, from bytes that passed the game's own check; one that
// fails to decode stays silent.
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
    // Only a gesture's end counts as one (a touch's start does not), and a resume asked for may not take:
    // every gesture asks again until the context runs.
    const GESTURES = ["pointerup", "touchend", "click", "keydown"];
    const context = sound.context;
    const allow = () => {
        sound.allowed = true;
        if (context.state !== "running")
            context.resume().catch(() => {});
    };
    const stopWhenRunning = () => {
        if (context.state !== "running")
            return;
        for (const type of GESTURES)
            window.removeEventListener(type, allow, true);
    };
    context.addEventListener("statechange", stopWhenRunning);
    // A key pressed while the page was loading already counts.
    if (navigator.userActivation && navigator.userActivation.hasBeenActive)
        allow();
    // Before the game's own handlers, so the key that first fires is heard.
    for (const type of GESTURES)
        window.addEventListener(type, allow, true);
    stopWhenRunning();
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
    // Before the sound system is started there is nothing to play: the shot is silent, as on the desktop.
    const sound = Module.orbellanSound;
    if (!sound || !sound.allowed)
        return;
    const wave = sound.waves[UTF8ToString(name)];
    if (!wave)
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
