// Sound effects, synthesised: 22 050 Hz, 16-bit, mono.
#include <cstdio>
#include <functional>
#include <vector>

#include "art.h"

namespace art {

namespace {

// Every conversion between seconds and sample indices uses this rate, and ecritWav writes it into
// the header.
constexpr int kTaux = 22050;
constexpr float kPi = 3.14159265f;
using Son = std::vector<float>;

// The length is truncated: 0.07 s gives 1543 samples (1543.5 rounded down).
Son vide(float secondes) { return Son(static_cast<size_t>(secondes * kTaux), 0.0f); }
float temps(size_t i) { return static_cast<float>(i) / kTaux; }

struct Bruit {
    Hasard h;
    explicit Bruit(uint64_t g) : h(g) {}
    // The value is rescaled by 2x-1, so [0,1) becomes [-1,1); the same seed always gives the same
    // noise.
    float operator()() { return h.reel() * 2 - 1; }
};

// One-pole low-pass whose cut-off may move with time.
struct PasseBas {
    float y = 0;
    float operator()(float x, float coupure) {
        // The coefficient is recomputed on every call so the cut-off can move sample by sample:
        // 2500 Hz gives a = 1 - exp(-0.712), about 0.51. y holds the state, so each stream needs
        // its own instance.
        float a = 1 - std::exp(-2 * kPi * coupure / kTaux);
        y += a * (x - y);
        return y;
    }
};

// State-variable band-pass.
struct PasseBande {
    float bas = 0, bande = 0;
    float operator()(float x, float f, float q) {
        // At 2200 Hz, k = 2 sin(0.0998π), about 0.62. Both integrators keep their state between
        // calls, and a larger q narrows the band.
        float k = 2 * std::sin(kPi * f / kTaux);
        float haut = x - bas - bande / q;
        bande += k * haut;
        bas += k * bande;
        return bande;
    }
};

void ajoute(Son& s, const Son& a, float debut, float gain = 1) {
    size_t d = static_cast<size_t>(debut * kTaux);
    // The mix starts debut seconds in; any part of a past the end of s is dropped, so s never
    // grows.
    for (size_t i = 0; i < a.size() && d + i < s.size(); ++i) s[d + i] += a[i] * gain;
}

// A plain echo makes the big sounds ring like a ship's hull.
void echo(Son& s, float delai, float retour) {
    size_t d = static_cast<size_t>(delai * kTaux);
    // Feedback echo: s[i-d] already holds earlier repeats, so they fade geometrically, 0.25 then
    // 0.0625 for retour 0.25. A delay of 0.09 s is 1984 samples.
    for (size_t i = d; i < s.size(); ++i) s[i] += s[i - d] * retour;
}

void finDouce(Son& s, float duree) {
    size_t n = std::min(s.size(), static_cast<size_t>(duree * kTaux));
    // The last sample is multiplied by 0, and the gain rises linearly going backwards. A duration
    // longer than the sound ramps the whole sound.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Noise low-passed twice at the same cut-off for a steeper slope, plus a sine thump. The cut-off
// sweeps from coupure+60 down to 60 Hz. The thump's pitch starts at 2.2 times grave (105.6 Hz for
// 48) and falls to grave. Both rise linearly over attaque seconds.
Son detonation(float grave, float coupure, float duree, float attaque, uint64_t graine) {
    Son s = vide(duree);
    Bruit b(graine);
    PasseBas pb, pb2;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = temps(i);
        float env = std::exp(-t * 3.2f) * std::min(1.0f, t / attaque);
        float c = coupure * std::exp(-t * 2.5f) + 60;
        float souffle = pb2(pb(b(), c), c) * 2.2f;
        phase += 2 * kPi * grave * (1.0f + 1.2f * std::exp(-t * 12)) / kTaux;
        float coup = std::sin(phase) * std::exp(-t * 5.0f) * std::min(1.0f, t / attaque);
        s[i] = souffle * env + coup * 0.9f;
    }
    return s;
}

// Sparse clicks, each band-passed at 2200 Hz; the per-sample chance makes densite the clicks per
// second at the start. The expected count is densite(1-exp(-2T))/2, about 432 for 900 over 1.6 s.
Son crepitement(float duree, float densite, uint64_t graine) {
    Son s = vide(duree);
    Hasard h(graine);
    PasseBande pb;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = temps(i);
        float proba = densite * std::exp(-t * 2.0f) / kTaux;
        float x = h.reel() < proba ? (h.reel() * 2 - 1) : 0.0f;
        s[i] = pb(x * 6, 2200, 1.5f);
    }
    return s;
}

// Frequency is integrated into phase sample by sample, so a gliding pitch never jumps.
Son ton(float duree, std::function<float(float)> frequence, std::function<float(float, float)> forme,
        std::function<float(float)> enveloppe) {
    Son s = vide(duree);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = temps(i);
        phase += 2 * kPi * frequence(t) / kTaux;
        s[i] = forme(phase, t) * enveloppe(t);
    }
    return s;
}

