// The energy bang: a thump that drops in pitch under a burst of electric buzz and a shower of crackling
// sparks that thins out as the impact dies.
#include <cmath>

#include "sounds.h"

namespace {

constexpr double LENGTH = 0.4;   // seconds
constexpr std::uint64_t NOISE_SEED = 0x656e65726779;

}  // namespace

Sound makeEnergyBang()
{
    Sound sound(LENGTH);
    Rng rng(NOISE_SEED);
    Svf buzzFilter, sparkFilter;
    double thumpPhase = 0.0, spark = 0.0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = Sound::time(i);
        thumpPhase += 2.0 * PI * glide(190.0, 45.0, t, 0.25) / SAMPLE_RATE;
        const double thump = std::sin(thumpPhase) * std::exp(-t / 0.07);

        // Noise through a resonant band that slides down, chopped by a 110 Hz square: the energy's buzz.
        const double band = buzzFilter.step(rng.signedUnit(), glide(2600.0, 700.0, t, LENGTH), 3.0).band;
        const double chop = std::sin(2.0 * PI * 110.0 * t) > 0.0 ? 1.0 : 0.35;
        const double buzz = band * chop * std::exp(-t / 0.11);

        // Sparks: random clicks, thousands a second at the hit and a few hundred by the end, each one
        // ringing briefly in a high band.
        const double sparksPerSecond = 200.0 + 3500.0 * std::exp(-t / 0.08);
        if (rng.uniform() < sparksPerSecond / SAMPLE_RATE)
            spark += rng.signedUnit() * std::exp(-t / 0.2);
        spark *= 0.93;
        const double crackle = sparkFilter.step(spark, 3800.0, 2.0).band;

        sound.samples[i] = 0.9 * thump + 1.1 * buzz + 1.6 * crackle;
    }
    finishSound(sound, 0.002, 0.04, PEAK_DB);
    return sound;
}
