// Sounds, synthesised: message and turn cues, the session's province and army sounds, button
// clicks, and every unit, missile, siege-object and obstacle sound slot. 8-bit mono at
// 11025 Hz keeps them small.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {
namespace {

// Sample rate for every track: each offset and length in seconds becomes a sample index by
// multiplying by it, and MakeSounds passes the same rate to every Wave it writes.
constexpr int kRate = 11025;

// A mono buffer of double samples that each Tone and Noise call adds into, so calls at overlapping
// times mix; the sum may exceed 1 until Samples scales it.
class Track {
public:
    explicit Track(double seconds) : m_s(size_t(seconds * kRate), 0.0) {}

    // A tone with a short attack and an exponential decay; `slide` bends the pitch.
    Track& Tone(double at, double len, double freq, double amp, double slide = 0, double harmonics = 0.3)
    {
        double phase = 0;
        // The loop ends at the buffer's end or after len seconds, whichever comes first, so a
        // sound placed near the end is cut short and never lengthens the track: Tone(0.45, 0.5,
        // ...) writes 0.5 s into Track(1.0) but only 0.15 s into Track(0.6).
        for (size_t i = Index(at), n = 0; i < m_s.size() && n < size_t(len * kRate); ++i, ++n) {
            double t = double(n) / kRate;
            // The pitch moves linearly from freq to freq * (1 + slide) over len: the drum's 80 Hz
            // with slide -0.3 ends near 56 Hz.
            double f = freq * (1 + slide * t / len);
            // Phase is summed sample by sample rather than computed as f * t, so a sliding pitch
            // stays continuous.
            phase += 2 * std::numbers::pi * f / kRate;
            // Envelope: a linear rise over the first 5 ms, then an exponential fall that reaches
            // e^-3, about 5 %, at len.
            double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / len);
            // The second and third partials are added at `harmonics` and half of it; harmonics 0
            // gives a pure sine.
            m_s[i] += amp * env * (std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.5 * std::sin(3 * phase));
        }
        return *this;
    }

    // Filtered noise: `bright` 0 (rumble) .. 1 (hiss).
    Track& Noise(double at, double len, double amp, double bright, uint32_t seed, double decay = 4)
    {
        // Xorshift state must not be zero or it stays zero; forcing the low bit keeps any seed
        // usable, so seeds 10 and 11 start alike.
        uint32_t x = seed | 1;
        double low = 0;
        for (size_t i = Index(at), n = 0; i < m_s.size() && n < size_t(len * kRate); ++i, ++n) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // The low 16 bits map to -1..1: 0 gives -1, 65535 gives 1.
            double white = double(x & 0xFFFF) / 32767.5 - 1;
            // One-pole low-pass: each sample moves `low` by 5 % of the gap at bright 0 and 95 % at
            // bright 1, so dull settings keep only slow changes and bright ones follow the white
            // noise.
            low += (white - low) * (0.05 + 0.9 * bright);
            double t = double(n) / kRate;
            // 3 ms attack; the default decay 4 leaves e^-4 of the level at len, while Whoosh
            // passes 2 for a longer tail.
            double env = std::min(1.0, t / 0.003) * std::exp(-decay * t / len);
            m_s[i] += amp * env * low;
        }
        return *this;
    }

    // Converts to 16-bit: a track whose peak exceeds 1 is scaled so the peak becomes 1, a quieter
    // one keeps its level; a peak of 2.5 gives gain 0.4. Values then map to -32000..32000.
    std::vector<int16_t> Samples() const
    {
        double peak = 1e-9;
        for (double v : m_s)
            peak = std::max(peak, std::fabs(v));
        const double gain = peak > 1 ? 1 / peak : 1;
        std::vector<int16_t> out;
        for (double v : m_s)
            out.push_back(int16_t(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32000)));
        return out;
    }

private:
    // Clamps a start time into the buffer: negative times start at 0, times past the end give the
    // size, so the fill loops write nothing.
    size_t Index(double at) const { return std::min(m_s.size(), size_t(std::max(0.0, at) * kRate)); }
    std::vector<double> m_s;
};

// Plays the notes step seconds apart, each ringing step + tail so it overlaps the next by tail.
// For {G4, C5}, step 0.14, tail 0.3 the track is 0.58 s, and the second note, starting at 0.14 and
// lasting 0.44, ends exactly at its end.
Track Notes(const std::vector<double>& freqs, double step, double amp, double tail = 0.25)
{
    Track t(step * double(freqs.size()) + tail);
    for (size_t i = 0; i < freqs.size(); ++i)
        t.Tone(step * double(i), step + tail, freqs[i], amp);
    return t;
}

// Pitches (Hz) of a few notes.
constexpr double C4 = 261.6, D4 = 293.7, E4 = 329.6, F4 = 349.2, G4 = 392.0, A4 = 440.0, B4 = 493.9, C5 = 523.3,
                 E5 = 659.3, G5 = 784.0, Eb4 = 311.1, Ab3 = 207.7, G3 = 196.0, C3 = 130.8;

