/*
 * Signal helpers for the sounds: a per-sample state-variable filter, an exponential pitch glide, a
 * finishing pass that fades, removes offset and normalises, and a WAV writer built on libsndfile.
 * makeLaser runs finishSound before returning, and writeWav itself does no scaling.
 */
#include "wave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sndfile.h>


Svf::Outputs Svf::step(double input, double cutoffHz, double q)
{
    // g and k are recomputed on every call, so the cutoff may change each sample. At 7000 Hz, g =
    // tan(pi * 7000 / 44100) is about 0.54.
    const double g = std::tan(PI * cutoffHz / SAMPLE_RATE);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - state2;
    const double v1 = a1 * state1 + a2 * v3;
    const double v2 = state2 + a2 * state1 + a3 * v3;
    // The two states carry the filter's memory between calls, so one Svf must take one signal,
    // sample by sample in order.
    state1 = 2.0 * v1 - state1;
    state2 = 2.0 * v2 - state2;
    // Low, band and high pass; the high output is what remains of the input after the other two
    // are taken out.
    return {v2, v1, input - k * v1 - v2};
}

double glide(double from, double to, double t, double duration)
{
    const double progress = t < 0.0 ? 0.0 : (t > duration ? 1.0 : t / duration);
    // Equal ratios in equal times: the laser's 2800 to 320 Hz dive over 0.2 s is about 947 Hz at
    // 0.1 s. Any t past the duration holds `to`.
    return from * std::pow(to / from, progress);
}

void finishSound(Sound& sound, double fadeInSeconds, double fadeOutSeconds, double peakDb)
{
    const size_t count = sound.size();
    // At 44100 Hz a 2 ms fade is 88 samples after truncation.
    const size_t fadeIn = static_cast<size_t>(fadeInSeconds * SAMPLE_RATE);
    const size_t fadeOut = static_cast<size_t>(fadeOutSeconds * SAMPLE_RATE);
    // Raised-cosine ramps at both ends, flat in between.
    std::vector<double> envelope(count, 1.0);
    for (size_t i = 0; i < fadeIn && i < count; ++i)
        envelope[i] = 0.5 - 0.5 * std::cos(PI * i / fadeIn);
    // Multiplying rather than assigning lets the two ramps overlap on a sound shorter than both; i
    // = 0 puts a zero on the last sample.
    for (size_t i = 0; i < fadeOut && i < count; ++i)
        envelope[count - 1 - i] *= 0.5 - 0.5 * std::cos(PI * i / fadeOut);

    // The offset is taken out in the shape of the envelope, so the faded sound sums to exactly zero and
    // still starts and ends at zero.
    double sum = 0.0, envelopeSum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        sound.samples[i] *= envelope[i];
        sum += sound.samples[i];
        envelopeSum += envelope[i];
    }
    const double offset = sum / envelopeSum;
    double peak = 0.0;
    for (size_t i = 0; i < count; ++i) {
        sound.samples[i] -= offset * envelope[i];
        peak = std::fmax(peak, std::fabs(sound.samples[i]));
    }
    // A peakDb of -2 dB gives a peak of about 0.794.
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& sample : sound.samples)
        sample *= gain;
}

void writeWav(const std::string& path, const Sound& sound)
{
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        std::exit(1);
    }
    // Rounded here rather than by the library, so the bytes do not depend on its conversion settings.
    std::vector<short> pcm(sound.size());
    for (size_t i = 0; i < sound.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(sound.samples[i] * 32767.0));
    const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    // A short write or a failed close both end the program with status 1.
    if (written != static_cast<sf_count_t>(pcm.size()) || sf_close(file) != 0) {
        std::fprintf(stderr, "%s: could not write the samples\n", path.c_str());
        std::exit(1);
    }
}
