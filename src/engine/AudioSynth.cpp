/*
 * Turns text recipes into sound clips. Parsing reads each line into a name, a kind and key=value
 * texts, and reports bad entries against a table of rules per kind. Synthesis works out the length
 * from the same texts, then lets the kind's generator add its voices into a float buffer of that
 * length, which is squashed and stored as 16-bit samples. Generators read parameters through
 * shared helpers that supply defaults, so a recipe may leave out any key. Noise is seeded from the
 * recipe's name or a constant, which makes the output repeatable.
 */
#include "engine/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/Log.h"
#include "util/DataReader.h"

namespace zs {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// A kind must be named here, have its keys in RulesOf and have a branch in SynthesizeClip.
// RecipeLength needs one too if the length is not simply "dur".
const char* const kKinds[] = {"blip", "whoosh", "noise", "chime", "tune"};

// Empty parts are dropped, so "A4,,C5" gives two parts, not three; a silent step has to be written
// as ".". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = s.find(sep, start);
        const std::string_view part = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty()) out.push_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Falls back to the default when the key is absent or its text is not a number. No range is
// applied here; callers clamp what their own arithmetic needs.
float Num(const ClipRecipe& r, const char* key, float def) {
    auto it = r.params.find(key);
    if (it == r.params.end()) return def;
    float v = 0;
    if (!ParseNumber(it->second, v)) {
        ZS_LOG_WARN("audio recipe %s: %s=%s is not a number; using %g", r.source.c_str(), key, it->second.c_str(),
                    static_cast<double>(def));
        return def;
    }
    return v;
}

std::string Str(const ClipRecipe& r, const char* key, const char* def) {
    auto it = r.params.find(key);
    return it == r.params.end() ? std::string(def) : it->second;
}

// Small deterministic noise source: the same recipe always sounds the same.
struct Noise {
    uint32_t state;
    // A xorshift state of zero would stay zero for good, so a zero seed is swapped for a fixed
    // nonzero one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() { // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// FNV-1a over the name's bytes. std::hash may differ between libraries, while this gives the same
// seed everywhere; renaming a recipe therefore changes its noise.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

float Wave(const std::string& wave, float phase, Noise& noise) { // phase in cycles
    // Keeps only the fraction of the cycle, so callers may let the phase grow without limit. A
    // wave name that matches none of the tests below plays as a sine.
    const float p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5f ? 0.7f : -0.7f;
    if (wave == "saw") return (2.0f * p - 1.0f) * 0.8f;
    if (wave == "tri") return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    if (wave == "noise") return noise.Next();
    return std::sin(kTwoPi * p);
}

// Short attack, then a decay that reaches silence exactly at the end.
float Envelope(float t, float dur, float attack) {
    if (t < 0.0f || t >= dur) return 0.0f;
    // With attack 0 this test never passes, so there is no division by zero. For dur 0.2 and
    // attack 0.004, t = 0.102 is halfway down the decay: x = 0.5 and the gain is 0.25.
    if (t < attack) return t / attack;
    const float x = (t - attack) / std::max(1e-4f, dur - attack);
    return (1.0f - x) * (1.0f - x);
}

// The views point into the recipe's own parameter text, so the recipe must stay alive and
// unchanged while they are used.
std::vector<std::string_view> Notes(const ClipRecipe& r, const char* key) {
    auto it = r.params.find(key);
    if (it == r.params.end()) return {};
    return Split(it->second, ',');
}

// Seconds per pattern step: the defaults give 60 / 120 / 2 = 0.25 s. The floors keep a zero or
// negative value from producing an infinite or backward step.
float TuneStep(const ClipRecipe& r) {
    const float bpm = std::max(20.0f, Num(r, "bpm", 120));
    const float div = std::max(1.0f, Num(r, "div", 2));
    return 60.0f / bpm / div;
}

void SynthBlip(const ClipRecipe& r, std::vector<float>& out, int rate) {
    // f1 defaults to f0, so a blip without f1 holds its pitch. RecipeLength is used rather than
    // the raw "dur" so that the envelope ends where the clamped buffer does.
    const float dur = RecipeLength(r), f0 = Num(r, "f0", 880), f1 = Num(r, "f1", f0);
    const float attack = Num(r, "attack", 0.004f), vol = Num(r, "vol", 0.5f), vib = Num(r, "vibrato", 0);
    const std::string wave = Str(r, "wave", "sine");
    Noise noise(Hash(r.name));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float x = t / dur;
        // From 880 to 440 Hz the midpoint is 880 * 0.5^0.5, about 622 Hz. The inner max avoids
        // dividing by a zero f0.
        float f = f0 * std::pow(f1 / std::max(1.0f, f0), x); // exponential sweep sounds even
        f *= 1.0f + vib * std::sin(kTwoPi * 7.0f * t);
        // The phase is summed from the current pitch because f * t would overshoot f1 during a
        // sweep. It is a double so that many small additions do not drift.
        phase += f / rate;
        out[i] += vol * Envelope(t, dur, attack) * Wave(wave, static_cast<float>(phase), noise);
    }
}