// Nine harmonics, the fundamental at weight 1 and harmonic n at 1/(0.8n), so 0.625 for the second.
// The time argument is ignored, so the function fits forme.
float cuivre(float phase, float) {
    float v = 0;
    for (int n = 1; n <= 9; ++n) v += std::sin(phase * n) / (n == 1 ? 1.0f : n * 0.8f);
    return v * 0.45f;
}

Son explosionEnnemi() {
    Son s = detonation(48, 900, 1.7f, 0.004f, 1);
    ajoute(s, crepitement(1.6f, 900, 2), 0.05f, 0.6f);
    echo(s, 0.09f, 0.25f);
    finDouce(s, 0.3f);
    return s;
}

// Four notes start 0.15 s apart; each of the first three overlaps the next by 0.01 s, and the last
// runs from 0.45 to 1.30 s inside the 1.35 s buffer.
Son fanfare() {
    Son s = vide(1.35f);
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f};
    const float debuts[] = {0.0f, 0.15f, 0.30f, 0.45f};
    const float durees[] = {0.16f, 0.16f, 0.16f, 0.85f};
    for (int k = 0; k < 4; ++k) {
        float f = notes[k], d = durees[k];
        // A 5.5 Hz vibrato of 0.4 percent fades in over the first 0.25 s of each note.
        Son n = ton(d, [f](float t) { return f * (1 + 0.004f * std::sin(2 * kPi * 5.5f * t) * std::min(1.0f, t * 4)); }, cuivre,
                    [d](float t) {
                        float a = std::min(1.0f, t / 0.025f);
                        // r reaches 0 at t=d, so each note ends silent. The exponential term adds
                        // a short accent at the attack.
                        float r = std::min(1.0f, (d - t) / 0.06f);
                        return a * r * (0.85f + 0.15f * std::exp(-t * 8));
                    });
        ajoute(s, n, debuts[k]);
    }
    // A soft low fifth under the last note.
    ajoute(s, ton(0.85f, [](float) { return 261.63f; }, cuivre, [](float t) { return std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.85f - t) / 0.1f) * 0.4f; }),
           0.45f);
    echo(s, 0.11f, 0.2f);
    return s;
}

// Three 0.36 s blasts at 0, 0.47 and 0.94 s, each gliding from 190 to 230 Hz in 80 ms. The tone is
// odd harmonics up to the 11th plus a component at 1.5 times the phase.
Son klaxon() {
    Son s = vide(1.5f);
    for (int k = 0; k < 3; ++k) {
        Son b = ton(0.36f, [](float t) { return 190 + 40 * std::min(1.0f, t / 0.08f); },
                    [](float ph, float) {
                        float v = 0;
                        for (int n = 1; n <= 11; n += 2) v += std::sin(ph * n) / n;
                        return v + 0.5f * std::sin(ph * 1.5f);
                    },
                    [](float t) { return std::min(1.0f, t / 0.015f) * std::min(1.0f, (0.36f - t) / 0.03f); });
        // A fresh filter for each blast, so no filter state carries from one blast into the next.
        PasseBas pb;
        for (auto& x : b) x = pb(x, 2500);
        ajoute(s, b, 0.47f * k);
    }
    return s;
}

Son canon(bool lointain) {
    // The distant shot is lower, duller and slower to attack, with a second report 0.27 s later
    // and one long echo; the near shot is brighter and gets two echoes.
    Son s = lointain ? detonation(38, 380, 1.85f, 0.012f, 5) : detonation(55, 1400, 1.7f, 0.002f, 4);
    if (lointain) {
        ajoute(s, detonation(42, 320, 1.5f, 0.015f, 6), 0.27f, 0.7f);
        echo(s, 0.17f, 0.35f);
    } else {
        echo(s, 0.07f, 0.3f);
        echo(s, 0.19f, 0.2f);
    }
    finDouce(s, 0.35f);
    return s;
}

