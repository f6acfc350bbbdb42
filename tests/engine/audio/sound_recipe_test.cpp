#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::audio {
namespace {

struct BadRecipe {
    const char* json;
    const char* error;  // expected substring, naming the field
};

// A failing case names the error it expected, not the bytes of two pointers.
void PrintTo(const BadRecipe& r, std::ostream* os) {
    *os << "recipe expecting \"" << r.error << "\"";
}

class AudioRecipeErrors : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(AudioRecipeErrors, RejectedWithFieldInMessage) {
    std::string error;
    EXPECT_FALSE(ParseSoundRecipe(GetParam().json, "t", &error).has_value());
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << "got: " << error;
}

#define SINE R"("wave": "sine", "freq": 440, "length": 0.1)"
#define INSTR R"("instrument": {"wave": "sine"})"
#define TRACK(pattern) \
    R"({"music": {"tempo": 120, "bars": 1, "tracks": [{)" INSTR R"(, "pattern": )" pattern "}]}}"

INSTANTIATE_TEST_SUITE_P(
    Table, AudioRecipeErrors,
    ::testing::Values(
        BadRecipe{"{\"voices\": [", "json:"}, BadRecipe{"[]", "recipe: must be an object"},
        BadRecipe{"{}", "needs at least one of voices, parts or music"},
        BadRecipe{R"({"voices": [], "bogus": 1})", "bogus: unknown field"},
        BadRecipe{R"({"voices": []})", "has no voices or notes"},
        BadRecipe{R"({"comment": 3, "voices": [{)" SINE "}]}", "comment: must be a string"},
        BadRecipe{R"({"voices": [{"wave": "sine", "freq": 440}]})",
                  "voices[0].length: is required"},
        BadRecipe{R"({"voices": [{"freq": 440, "length": 0.1}]})", "voices[0].wave: is required"},
        BadRecipe{R"({"voices": [{"wave": "organ", "freq": 440, "length": 0.1}]})",
                  "voices[0].wave: must be one of"},
        BadRecipe{R"({"voices": [{"wave": "sine", "length": 0.1}]})",
                  "voices[0].freq: is required"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "env": {"attack": -1}}]})",
                  "voices[0].env.attack: must be between 0 and 60"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "env": {"sustain": "high"}}]})",
                  "voices[0].env.sustain: must be a number"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "env": {"hold": 1}}]})",
                  "voices[0].env.hold: unknown field"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "echo": {"delay": 0.1, "feedback": 1}}]})",
                  "voices[0].echo.feedback: must be between 0 and 0.95"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "echo": {"mix": 0.3}}]})",
                  "voices[0].echo.delay: is required"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "sweep": "cubic"}]})", "voices[0].sweep: must be"},
        BadRecipe{R"({"voices": [{"wave": "sine", "freq": {"start": 100}, "length": 0.1}]})",
                  "voices[0].freq.end: is required"},
        BadRecipe{
            R"({"voices": [{"wave": "sine", "freq": {"start": 100, "end": 200}, "bend": 2, "length": 0.1}]})",
            "voices[0].bend: cannot be combined"},
        BadRecipe{R"({"voices": [{)" SINE R"(, "pitch": "A4"}]})", "voices[0].pitch: give either"},
        BadRecipe{R"({"voices": [{"wave": "sine", "pitch": "H4", "length": 0.1}]})",
                  "voices[0].pitch: 'H4' is not a note name"},
        BadRecipe{R"({"voices": [{"wave": "sine", "pitch": 128, "length": 0.1}]})",
                  "voices[0].pitch: MIDI note must be between 0 and 127"},
        BadRecipe{R"({"voices": [{"wave": "sine", "freq": 440, "start": 59, "length": 5}]})",
                  "voices[0]: ends after 60 s"},
        BadRecipe{R"({"channels": 3, "voices": [{)" SINE "}]}",
                  "channels: must be between 1 and 2"},
        BadRecipe{R"({"channels": 1.5, "voices": [{)" SINE "}]}",
                  "channels: must be a whole number"},
        BadRecipe{R"({"seed": -1, "voices": [{)" SINE "}]}", "seed: must be between 0"},
        BadRecipe{R"({"parts": [{"notes": []}]})", "parts[0].instrument: is required"},
        BadRecipe{R"({"parts": [{)" INSTR R"(, "notes": [{"at": 0, "length": 0.1}]}]})",
                  "parts[0].notes[0].pitch: is required (the instrument has no pitch)"},
        BadRecipe{R"({"parts": [{)" INSTR R"(, "notes": [{"at": 0, "pitch": "C4"}]}]})",
                  "parts[0].notes[0].length: is required"},
        BadRecipe{R"({"parts": [{"instrument": {"wave": "sine", "start": 1}, "notes": []}]})",
                  "parts[0].instrument.start: unknown field"},
        BadRecipe{TRACK(R"("C4 . Q7 .")"), "music.tracks[0].pattern step 2: 'Q7' is not a note"},
        BadRecipe{TRACK(R"("C4 . .")"),
                  "music.tracks[0].pattern: has 3 steps, which does not divide the loop's 16"},
        BadRecipe{TRACK(R"("C4 . - .")"), "music.tracks[0].pattern step 2: '-' holds nothing"},
        BadRecipe{TRACK(R"("- C4")"), "'-' holds nothing"},
        BadRecipe{TRACK(R"("x . . .")"),
                  "step 0: 'x' needs the instrument to have a freq or pitch"},
        BadRecipe{TRACK(R"(["C4 .", 5])"), "music.tracks[0].pattern[1]: must be a string"},
        BadRecipe{TRACK(R"("")"), "music.tracks[0].pattern: has no steps"},
        BadRecipe{R"({"duration": 2, "music": {"tempo": 120, "bars": 1, "tracks": [{)" INSTR
                  R"(, "pattern": "C4"}]}})",
                  "duration: not allowed with music"},
        BadRecipe{R"({"music": {"tempo": 120, "bars": 1, "tracks": []}})",
                  "music.tracks: must be a non-empty array"},
        BadRecipe{R"({"music": {"tempo": 120, "tracks": []}})", "music.bars: is required"},
        BadRecipe{R"({"music": {"tempo": 20, "bars": 256, "tracks": []}})",
                  "music.bars: the loop lasts"}));

