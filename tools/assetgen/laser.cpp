// The laser: a bright, buzzy tone whose pitch dives from high to low in a fifth of a second, with a
// breath of hiss at the start for the discharge.
#include <cmath>

#include "sounds.h"

namespace {

constexpr double LENGTH = 0.2;          // seconds
constexpr double START_PITCH = 2800.0;  // Hz
constexpr double END_PITCH = 320.0;
constexpr double HARMONIC_LIMIT = 16000.0;
constexpr std::uint64_t HISS_SEED = 0x6c61736572;

// One sample of a sawtooth built only from the harmonics below the limit, so the dive does not alias.
// The top harmonics fade in gently as the pitch falls, rather than switching on with a tick.
double brightSaw(double phase, double pitch)
{
    double sum = 0.0;
    for (int k = 1; k * pitch < HARMONIC_LIMIT; ++k)
        sum += std::sin(k * phase) / k * (1.0 - smoothstep(0.6 * HARMONIC_LIMIT, HARMONIC_LIMIT, k * pitch));
    return sum;
}

}  // namespace

Sound makeLaser()
{
    Sound sound(LENGTH);
    Rng rng(HISS_SEED);
    Svf hissFilter;
    double phase = 0.0, detunedPhase = 0.0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = Sound::time(i);
        // A fast vibrato on the sweep gives the zap its sizzle.
        const double pitch = glide(START_PITCH, END_PITCH, t, LENGTH) * (1.0 + 0.04 * std::sin(2.0 * PI * 45.0 * t));
        phase += 2.0 * PI * pitch / SAMPLE_RATE;
        detunedPhase += 2.0 * PI * pitch * 1.503 / SAMPLE_RATE;
        const double tone = 0.7 * brightSaw(phase, pitch) + 0.3 * std::sin(detunedPhase);
        const double hiss = hissFilter.step(rng.signedUnit(), 7000.0, 0.8).high * std::exp(-t / 0.012);
        const double envelope = std::exp(-t / 0.075);
        sound.samples[i] = envelope * tone + 0.6 * hiss;
    }
    finishSound(sound, 0.002, 0.02, PEAK_DB);
    return sound;
}