// Noise through a swept one-pole band: the cutoff glides from f0 to f1.
void SynthWhoosh(const ClipRecipe& r, std::vector<float>& out, int rate) {
    const float dur = RecipeLength(r), f0 = Num(r, "f0", 400), f1 = Num(r, "f1", 3000), vol = Num(r, "vol", 0.5f);
    Noise noise(Hash(r.name));
    float low = 0.0f, lowLow = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float x = t / dur;
        const float fc = f0 + (f1 - f0) * x;
        // One-pole smoothing factor for cutoff fc, recomputed for each sample as the cutoff moves.
        // At 400 Hz and a rate of 44100 it is about 0.055.
        const float a = 1.0f - std::exp(-kTwoPi * fc / rate);
        low += a * (noise.Next() - low);
        // A second, four times slower filter follows the first; subtracting it below removes the
        // lowest part and leaves a band.
        lowLow += a * 0.25f * (low - lowLow);
        // Half a sine: silent at both ends and loudest in the middle.
        const float env = std::sin(kPi * std::min(1.0f, x));
        out[i] += vol * 2.5f * env * (low - lowLow);
    }
}

// A burst: decaying noise, with sparse high pings when crackle > 0 (glass, sparkles).
void SynthNoise(const ClipRecipe& r, std::vector<float>& out, int rate) {
    const float dur = RecipeLength(r), vol = Num(r, "vol", 0.5f), crackle = Num(r, "crackle", 0);
    const float tone = Num(r, "tone", 0), lowpass = Num(r, "lowpass", 6000);
    Noise noise(Hash(r.name));
    const float a = 1.0f - std::exp(-kTwoPi * lowpass / rate);
    float low = 0.0f;
    float pingF = 0.0f, pingT = -1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        low += a * (noise.Next() - low);
        float s = low * Envelope(t, dur, 0.002f);
        // The phase term t * (1 - 0.5 * t / dur) has the slope 1 - t / dur, so the pitch falls
        // evenly from tone towards zero: a tone of 200 is at 100 Hz halfway through.
        if (tone > 0) s += 0.6f * std::sin(kTwoPi * tone * t * (1.0f - 0.5f * t / dur)) * Envelope(t, dur, 0.002f);
        if (crackle > 0) {
            // |Next()| is spread evenly over 0..1, so this is a chance per sample: crackle 1 at
            // 44100 samples a second starts about 88 pings a second. A new ping replaces one still
            // sounding.
            if (std::fabs(noise.Next()) < crackle * 0.002f) {
                pingF = 2500.0f + 3000.0f * std::fabs(noise.Next());
                pingT = t;
            }
            // pingT stays -1 until the first ping. Each ping fades in a straight line over 50 ms.
            if (pingT >= 0 && t - pingT < 0.05f) s += 0.5f * std::sin(kTwoPi * pingF * (t - pingT)) * (1.0f - (t - pingT) / 0.05f);
        }
        out[i] += vol * s;
    }
}