// Three fixed partials decay as exp(-90t) and a noise burst decays a tenfold faster, over 70 ms in
// all.
Son declic() {
    Son s = vide(0.07f);
    Bruit b(9);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = temps(i);
        float m = std::sin(2 * kPi * 2300 * t) * 0.6f + std::sin(2 * kPi * 3730 * t) * 0.4f + std::sin(2 * kPi * 5150 * t) * 0.3f;
        s[i] = m * std::exp(-t * 90) + b() * std::exp(-t * 900) * 0.8f;
    }
    return s;
}

Son coupRecu() {
    Son s = detonation(36, 700, 1.9f, 0.003f, 11);
    // The hull rings where it was struck.
    ajoute(s, ton(1.2f, [](float) { return 173.0f; }, [](float ph, float) { return std::sin(ph) + 0.6f * std::sin(ph * 2.37f) + 0.4f * std::sin(ph * 3.98f); },
                  [](float t) { return std::exp(-t * 3.5f) * 0.35f; }),
           0.02f);
    // Denser crackle than the enemy explosion's, starting just after the strike.
    ajoute(s, crepitement(1.8f, 1400, 12), 0.04f, 0.8f);
    echo(s, 0.12f, 0.3f);
    finDouce(s, 0.3f);
    return s;
}

// Three 0.16 s beeps at 0, 0.22 and 0.44 s, the third lower than the first two.
Son alerteTir() {
    Son s = vide(0.75f);
    for (int k = 0; k < 3; ++k) {
        float f = k == 2 ? 740.0f : 988.0f;
        Son b = ton(0.16f, [f](float) { return f; }, [](float ph, float) { return std::sin(ph) + 0.3f * std::sin(3 * ph); },
                    [](float t) { return std::min(1.0f, t / 0.01f) * std::min(1.0f, (0.16f - t) / 0.03f); });
        ajoute(s, b, 0.22f * k);
    }
    return s;
}

Son gerbe() {
    Son s = vide(1.1f);
    Bruit b(21);
    PasseBande pb;
    PasseBas grave;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = temps(i);
        float env = std::min(1.0f, t / 0.04f) * std::exp(-t * 4.0f);
        float f = 900 + 1200 * std::exp(-t * 3);
        // Band-passed noise whose centre sweeps from 2100 down to 900 Hz, over a rumble low-passed
        // at 180 Hz. b() is called twice, so the two layers take different noise.
        s[i] = pb(b(), f, 0.9f) * env * 1.6f + grave(b(), 180) * env * 2.5f;
    }
    // Falling drops.
    Hasard h(22);
    for (int k = 0; k < 9; ++k) {
        float d = h.entre(0.25f, 0.9f), f0 = h.entre(900, 1700);
        // Each drop is a 50 ms chirp rising 8000 Hz per second, so it gains 400 Hz.
        ajoute(s, ton(0.05f, [f0](float t) { return f0 + 8000 * t; }, [](float ph, float) { return std::sin(ph); },
                      [](float t) { return std::exp(-t * 60) * 0.25f; }),
               d);
    }
    return s;
}

Son naufrage() {
    // The pitch glides from 400 Hz toward 60 Hz under a 7 Hz tremolo of plus or minus 20 percent.
    Son s = ton(1.95f, [](float t) { return 60 + 340 * std::exp(-t * 1.6f); },
                [](float ph, float t) { return (std::sin(ph) + 0.3f * std::sin(2 * ph)) * (0.8f + 0.2f * std::sin(2 * kPi * 7 * t)); },
                [](float t) { return std::min(1.0f, t / 0.05f) * std::min(1.0f, (1.95f - t) / 0.4f) * 0.6f; });
    Hasard h(31);
    for (int k = 0; k < 22; ++k) {
        float d = h.entre(0.2f, 1.8f), f0 = h.entre(250, 600), dur = h.entre(0.03f, 0.07f);
        // 22 bubbles whose pitch rises 2.5-fold over each one's length under a half-sine envelope.
        // The latest possible one ends at 1.87 s, inside 1.95 s.
        ajoute(s, ton(dur, [f0, dur](float t) { return f0 * (1 + 1.5f * t / dur); }, [](float ph, float) { return std::sin(ph); },
                      [dur](float t) { return std::sin(kPi * t / dur) * 0.35f; }),
               d);
    }
    return s;
}

