// Sound clips made from short text recipes, since the game ships no audio files.
// Pure C++ and deterministic (own noise generator): the same recipe gives the same samples.
// Lengths come from the recipe alone, so a headless build knows them without synthesizing.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

namespace zs {
// One line of a recipe file: `name kind key=value ...`.
// Kinds: blip (pitched sweep), whoosh (swept noise), noise (decaying burst, optional
// crackle), chime (bell notes in sequence), tune (looping lead + bass + drums).
struct ClipRecipe {
    std::string name;
    std::string kind;
    std::unordered_map<std::string, std::string> params;
    std::string source; // "file:line", for log lines
};

class DataReader;
// Every recipe of the reader's file. A line without a name and a known kind, or not of
// key=value words, is a fault and skipped; an unknown key or a value out of its range is a
// fault and the synthesis uses its default.
std::vector<ClipRecipe> ParseClipRecipes(DataReader& reader);
// The same over a text, faults logged (naming source and line).
std::vector<ClipRecipe> ParseClipRecipes(std::string_view text, const std::string& sourceName);

// Seconds at pitch 1.
float RecipeLength(const ClipRecipe& r);

// The clip with its name and length; samples only when asked (mono, 16 bits).
AudioClip SynthesizeClip(const ClipRecipe& r, bool withSamples, int sampleRate = 44100);

// "A4" → 440 Hz, "C#5", "Eb3"; 0 for a malformed name.
float NoteFrequency(std::string_view note);
} // namespace zs