// Bell: a few inharmonic partials with their own decays.
void Bell(std::vector<float>& out, int rate, float start, float dur, float freq, float vol, const std::string& wave) {
    Noise noise(1);
    const size_t from = static_cast<size_t>(start * rate);
    const size_t n = static_cast<size_t>(dur * rate);
    // Adds to what is already in the buffer, so bells may overlap, and stops at the buffer's end
    // if rounding or clamping left it shorter than the note.
    for (size_t k = 0; k < n && from + k < out.size(); ++k) {
        const float t = static_cast<float>(k) / rate;
        const float env = Envelope(t, dur, 0.003f);
        float s;
        if (wave == "sine")
            s = std::sin(kTwoPi * freq * t) + 0.35f * std::sin(kTwoPi * freq * 2.76f * t) * env +
                0.15f * std::sin(kTwoPi * freq * 5.4f * t) * env * env;
        else
            s = Wave(wave, freq * t, noise);
        // This envelope comes on top of the ones inside s, so the three sine partials fade as env,
        // env squared and env cubed: the higher ones die first.
        out[from + k] += vol * env * s * 0.7f;
    }
}

void SynthChime(const ClipRecipe& r, std::vector<float>& out, int rate) {
    const float step = Num(r, "step", 0.08f), dur = Num(r, "dur", 0.4f), vol = Num(r, "vol", 0.5f);
    const std::string wave = Str(r, "wave", "sine");
    const auto notes = Notes(r, "notes");
    // Notes start one step apart and ring for dur each, overlapping when dur is longer than step.
    // A note that cannot be read is silent but still takes its step.
    for (size_t i = 0; i < notes.size(); ++i) {
        const float f = NoteFrequency(notes[i]);
        if (f > 0) Bell(out, rate, static_cast<float>(i) * step, dur, f, vol, wave);
    }
}

// A pattern of steps: a note name, "-" holds the previous note, "." is a rest.
// Every note ends inside the loop, so the loop point has no click.
void PlayPattern(const std::vector<std::string_view>& pattern, size_t totalSteps, float stepLen, float vol,
                 const std::string& wave, std::vector<float>& out, int rate, Noise& noise) {
    if (pattern.empty()) return;
    for (size_t i = 0; i < totalSteps; ++i) {
        // A pattern shorter than the tune repeats: 4 bass entries under a 16-step lead play four
        // times.
        const std::string_view tok = pattern[i % pattern.size()];
        // Holds were already counted into the note before them, so a "-" that follows a rest or
        // opens the tune is silent.
        if (tok == "-" || tok == ".") continue;
        const float f = NoteFrequency(tok);
        if (f <= 0) continue;
        size_t len = 1;
        while (i + len < totalSteps && pattern[(i + len) % pattern.size()] == "-") ++len;
        // "C4,-,-,E4" gives C4 a len of 3; at 0.25 s a step that is 0.75 * 0.95 = 0.7125 s. The 5%
        // gap separates repeated notes.
        const float dur = stepLen * static_cast<float>(len) * 0.95f;
        const size_t from = static_cast<size_t>(static_cast<float>(i) * stepLen * rate);
        const size_t n = static_cast<size_t>(dur * rate);
        for (size_t k = 0; k < n && from + k < out.size(); ++k) {
            const float t = static_cast<float>(k) / rate;
            // A 10 ms rise, a 30 ms fall at the end and a slow sag to 60% in between. The factors
            // multiply, so a very short note still starts and ends at zero.
            const float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (dur - t) / 0.03f) * (1.0f - 0.4f * t / dur);
            out[from + k] += vol * env * Wave(wave, f * t, noise);
        }
    }
}