Son refus() {
    Son s = vide(0.26f);
    for (int k = 0; k < 2; ++k) {
        // Two 75 ms buzzes at 0 and 0.12 s, made of odd harmonics and low-passed at 1500 Hz, with
        // the click mixed at 0.3 under the first.
        Son b = ton(0.075f, [](float) { return 110.0f; },
                    [](float ph, float) {
                        float v = 0;
                        for (int n = 1; n <= 9; n += 2) v += std::sin(ph * n) / n;
                        return v;
                    },
                    [](float t) { return std::min(1.0f, t / 0.004f) * std::min(1.0f, (0.075f - t) / 0.01f); });
        PasseBas pb;
        for (auto& x : b) x = pb(x, 1500);
        ajoute(s, b, 0.12f * k);
    }
    ajoute(s, declic(), 0.0f, 0.3f);
    return s;
}

// Even levels: the loudest tenth of a second lands on the same power, never above the peak.
void nivelle(Son& s) {
    // A window of 2205 samples, stepped by 551. A short window at the end is still divided by the
    // full length, as if padded with silence.
    size_t fenetre = kTaux / 10;
    float maxRms = 1e-6f, crete = 1e-6f;
    for (float x : s) crete = std::max(crete, std::fabs(x));
    for (size_t d = 0; d < s.size(); d += fenetre / 4) {
        double somme = 0;
        size_t n = 0;
        for (size_t i = d; i < std::min(s.size(), d + fenetre); ++i, ++n) somme += s[i] * s[i];
        if (n) maxRms = std::max(maxRms, static_cast<float>(std::sqrt(somme / fenetre)));
    }
    // The target RMS is 0.22 unless that would push the peak past 0.89: with maxRms 0.5 and peak
    // 3, min(0.44, 0.297) picks the peak limit. The 1e-6 floors keep silence from dividing by
    // zero.
    float gain = std::min(0.22f / maxRms, 0.89f / crete);
    for (auto& x : s) x *= gain;
}

bool ecritWav(const std::string& chemin, Son s) {
    // s is taken by value, so the levelling never touches the caller's sound; the 5 ms fade runs
    // after the gain so the file ends on zero.
    nivelle(s);
    finDouce(s, 0.005f);
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return false;
    auto mot32 = [f](uint32_t v) {
        for (int k = 0; k < 4; ++k) std::fputc((v >> (8 * k)) & 0xFF, f);
    };
    auto mot16 = [f](uint16_t v) {
        std::fputc(v & 0xFF, f);
        std::fputc(v >> 8, f);
    };
    uint32_t octets = static_cast<uint32_t>(s.size() * 2);
    std::fputs("RIFF", f);
    // A 44-byte header: RIFF size 36 plus data bytes, then PCM format 1, one channel, byte rate at
    // two bytes per sample, block align 2, 16 bits.
    mot32(36 + octets);
    std::fputs("WAVEfmt ", f);
    mot32(16);
    mot16(1);
    mot16(1);
    mot32(kTaux);
    mot32(kTaux * 2);
    mot16(2);
    mot16(16);
    std::fputs("data", f);
    mot32(octets);
    // Samples are clamped to [-1,1], scaled by 32767 and written little-endian.
    for (float x : s) mot16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(borne(x, -1, 1) * 32767))));
    return std::fclose(f) == 0;
}

}  // namespace

bool ecritSons(const std::string& dossier) {
    const std::pair<const char*, Son> sons[] = {
        {"data0000", explosionEnnemi()}, {"data0001", fanfare()},    {"data0002", klaxon()},
        {"data0003", canon(false)},      {"data0004", canon(true)},  {"data0005", declic()},
        {"data0006", coupRecu()},        {"data0007", alerteTir()},  {"data0008", gerbe()},
        {"data0009", naufrage()},        {"data0010", refus()},
    };
    bool ok = true;
    // The write is placed before ok so that one failure does not skip the remaining files.
    for (auto& [nom, son] : sons) ok = ecritWav(dossier + "/" + nom, son) && ok;
    return ok;
}

}  // namespace art
