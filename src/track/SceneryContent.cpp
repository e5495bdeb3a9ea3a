/*
 * Reads the scenery file into a SceneryContent through a table that ties each field name to a
 * target and its allowed range. Pair and Bounds build the handlers for two-number lines, while the
 * item list and the cities have handlers of their own. Once the lines are read, the result is
 * checked against the normal scenes. A failure returns false and may leave the output partly
 * filled, so callers must use it only after true.
 */
#include "track/SceneryContent.h"

#include <algorithm>

#include "util/DataReader.h"

namespace {
using zs::DataLine;
using zs::DataReader;
using zs::Range;

// "<name> <low> <high>": two numbers in the range, the first not above the second.
zs::DataFields::Custom Pair(zs::Vec2& out, Range range) {
    // The handler keeps a reference to `out` but a copy of `range`: the target must live until the
    // fields have been read, while the range may be a temporary.
    return [&out, range](DataReader& r, const DataLine& l) {
        float v[2];
        if (!r.Words(l, 3, 3, l.words[0], "<low> <high>") || !r.Floats(l, 1, 2, l.words[0], v, range)) return false;
        // Equal bounds pass, which fixes the value: "2 2" is accepted and "3 2" is an error.
        if (v[0] > v[1]) return r.Error(l.number, l.words[0], "the low bound is above the high one");
        out = zs::Vec2(v[0], v[1]);
        return true;
    };
}
// Reads through Pair into a local, so the channel's bounds change only when the whole line is
// valid. The channel's rate range is left alone, as it has a line of its own.
zs::DataFields::Custom Bounds(BendChannel& c, Range range) {
    return [&c, range](DataReader& r, const DataLine& l) {
        zs::Vec2 v;
        if (!Pair(v, range)(r, l)) return false;
        c.min = v.x;
        c.max = v.y;
        return true;
    };
}
} // namespace

// The scenes must be loaded before this call, since both the city lines and the final checks
// depend on `normalScenes`.
bool LoadScenery(const std::string& path, const std::vector<SceneryScene>& normalScenes, SceneryContent& s,
                 zs::DataErrors& errors) {
    DataReader r(errors);
    if (!r.Open(path)) return false;
    // Starts again from the defaults, so nothing from an earlier load survives, above all in
    // skyItems and city, which the handlers only add to. A file that cannot be opened leaves `s`
    // as it was.
    s = SceneryContent{};
    // The switch is read as a whole number, 0 or 1, and turned into the bool after the read.
    // Starting at 1 matches the default of fenceYellow.
    int yellow = 1;
    const Range bend = Range::Between(-0.01, 0.01), bias = Range::Between(-0.2, 0.2), rate = Range::Between(-0.001, 0.001);
    zs::DataFields f;
    f.Line("bendHorizontal", Bounds(s.xBend, bend))
        .Line("bendVertical", Bounds(s.yBend, bend))
        .Line("biasHorizontal", Bounds(s.xBias, bias))
        .Line("biasVertical", Bounds(s.yBias, bias))
        .Line("rateBendHorizontal", Pair(s.xBend.speed, rate))
        .Line("rateBendVertical", Pair(s.yBend.speed, rate))
        .Line("rateBiasHorizontal", Pair(s.xBias.speed, rate))
        .Line("rateBiasVertical", Pair(s.yBias.speed, rate))
        .Float("fogMaxHeight", s.fogMaxHeight, Range::Above(0, 1000))
        .Line("fogMin", Pair(s.fogMin, Range::Between(0, 1000)))
        .Line("fenceTime", Pair(s.fenceTime, Range::Above(0, 600)))
        .Int("fenceYellow", yellow, Range::Whole(0, 1))
        .Int("fenceEvery", s.fenceEvery, Range::Whole(1, 100))
        .Int("propEvery", s.propEvery, Range::Whole(1, 100))
        .Float("propTurnSpeed", s.propTurnSpeed, Range::Between(-2000, 2000))
        .Float("skySpeed", s.skySpeed, Range::Between(-360, 360))
        .Int("skyCoins", s.skyCoins, Range::Whole(1, 200))
        .Line("skyItems",
              [&s](DataReader& rr, const DataLine& l) {
                  // These are the only names accepted; "coin" is not among them and is reported as
                  // an error.
                  static const std::map<std::string, TypeItems> kinds = {
                      {"magnet", TypeItems::magnet}, {"xpoint", TypeItems::xpoint}, {"key", TypeItems::key},
                      {"jetpack", TypeItems::jetpack}, {"hoverbike", TypeItems::hoverbike},
                      {"sneaker", TypeItems::sneaker}, {"scoreBooster", TypeItems::scoreBooster}};
                  // The field name is itself the first word, so three words mean two kinds.
                  if (l.words.size() < 3) return rr.Error(l.number, "skyItems", "needs at least two item kinds");
                  for (size_t i = 1; i < l.words.size(); ++i) {
                      const auto k = kinds.find(l.words[i]);
                      if (k == kinds.end())
                          return rr.Error(l.number, "skyItems", "'" + l.words[i] + "' is not a sky item kind");
                      // Order and repeats are kept: "magnet magnet key" gives three entries, two
                      // of them magnets.
                      s.skyItems.push_back(k->second);
                  }
                  return true;
              })
        .Line("segmentPause", Pair(s.segmentPause, Range::Between(0, 10)))
        .Line("segmentDip", Pair(s.segmentDip, Range::Between(0, 100)))
        .Line("segmentRebound", Pair(s.segmentRebound, Range::Between(0, 100)))
        .Line("segmentFall", Pair(s.segmentFall, Range::Between(0, 500)))
        .Int("segmentChance", s.segmentChance, Range::Whole(0, 100))
        .Float("coverTime", s.coverTime, Range::Above(0, 10))
        .Line(
            "city",
            [&s, &normalScenes](DataReader& rr, const DataLine& l) {
                int scene = 0;
                uint32_t rgb = 0;
                if (!rr.Words(l, 3, 3, "city", "<scene> 0xRRGGBB") ||
                    !rr.Int(l.number, "city", l.words[1], scene, Range::Whole(0, 1000)) ||
                    !rr.Color(l.number, "city " + l.words[1], l.words[2], rgb))
                    return false;
                // A city for a scene that is not in the list is refused here, so a mistyped index
                // is reported at its own line.
                if (std::none_of(normalScenes.begin(), normalScenes.end(),
                                 [scene](const SceneryScene& n) { return n.index == scene; }))
                    return rr.Error(l.number, "city " + l.words[1], "is not a normal scene");
                // emplace does not overwrite, so a second line for the same scene is caught by its
                // false result and the first colour stays.
                if (!s.city.emplace(scene, zs::Color::Hex(rgb)).second)
                    return rr.Error(l.number, "city " + l.words[1], "given twice");
                return true;
            },
            true, true);
    if (!f.Read(r)) return false;
    s.fenceYellow = yellow != 0;
    // Every normal scene: a city behind it, and a balloon and a launcher somewhere on it.
    for (const SceneryScene& sc : normalScenes) {
        // Whether a city is absent can be known only after the last line, so this check follows
        // the read and reports at the last line. It stops at the first scene that fails.
        const std::string entry = "scene " + std::to_string(sc.index);
        if (!s.city.count(sc.index)) return r.Error(r.lastLine(), entry, "has no city");
        // The balloon is named first: a scene without either is reported as having no balloon, and
        // the launcher is named only when the balloon is there.
        if (!sc.balloon || !sc.launcher)
            return r.Error(r.lastLine(), entry, sc.balloon ? "has no bonus-road launcher" : "has no balloon");
    }
    return true;
}