void SynthTune(const ClipRecipe& r, std::vector<float>& out, int rate) {
    const float stepLen = TuneStep(r);
    const auto lead = Notes(r, "lead");
    // The lead sets the number of steps for every part, as it does in RecipeLength. Without a lead
    // nothing plays, drums included.
    const size_t steps = lead.size();
    // One generator serves all the parts in turn, so reordering the calls below changes how noise
    // waves and drums sound.
    Noise noise(Hash(r.name));
    PlayPattern(lead, steps, stepLen, Num(r, "leadVol", 0.22f), Str(r, "wave", "square"), out, rate, noise);
    PlayPattern(Notes(r, "bass"), steps, stepLen, Num(r, "bassVol", 0.3f), Str(r, "bassWave", "tri"), out, rate, noise);
    PlayPattern(Notes(r, "pad"), steps, stepLen, Num(r, "padVol", 0.1f), Str(r, "padWave", "saw"), out, rate, noise);
    // Drums: "k" kick, "h" hat, "s" snare, "." nothing, one character per step.
    const std::string drums = Str(r, "drums", "");
    const float drumVol = Num(r, "drumVol", 0.4f);
    if (!drums.empty()) {
        for (size_t i = 0; i < steps; ++i) {
            // Drums are indexed by character, not split at commas, and repeat like the other
            // patterns.
            const char d = drums[i % drums.size()];
            const size_t from = static_cast<size_t>(static_cast<float>(i) * stepLen * rate);
            // A hit is cut to 95% of a step so it ends before the next: a kick lasts 0.18 s at
            // 0.25 s steps, but 0.095 s at 0.1 s steps.
            const float dur = std::min(stepLen * 0.95f, d == 'k' ? 0.18f : d == 's' ? 0.14f : 0.05f);
            const size_t n = static_cast<size_t>(dur * rate);
            for (size_t k = 0; k < n && from + k < out.size(); ++k) {
                const float t = static_cast<float>(k) / rate;
                const float env = 1.0f - t / dur;
                float s = 0;
                // The slope of this phase is 50 + 60 * exp(-30t), so the kick drops quickly from
                // 110 Hz towards 50 Hz.
                if (d == 'k') s = std::sin(kTwoPi * (50.0f * t + 60.0f * (1.0f - std::exp(-t * 30.0f)) / 30.0f)) * env * env;
                else if (d == 's') s = (0.6f * noise.Next() + 0.4f * std::sin(kTwoPi * 180.0f * t)) * env * env;
                else if (d == 'h') s = 0.4f * noise.Next() * env * env * env;
                out[from + k] += drumVol * s;
            }
        }
    }
}
} // namespace

