// A sound as floating-point samples, the filters and sources the three sounds are built from, and the
// finishing and writing that every sound goes through.
#pragma once

#include <string>
#include <vector>

#include "noise.h"

constexpr int SAMPLE_RATE = 44100;

struct Sound {
    std::vector<double> samples;

    explicit Sound(double seconds) : samples(static_cast<size_t>(seconds * SAMPLE_RATE + 0.5), 0.0) {}
    size_t size() const { return samples.size(); }
    static double time(size_t i) { return static_cast<double>(i) / SAMPLE_RATE; }
};

// Two-pole state-variable filter (trapezoidal form), stable while its cutoff moves from sample to sample,
// which the sweeps of every sound need.
struct Svf {
    double state1 = 0.0, state2 = 0.0;

    struct Outputs {
        double low, band, high;
    };
    // One sample through the filter at the given cutoff (Hz) and resonance (q: 0.5 soft, 5 ringing).
    Outputs step(double input, double cutoffHz, double q);
};

// Exponential glide from `from` to `to` as t goes from 0 to `duration` (the shape of a pitch sweep).
double glide(double from, double to, double t, double duration);

// Makes the sound ready to write: removes any DC offset, fades in and out over the given times so that it
// starts and ends at silence, and scales it so that its highest peak sits at peakDb dBFS.
void finishSound(Sound& sound, double fadeInSeconds, double fadeOutSeconds, double peakDb);

// Writes the sound as a mono 16-bit PCM WAV file; stops the program on failure.
void writeWav(const std::string& path, const Sound& sound);
