// The destruction: a sharp broadband crack, then a low rumble of noise whose brightness sinks as it rolls
// on for over a second, a sub-bass thump beneath, and debris crackling in the first half.
#include <cmath>

#include "sounds.h"

namespace {

constexpr double LENGTH = 1.3;   // seconds
constexpr std::uint64_t NOISE_SEED = 0x6b61626f6f6d;

}  // namespace

Sound makeDestruct()
{
    Sound sound(LENGTH);
    Rng rng(NOISE_SEED);
    Svf crackFilter, rumbleFilter, rumbleFilter2, debrisFilter;
    double thumpPhase = 0.0, brown = 0.0, debris = 0.0, roll = 0.0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = Sound::time(i);
        const double white = rng.signedUnit();

        const double crack = crackFilter.step(white, 900.0, 0.7).high * std::exp(-t / 0.025);

        // Brown noise (integrated white) low-passed twice with a falling cutoff: the fireball's roar
        // darkening into a rumble. A slow random swell makes it roll instead of hiss.
        brown = 0.995 * brown + 0.1 * white;
        const double cutoff = glide(2200.0, 110.0, t, 0.7);
        const double rumble = rumbleFilter2.step(rumbleFilter.step(brown, cutoff, 0.9).low, cutoff, 0.7).low;
        roll = 0.9995 * roll + 0.0005 * rng.signedUnit() * 40.0;
        const double rumbleEnvelope = (1.0 - std::exp(-t / 0.006)) * std::exp(-t / 0.4) * (1.0 + 0.5 * roll);

        thumpPhase += 2.0 * PI * glide(75.0, 30.0, t, 0.6) / SAMPLE_RATE;
        const double thump = std::sin(thumpPhase) * (1.0 - std::exp(-t / 0.004)) * std::exp(-t / 0.28);

        const double debrisPerSecond = 600.0 * std::exp(-t / 0.25);
        if (rng.uniform() < debrisPerSecond / SAMPLE_RATE)
            debris += rng.signedUnit();
        debris *= 0.96;
        const double rattle = debrisFilter.step(debris, 1400.0, 1.5).band * std::exp(-t / 0.35);

        sound.samples[i] = 0.5 * crack + 2.2 * rumble * rumbleEnvelope + 0.8 * thump + 0.6 * rattle;
    }
    finishSound(sound, 0.003, 0.2, PEAK_DB);
    return sound;
}
