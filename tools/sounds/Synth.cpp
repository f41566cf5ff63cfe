// Sound recipes; see Synth.h.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sounds {
namespace {

// Turns the name of a sound into samples. synthesise picks a recipe, which sizes the buffer from
// kSampleRate and computes each sample from its time in seconds, mixing oscillators, noise and
// envelopes. Noise generators start from fixed seeds, so a recipe gives the same noise on every
// run. The oscillators take their phase in cycles, not radians; only the direct sine calls
// multiply by kTau.
constexpr double kTau = 6.283185307179586;

struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed) {}
    double next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state, 0 to 16777215, are scaled to the range from -1 up to just
        // below 1. The state wraps at 32 bits by unsigned arithmetic.
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1, repeating with each whole cycle.
double triangle(double phase) { return 4.0 * std::abs(phase - std::floor(phase + 0.5)) - 1.0; }
double square(double phase, double duty = 0.5) { return (phase - std::floor(phase)) < duty ? 1.0 : -1.0; }

// Attack-decay envelope over a note of length `len` seconds at time t.
double envelope(double t, double len, double attack, double release) {
    // Times outside the note are silent. With length 1, attack 0.005 and release 0.3, time 0.85 is
    // past the attack and halfway through the release, so the result is 0.5.
    if (t < 0 || t > len) return 0;
    double a = std::min(1.0, t / attack);
    double r = std::min(1.0, (len - t) / release);
    return a * r;
}

void snip(std::vector<float>& out) {
    const int n = static_cast<int>(0.28 * kSampleRate);
    out.assign(n, 0.f);
    Noise noise(5);
    double lp = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double v = 0;
        for (double click : {0.0, 0.045}) {  // two blades closing
            double u = t - click;
            if (u >= 0 && u < 0.02) {
                // lp trails the noise, and subtracting it from a second draw thins out the slow
                // part. Each sample of a click therefore uses two draws.
                lp += 0.5 * (noise.next() - lp);
                v += (noise.next() - lp) * std::exp(-u * 250) * 0.9;
            }
        }
        // The quadratic phase makes the pitch rise by 1800 Hz per second, from 1700 Hz to about
        // 2204 Hz at the end.
        double ping = std::sin(kTau * (1700 * t + 900 * t * t)) * std::exp(-t * 14) * 0.45;
        out[i] = static_cast<float>(v + ping * std::min(1.0, t / 0.003));
    }
}

void escape(std::vector<float>& out) {
    const double len = 0.7;
    const int n = static_cast<int>(len * kSampleRate);
    out.assign(n, 0.f);
    Noise noise(9);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = 620 * std::pow(120.0 / 620.0, t / len);
        // The frequency falls from 620 to 120 Hz along the way, so the phase is summed sample by
        // sample; multiplying the current frequency by t would give the wrong pitch.
        phase += hz / kSampleRate;
        double buzz = 0.6 * square(phase, 0.3) + 0.4 * triangle(phase * 0.5);
        double trem = 0.75 + 0.25 * std::sin(kTau * 18 * t);
        out[i] = static_cast<float>((buzz * trem * 0.45 + noise.next() * 0.08) * envelope(t, len, 0.01, 0.25));
    }
}

void freeze(std::vector<float>& out) {
    const double len = 1.0;
    const int n = static_cast<int>(len * kSampleRate);
    out.assign(n, 0.f);
    Noise noise(13);
    const double tones[] = {1870, 2490, 3120, 3740};
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            double vib = 1 + 0.006 * std::sin(kTau * (5 + k) * t);
            // Higher tones fade faster, with decay rates from 2.5 to 5.5, and k also shifts each
            // starting phase so the four do not begin aligned.
            v += std::sin(kTau * tones[k] * vib * t + k) * std::exp(-t * (2.5 + k)) / 4;
        }
        // About 0.75 percent of the draws exceed 0.985; only those produce a crackle, whose
        // strength is a second draw.
        double crackle = (noise.next() > 0.985 ? noise.next() : 0) * std::exp(-t * 4);
        out[i] = static_cast<float>((v * 0.8 + crackle * 0.5) * envelope(t, len, 0.005, 0.3));
    }
}

void fanfare(std::vector<float>& out) {
    const int notes[] = {72, 76, 79, 84};
    const double step = 0.11, last = 0.55;
    const double len = step * 3 + last;
    const int n = static_cast<int>(len * kSampleRate);
    out.assign(n, 0.f);
    for (int k = 0; k < 4; ++k) {
        // The first three notes last 0.132 s but start 0.11 s apart, so neighbours overlap briefly
        // and are added together.
        double start = k * step, noteLen = k == 3 ? last : step * 1.2;
        double hz = noteHz(notes[k]);
        for (int i = static_cast<int>(start * kSampleRate); i < n; ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            if (t > noteLen) break;
            double v = 0.55 * triangle(hz * t) + 0.25 * square(hz * t, 0.25) + 0.2 * std::sin(kTau * hz * 2 * t);
            out[i] += static_cast<float>(v * envelope(t, noteLen, 0.005, 0.08) * 0.45);
        }
    }
}