// Reads a letter, an optional # or b, and an octave that may be negative. Anything else returns 0,
// which callers take as "not a note", so a real note must never yield 0.
float NoteFrequency(std::string_view note) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2) return 0.0f;
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case.
    const char letter = static_cast<char>(note[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') { ++semi; ++i; }
    else if (note[i] == 'b') { --semi; ++i; }
    if (i >= note.size()) return 0.0f;
    int octave = 0;
    bool neg = false;
    if (note[i] == '-') { neg = true; ++i; }
    if (i >= note.size()) return 0.0f;
    for (; i < note.size(); ++i) {
        if (note[i] < '0' || note[i] > '9') return 0.0f;
        octave = octave * 10 + (note[i] - '0');
    }
    if (neg) octave = -octave;
    // A4 gives 12 * 5 + 9 = 69, which is 440 Hz; Eb3 gives 12 * 4 + 3 = 51, about 155.6 Hz.
    const int midi = 12 * (octave + 1) + semi;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

namespace {
// What each kind of recipe may set, and the range that keeps it sounding (hertz within
// hearing, volumes 0..1, seconds within the clip length cap of two minutes).
enum class ParamKind { Number, Wave, Notes, Drums };
// The range is read only for ParamKind::Number; the other kinds leave it as {}.
struct ParamRule {
    const char* key;
    ParamKind kind;
    Range range;
};
const Range kHertz = Range::Between(20, 20000), kVolume = Range::Between(0, 1), kSeconds = Range::Above(0, 120);
// These names must match the tests in Wave, with "sine" as its fallthrough.
const std::vector<std::string> kWaves = {"sine", "square", "saw", "tri", "noise"};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A key that a generator reads must be listed here, or CheckParams reports it as
// unknown.
const std::vector<ParamRule>& RulesOf(const std::string& kind) {
    static const std::map<std::string, std::vector<ParamRule>> rules = {
        {"blip",
         {{"wave", ParamKind::Wave, {}}, {"f0", ParamKind::Number, kHertz}, {"f1", ParamKind::Number, kHertz},
          {"dur", ParamKind::Number, kSeconds}, {"attack", ParamKind::Number, Range::Between(0, 10)},
          {"vol", ParamKind::Number, kVolume}, {"vibrato", ParamKind::Number, Range::Between(0, 1)}}},
        {"whoosh",
         {{"f0", ParamKind::Number, kHertz}, {"f1", ParamKind::Number, kHertz}, {"dur", ParamKind::Number, kSeconds},
          {"vol", ParamKind::Number, kVolume}}},
        {"noise",
         {{"dur", ParamKind::Number, kSeconds}, {"vol", ParamKind::Number, kVolume},
          {"lowpass", ParamKind::Number, kHertz}, {"tone", ParamKind::Number, Range::Between(0, 20000)},
          {"crackle", ParamKind::Number, Range::Between(0, 100)}}},
        {"chime",
         {{"notes", ParamKind::Notes, {}}, {"step", ParamKind::Number, Range::Between(0, 10)},
          {"dur", ParamKind::Number, kSeconds}, {"wave", ParamKind::Wave, {}}, {"vol", ParamKind::Number, kVolume}}},
        {"tune",
         {{"bpm", ParamKind::Number, Range::Between(20, 400)}, {"div", ParamKind::Number, Range::Between(1, 16)},
          {"wave", ParamKind::Wave, {}}, {"bassWave", ParamKind::Wave, {}}, {"padWave", ParamKind::Wave, {}},
          {"leadVol", ParamKind::Number, kVolume}, {"bassVol", ParamKind::Number, kVolume},
          {"padVol", ParamKind::Number, kVolume}, {"drumVol", ParamKind::Number, kVolume},
          {"lead", ParamKind::Notes, {}}, {"bass", ParamKind::Notes, {}}, {"pad", ParamKind::Notes, {}},
          {"drums", ParamKind::Drums, {}}}},
    };
    static const std::vector<ParamRule> none;
    const auto it = rules.find(kind);
    return it == rules.end() ? none : it->second;
}

std::vector<std::string> KindNames() { return {std::begin(kKinds), std::end(kKinds)}; }

// Only reports. The parsed f and w are dropped and the recipe keeps its text, which the generators
// read again through Num and Str.
void CheckParams(DataReader& r, int line, const ClipRecipe& recipe) {
    const auto& rules = RulesOf(recipe.kind);
    for (const auto& [key, value] : recipe.params) {
        const std::string entry = recipe.name + ": " + key;
        // The init-capture is there because C++17 lambdas cannot capture a structured binding
        // directly.
        const auto rule = std::find_if(rules.begin(), rules.end(), [&entryKey = key](const ParamRule& p) { return entryKey == p.key; });
        if (rule == rules.end()) {
            r.Error(line, recipe.name, "unknown key '" + key + "' for a " + recipe.kind);
            continue;
        }
        float f = 0;
        int w = 0;
        switch (rule->kind) {
        case ParamKind::Number: r.Float(line, entry, value, f, rule->range); break;
        case ParamKind::Wave: r.Enum(line, entry, value, kWaves, w); break;
        case ParamKind::Notes:
            for (const auto& note : SplitList(value))
                if (note != "-" && note != "." && NoteFrequency(note) <= 0) {
                    r.Error(line, entry, "'" + note + "' is not a note (A4, C#5, Eb3), '-' or '.'");
                    // Leaves the loop, not the switch, so a list is reported once, for its first
                    // bad note.
                    break;
                }
            break;
        case ParamKind::Drums:
            if (value.find_first_not_of("khs.") != std::string::npos)
                r.Error(line, entry, "'" + value + "' holds a step other than k, h, s or .");
            break;
        }
    }
}
} // namespace

std::vector<ClipRecipe> ParseClipRecipes(DataReader& r) {
    std::vector<ClipRecipe> out;
    for (const DataLine& l : r.lines()) {
        ClipRecipe rec;
        rec.source = r.file() + ":" + std::to_string(l.number);
        int kind = 0;
        // The order matters: words[1] is read only after Words has accepted the line.
        if (!r.Words(l, 2, 1000, l.words[0], "a name and a kind") || !r.Enum(l.number, l.words[0], l.words[1], KindNames(), kind))
            continue;
        rec.name = l.words[0];
        rec.kind = l.words[1];
        std::map<std::string, std::string> params;
        if (!r.Pairs(l, 2, rec.name, params)) continue;
        // The first recipe of a name wins. Only accepted recipes are compared, so a name whose
        // earlier line was rejected can still be used.
        if (std::any_of(out.begin(), out.end(), [&](const ClipRecipe& o) { return o.name == rec.name; })) {
            r.Error(l.number, rec.name, "given twice");
            continue;
        }
        rec.params.insert(params.begin(), params.end());
        CheckParams(r, l.number, rec); // a bad value is reported; synthesis falls back to its default
        out.push_back(std::move(rec));
    }
    return out;
}

// For callers without an error list of their own: problems become log warnings and the accepted
// recipes are still returned.
std::vector<ClipRecipe> ParseClipRecipes(std::string_view text, const std::string& sourceName) {
    DataErrors errors;
    DataReader r(errors);
    r.FromText(text, sourceName);
    auto out = ParseClipRecipes(r);
    for (const auto& line : errors.lines()) ZS_LOG_WARN("audio recipe %s", line.c_str());
    return out;
}

float RecipeLength(const ClipRecipe& r) {
    float len = 0.0f;
    if (r.kind == "chime") {
        const size_t n = Notes(r, "notes").size();
        // Three notes with step 0.08 and dur 0.4 take 2 * 0.08 + 0.4 = 0.56 s. The test on n keeps
        // the unsigned n - 1 from wrapping when there are no notes.
        len = Num(r, "step", 0.08f) * static_cast<float>(n > 0 ? n - 1 : 0) + Num(r, "dur", 0.4f);
    } else if (r.kind == "tune") {
        // Holds and rests count as steps too: 16 lead entries at 0.25 s last 4 s.
        len = TuneStep(r) * static_cast<float>(Notes(r, "lead").size());
    } else {
        len = Num(r, "dur", 0.2f);
    }
    // Never zero or absurd: players treat length as "busy for this long".
    return std::clamp(len, 0.01f, 120.0f);
}

AudioClip SynthesizeClip(const ClipRecipe& r, bool withSamples, int sampleRate) {
    AudioClip clip;
    clip.name = r.name;
    clip.length = RecipeLength(r);
    clip.sampleRate = sampleRate;
    // Name, length and rate are already set, so a clip without samples keeps a player busy just as
    // long as a full one.
    if (!withSamples) return clip;
    // Made in floats (voices add up past full scale before the soft clip), kept in 16 bits.
    std::vector<float> wave(static_cast<size_t>(clip.length * static_cast<float>(sampleRate)), 0.0f);
    // A kind that matches no branch leaves the buffer silent at its full length.
    if (r.kind == "blip") SynthBlip(r, wave, sampleRate);
    else if (r.kind == "whoosh") SynthWhoosh(r, wave, sampleRate);
    else if (r.kind == "noise") SynthNoise(r, wave, sampleRate);
    else if (r.kind == "chime") SynthChime(r, wave, sampleRate);
    else if (r.kind == "tune") SynthTune(r, wave, sampleRate);
    clip.samples.resize(wave.size());
    // For example, a sum of 0.5 becomes 0.462 and is stored as 15142, while 2.0 becomes 0.964
    // instead of being cut flat at 1.
    for (size_t i = 0; i < wave.size(); ++i) clip.samples[i] = AudioClip::ToSample(std::tanh(wave[i])); // soft clip: stacked voices never wrap
    return clip;
}
} // namespace zs