std::vector<std::pair<std::string, Track>> Cues()
{
    std::vector<std::pair<std::string, Track>> v;
    v.push_back({"new_turn", Notes({G4, C5}, 0.14, 0.6, 0.3)});
    v.push_back({"msg_qst", Notes({E4, A4}, 0.1, 0.5, 0.2)});
    v.push_back({"msg_info", Notes({E5}, 0.1, 0.45, 0.3)});
    v.push_back({"msg_bad", Notes({Eb4, C4, Ab3}, 0.12, 0.6, 0.3)});
    v.push_back({"msg_good", Notes({C5, E5, G5}, 0.08, 0.5, 0.25)});
    v.push_back({"new_level", Notes({C4, E4, G4, C5, G4, C5}, 0.09, 0.55, 0.35)});
    Track begin(1.0);
    // Eight short low rumbles 0.05 s apart, then a two-note chord from 0.45 s to the end of the 1
    // s track.
    for (int i = 0; i < 8; ++i)
        begin.Noise(i * 0.05, 0.06, 0.5, 0.15, 11 + uint32_t(i));
    begin.Tone(0.45, 0.5, G3, 0.5).Tone(0.45, 0.5, C4 * 1.0, 0.35);
    v.push_back({"battle_begin", begin});
    Track drum(0.35);
    drum.Noise(0, 0.25, 0.8, 0.1, 21).Tone(0, 0.2, 80, 0.5, -0.3, 0);
    v.push_back({"battle_new_turn", drum});
    v.push_back({"battle_victory", Notes({G4, G4, G4, C5, E5, C5, G5}, 0.1, 0.55, 0.4)});
    v.push_back({"battle_lose", Notes({G4, F4, Eb4, D4, C4}, 0.2, 0.5, 0.5)});
    v.push_back({"game_victory", Notes({C4, E4, G4, C5, E5, G5, C5 * 2}, 0.12, 0.55, 0.6)});
    v.push_back({"game_lose", Notes({C4, B4 / 2, A4 / 2, G3, C3}, 0.28, 0.55, 0.7)});
    v.push_back({"vol_check", Notes({A4}, 0.15, 0.6, 0.05)});
    v.push_back({"ProvOur", Notes({C5, E5}, 0.05, 0.4, 0.08)});
    v.push_back({"ProvNeutral", Notes({A4}, 0.06, 0.4, 0.08)});
    v.push_back({"ProvEnemy", Notes({Eb4, C4}, 0.05, 0.4, 0.08)});
    Track march(0.7);
    // Four footfalls 0.16 s apart, each a noise burst with a short falling 110 Hz thump; the last
    // starts at 0.48 s of 0.7.
    for (int i = 0; i < 4; ++i)
        march.Noise(i * 0.16, 0.08, 0.6, 0.2, 31 + uint32_t(i)).Tone(i * 0.16, 0.06, 110, 0.25, -0.2, 0);
    v.push_back({"CampArmyMove", march});
    // The button skins' sounds.
    v.push_back({"click", Track(0.04).Noise(0, 0.03, 0.6, 0.9, 41).Tone(0, 0.03, 1800, 0.3, 0, 0)});
    v.push_back({"pendown", Track(0.04).Noise(0, 0.025, 0.5, 0.8, 43)});
    v.push_back({"penup", Track(0.04).Noise(0, 0.025, 0.4, 0.6, 47)});
    // Push slides down from 900 Hz to 720, release up from 1200 to 1440.
    v.push_back({"push", Track(0.05).Tone(0, 0.04, 900, 0.4, -0.2, 0)});
    v.push_back({"release", Track(0.05).Tone(0, 0.04, 1200, 0.35, 0.2, 0)});
    return v;
}

// Whoosh, clang, thud: the pieces of the fighting sounds.
Track Whoosh(double len, uint32_t seed) { return std::move(Track(len).Noise(0, len, 0.6, 0.55, seed, 2)); }
// A struck metal sound: the tone carries strong harmonics (0.6), a partial at 2.7 times the pitch
// is no whole multiple, and 40 ms of full-bright noise gives the hit.
Track Clang(double freq, uint32_t seed)
{
    Track t(0.3);
    t.Tone(0, 0.28, freq, 0.5, -0.05, 0.6).Tone(0, 0.2, freq * 2.7, 0.25, 0, 0).Noise(0, 0.04, 0.5, 1, seed);
    return t;
}
// A low impact: dark noise over a 70 Hz tone falling by 40 % through 80 % of len.
Track Thud(double len, uint32_t seed)
{
    Track t(len);
    t.Noise(0, len, 0.8, 0.08, seed).Tone(0, len * 0.8, 70, 0.5, -0.4, 0);
    return t;
}

} // namespace