// A calm loop at 112 beats a minute: bass, soft chords, a lead melody and a
// light hi-hat. Every note ends inside the loop so it repeats seamlessly.
void music(double seconds, std::vector<float>& out) {
    const double beat = 60.0 / 112.0, bar = 4 * beat;
    // The length is rounded to whole bars, at least two, then down to an even number because a
    // chord lasts two bars. 16 seconds is about 7.5 bars of 2.14 s, which rounds to 7 and drops to
    // 6, about 12.9 s.
    int bars = std::max(2, static_cast<int>(std::lround(seconds / bar)));
    bars -= bars % 2;
    const double len = bars * bar;
    const int n = static_cast<int>(len * kSampleRate);
    out.assign(n, 0.f);
    // A minor - F - C - G, two bars each round
    const int roots[] = {57, 53, 48, 55};
    const int chords[][3] = {{69, 72, 76}, {65, 69, 72}, {64, 67, 72}, {62, 67, 71}};
    const int melody[] = {76, 79, 81, 79, 76, 74, 72, 74, 72, 69, 72, 74, 76, 74, 72, 71};
    auto addNote = [&](double start, double noteLen, double hz, double gain, int voice) {
        // The end is cut at the buffer's length, so a note can never write past the loop.
        int i0 = static_cast<int>(start * kSampleRate), i1 = std::min(n, static_cast<int>((start + noteLen) * kSampleRate));
        for (int i = i0; i < i1; ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            double v = voice == 0   ? triangle(hz * t)
                       : voice == 1 ? 0.6 * std::sin(kTau * hz * t) + 0.4 * triangle(hz * t)
                                    : 0.5 * square(hz * t, 0.25) + 0.5 * triangle(hz * t);
            double env = voice == 1 ? envelope(t, noteLen, 0.08, 0.2) : envelope(t, noteLen, 0.01, 0.06);
            out[i] += static_cast<float>(v * env * gain);
        }
    };
    for (int b = 0; b < bars; ++b) {
        int chord = (b / 2) % 4;
        double t0 = b * bar;
        for (int q = 0; q < 4; ++q)  // bass on every beat, octave jump on the offbeats
            addNote(t0 + q * beat, beat * 0.9, noteHz(roots[chord] - 12 + (q % 2) * 12), 0.32, 0);
        for (int k = 0; k < 3; ++k) addNote(t0, bar * 0.98, noteHz(chords[chord][k]), 0.07, 1);
        for (int q = 0; q < 4; ++q) {  // lead: two notes a beat on the second half of the loop
            // In the first half of the loop the lead plays only on beats 0 and 2 of a bar; in the
            // second half it plays on all four.
            if (b < bars / 2 && q % 2) continue;
            int note = melody[(b * 4 + q) % 16];
            addNote(t0 + q * beat, beat * 0.85, noteHz(note), 0.12, 2);
        }
    }
    Noise noise(21);
    for (int i = 0; i < n; ++i) {  // hi-hat on the offbeat eighths
        double t = static_cast<double>(i) / kSampleRate;
        // An eighth lasts about 0.268 s. Only odd-numbered eighths sound, and only for their first
        // 40 ms.
        double inEighth = std::fmod(t, beat / 2);
        int eighth = static_cast<int>(t / (beat / 2));
        if (eighth % 2 == 1 && inEighth < 0.04) out[i] += static_cast<float>(noise.next() * std::exp(-inEighth * 120) * 0.06);
    }
    // The voices are summed, so the mix may grow too loud. It is scaled down as a whole to a peak
    // of 0.9, which avoids clipping; a quieter mix is left as it is.
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0.9f)
        for (float& v : out) v *= 0.9f / peak;
}

}  // namespace

// Returns false for an unknown kind and leaves out as it was. The duration matters only for music,
// where zero or less means 16 seconds; the other recipes have fixed lengths.
bool synthesise(const std::string& kind, double seconds, std::vector<float>& out) {
    if (kind == "snip") snip(out);
    else if (kind == "escape") escape(out);
    else if (kind == "freeze") freeze(out);
    else if (kind == "fanfare") fanfare(out);
    else if (kind == "music") music(seconds > 0 ? seconds : 16, out);
    else return false;
    for (float& v : out) v = std::clamp(v, -1.f, 1.f);
    return true;
}

}  // namespace sounds