#undef SINE
#undef INSTR
#undef TRACK

TEST(AudioRecipe, NoteNames) {
    EXPECT_DOUBLE_EQ(NoteNameToHz("A4"), 440.0);
    EXPECT_NEAR(NoteNameToHz("C4"), 261.626, 1e-3);
    EXPECT_DOUBLE_EQ(NoteNameToHz("Bb3"), NoteNameToHz("A#3"));
    EXPECT_NEAR(NoteNameToHz("C-1"), 8.176, 1e-3);
    for (const char* bad : {"", "A", "H2", "C10", "Cb", "C#", "A-2", "4A"})
        EXPECT_EQ(NoteNameToHz(bad), 0.0) << bad;
}

TEST(AudioRecipe, PatternExpandsToTimedVoices) {
    // 120 BPM, 2 steps per beat: 0.25 s steps, 8 steps in the bar. The 4-step pattern repeats.
    auto recipe = ParseSoundRecipe(R"({"music": {"tempo": 120, "stepsPerBeat": 2, "bars": 1,
        "tracks": [{"gain": 0.5, "instrument": {"wave": "sine", "freq": {"start": 100, "end": 50}},
                    "pattern": "C4 - | . x"}]}})",
                                   "loop", nullptr);
    ASSERT_TRUE(recipe.has_value());
    EXPECT_EQ(recipe->name, "loop");
    EXPECT_TRUE(recipe->loop);
    EXPECT_DOUBLE_EQ(recipe->duration, 2.0);
    ASSERT_EQ(recipe->voices.size(), 4u);
    const double c4 = NoteNameToHz("C4");
    const struct {
        double start, length, freqStart;
    } want[] = {{0.0, 0.5, c4}, {0.75, 0.25, 100.0}, {1.0, 0.5, c4}, {1.75, 0.25, 100.0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const VoiceDef& v = recipe->voices[i];
        EXPECT_DOUBLE_EQ(v.start, want[i].start) << i;
        EXPECT_DOUBLE_EQ(v.length, want[i].length) << i;
        EXPECT_NEAR(v.freqStart, want[i].freqStart, 1e-9) << i;
        EXPECT_NEAR(v.freqEnd, v.freqStart * 0.5, 1e-9) << "keeps the instrument's sweep";
        EXPECT_DOUBLE_EQ(v.gain, 0.5);
    }
}

TEST(AudioRecipe, PartNotesTakeInstrumentSettings) {
    auto recipe = ParseSoundRecipe(R"({"voices": [{"wave": "noise", "length": 0.1}],
        "parts": [{"instrument": {"wave": "square", "bend": 12, "duty": 0.25, "gain": 0.5},
                   "notes": [{"at": 0.2, "pitch": 69, "length": 0.3, "gain": 0.5}]}]})",
                                   "p", nullptr);
    ASSERT_TRUE(recipe.has_value());
    EXPECT_FALSE(recipe->loop);
    ASSERT_EQ(recipe->voices.size(), 2u);
    EXPECT_EQ(recipe->voices[0].freqStart, 0.0) << "noise without freq is white";
    const VoiceDef& note = recipe->voices[1];
    EXPECT_EQ(note.wave, Waveform::kSquare);
    EXPECT_DOUBLE_EQ(note.start, 0.2);
    EXPECT_DOUBLE_EQ(note.length, 0.3);
    EXPECT_DOUBLE_EQ(note.freqStart, 440.0);
    EXPECT_NEAR(note.freqEnd, 880.0, 1e-9);
    EXPECT_DOUBLE_EQ(note.duty, 0.25);
    EXPECT_DOUBLE_EQ(note.gain, 0.25);
}

}  // namespace
}  // namespace engine::audio