void MakeSounds(const Sources& src, Output& out)
{
    for (auto& [name, t] : Cues())
        out.Wave("base/Sounds/" + name, t.Samples(), kRate);

    for (const std::string& unit : UnitNames(src)) {
        // Each slot adds its own offset to the unit's seed, so the noise in every slot differs
        // from the unit's other slots.
        const uint32_t s = Seed(unit);
        const std::string dir = "base/Objects/Units/" + unit + "/";
        // Names containing "Knight" exactly as written get four hoof beats 0.09 s apart, all
        // others two steps 0.18 s apart, both inside the 0.4 s track.
        bool mounted = unit.find("Knight") != std::string::npos;
        Track steps(0.4);
        for (int i = 0; i < (mounted ? 4 : 2); ++i)
            steps.Noise(i * (mounted ? 0.09 : 0.18), 0.06, 0.5, mounted ? 0.3 : 0.2, s + uint32_t(i));
        out.Wave(dir + "idle", Track(0.05).Noise(0, 0.04, 0.12, 0.5, s).Samples(), kRate);
        out.Wave(dir + "move", steps.Samples(), kRate);
        out.Wave(dir + "melatk_beg", Whoosh(0.18, s + 1).Samples(), kRate);
        // A name containing "Sword" rings at 950 Hz, any other at 700 Hz.
        out.Wave(dir + "melatk_end", Clang(unit.find("Sword") != std::string::npos ? 950 : 700, s + 2).Samples(), kRate);
        // UnitShoots returns KindOf's ranged flag, true for names containing crossbow, archer or
        // bow in any case.
        bool shoots = UnitShoots(unit);
        // Shooters get a string twang rising from 150 Hz by half, others a short whoosh.
        out.Wave(dir + "rngatk_beg",
                 (shoots ? Track(0.25).Tone(0, 0.22, 150, 0.3, 0.5, 0.8) : Whoosh(0.12, s + 3)).Samples(), kRate);
        out.Wave(dir + "rngatk_end",
                 (shoots ? Track(0.3).Tone(0, 0.28, 330, 0.5, -0.3, 0.2).Noise(0, 0.05, 0.3, 1, s + 4) : Whoosh(0.15, s + 4))
                     .Samples(),
                 kRate);
        out.Wave(dir + "wkick", Clang(1200, s + 5).Samples(), kRate);
        out.Wave(dir + "kick", Thud(0.2, s + 6).Samples(), kRate);
        out.Wave(dir + "dth", Thud(0.45, s + 7).Samples(), kRate);
        // Missile sounds only for shooters, the same units for which MakeUnits writes a missile
        // animation set.
        if (shoots) {
            out.Wave(dir + "miss_idle", Whoosh(0.25, s + 8).Samples(), kRate);
            out.Wave(dir + "miss_expl", Track(0.15).Noise(0, 0.1, 0.6, 0.5, s + 9).Samples(), kRate);
        }
    }

    const std::string dir = "base/Objects/Battle/";
    for (const std::string& object : SiegeObjects()) {
        const uint32_t s = Seed(object);
        const std::string d = dir + object + "/";
        // Only these two exact names count as engines: a deeper launch tone (90 Hz against 200)
        // and a longer landing thud.
        bool engine = object == "Catapult" || object == "Trebuchet";
        out.Wave(d + "idle", Track(0.05).Noise(0, 0.04, 0.1, 0.3, s).Samples(), kRate);
        out.Wave(d + "attack_beg", Track(0.4).Tone(0, 0.35, engine ? 90 : 200, 0.4, 0.6, 0.9).Samples(), kRate);
        out.Wave(d + "attack_end", Thud(engine ? 0.35 : 0.2, s + 1).Samples(), kRate);
        out.Wave(d + "kicked", Track(0.4).Noise(0, 0.35, 0.8, 0.35, s + 2).Samples(), kRate);
        // Destruction layers a slow-decaying low rumble (decay 2.5) with a brighter crash starting
        // 0.1 s in.
        out.Wave(d + "destr", Track(1.0).Noise(0, 0.95, 0.9, 0.12, s + 3, 2.5).Noise(0.1, 0.5, 0.5, 0.6, s + 4).Samples(), kRate);
        out.Wave(d + "destr_half", Track(0.3).Noise(0, 0.25, 0.7, 0.7, s + 5).Samples(), kRate);
        Track chain(0.6);
        // Eight ticks 0.07 s apart whose pitch cycles 1500, 1620, 1740 Hz.
        for (int i = 0; i < 8; ++i)
            chain.Tone(i * 0.07, 0.05, 1500 + 120 * (i % 3), 0.25, 0, 0.4);
        out.Wave(d + "raise", chain.Samples(), kRate);
    }
    for (const char* engine : {"Catapult", "Trebuchet"}) {
        // The engines' missile slots use offsets 20 and 21, clear of the 0 to 5 that the object
        // loop adds to the same seed.
        const uint32_t s = Seed(engine) + 20;
        out.Wave(dir + engine + "/miss_idle", Whoosh(0.3, s).Samples(), kRate);
        out.Wave(dir + engine + "/miss_expl", Thud(0.4, s + 1).Samples(), kRate);
    }
    for (const std::string& name : ObstacleNames(src))
        out.Wave(dir + name + "/idle", Track(0.08).Noise(0, 0.07, 0.15, 0.6, Seed(name)).Samples(), kRate);
}

} // namespace ArtGen
