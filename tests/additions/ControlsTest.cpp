/*
 * Checks how the text of a settings file becomes key bindings, sound settings and a list of
 * problems, with no game running and no file opened. Each text goes through Read into
 * ReadControls, and the result is held against a table row. ExpectKeys looks at every action, not
 * just those a row names, so a line that disturbs another action fails as well. Problems are
 * compared as whole messages in their order. The rows on clashing keys rest on the default keys
 * being distinct, which the first test establishes.
 */
#include "additions/Controls.h"

#include "platform/window/KeyBindings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using additions::ControlActions;
using additions::Controls;

// Uses the platform's real key names, so the tables below also depend on those. The file name is
// merely the label that begins each problem; the text comes from the caller and may hold NUL
// bytes.
Controls Read(std::string_view text, const std::string& fileName = "Controls.ini") {
    return additions::ReadControls(text, fileName, platform::KeyFromName);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Keeps the order of the names, and the comparison in ExpectKeys heeds it: "Jump=C,Space" must
// give C first although the default is Space, C.
std::vector<std::int32_t> Codes(const std::vector<std::string>& names) {
    std::vector<std::int32_t> codes;
    for (const std::string& name : names) codes.push_back(platform::KeyFromName(name));
    return codes;
}

// The action is an index into ControlActions(), which must be in range. Controls.bindings uses the
// same indices, so one number serves for both lists.
std::vector<std::int32_t> DefaultCodes(std::size_t action) {
    std::vector<std::int32_t> codes;
    for (const char* name : ControlActions()[action].defaultKeys)
        codes.push_back(platform::KeyFromName(name));
    return codes;
}

// Every action has the keys named in changed (action name -> key names), every other action its
// default keys.
void ExpectKeys(const Controls& controls,
                const std::map<std::string, std::vector<std::string>>& changed,
                const std::string& text) {
    // Stops this helper, though not the calling test, when the sizes differ, because the loop
    // indexes both lists with the same number.
    ASSERT_EQ(controls.bindings.size(), ControlActions().size()) << text;
    for (std::size_t i = 0; i < ControlActions().size(); ++i) {
        // The lookup is by the action's exact name. An action that is not found is expected to
        // have its default keys, so an empty map means that no line of the text changed anything.
        const auto at = changed.find(ControlActions()[i].name);
        const std::vector<std::int32_t> expected =
            at == changed.end() ? DefaultCodes(i) : Codes(at->second);
        EXPECT_EQ(controls.bindings[i].keys, expected) << ControlActions()[i].name << " in\n"
                                                       << text;
    }
}

TEST(ControlActions, DefaultsAreRealDistinctKeys) {
    // Shared by all the actions, so a key that two of them have by default is caught as well as
    // one listed twice for a single action.
    std::set<std::int32_t> seen;
    for (const auto& action : ControlActions()) {
        EXPECT_FALSE(action.tableKeys.empty()) << action.name;
        ASSERT_FALSE(action.defaultKeys.empty()) << action.name;
        for (const char* name : action.defaultKeys) {
            const std::int32_t key = platform::KeyFromName(name);
            EXPECT_NE(key, 0) << action.name << " " << name;
            // The clash rule counts on the original keys never sharing a key.
            EXPECT_TRUE(seen.insert(key).second) << action.name << " " << name;
        }
    }
}

TEST(ReadControls, NoLinesKeepTheOriginalKeys) {
    // Empty text, blank lines, and a comment with a section heading: none of them is a fault, and
    // none binds a key.
    for (const std::string& text : {""s, "\n\n"s, "; only a comment\r\n[Keys]\r\n"s}) {
        const Controls controls = Read(text);
        EXPECT_TRUE(controls.problems.empty()) << text;
        ExpectKeys(controls, {}, text);
        for (std::size_t i = 0; i < controls.bindings.size(); ++i) {
            // Besides the keys in force, each binding carries the action's table keys and its
            // default keys. They must be filled in even when the file has no line for the action.
            EXPECT_EQ(controls.bindings[i].tableKeys, ControlActions()[i].tableKeys);
            EXPECT_EQ(controls.bindings[i].defaultKeys, DefaultCodes(i));
        }
    }
}

// Names are matched in any case, and blanks around them are dropped. A key named twice counts once
// ("V, v ,V" gives V), and empty names between commas are skipped ("V,,B," gives V and B). Clashes
// are judged on the file as a whole: "Jump=X" is fine when a later line moves Cling off X. The
// byte-order mark is a literal of its own because the C of Cling would otherwise be read as
// another hex digit of the escape.
TEST(ReadControls, ValidFiles) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::vector<std::string>> keys;
    } cases[] = {
        {"one key", "Cling=V", {{"Cling", {"V"}}}},
        {"several keys", "Jump=W,Left Shift,Keypad 8", {{"Jump", {"W", "Left Shift", "Keypad 8"}}}},
        {"every action",
         "Left=A\nRight=D\nUp=W\nDown=S\nJump=K\nCling=J\nSword=L\n"
         "Shortcut=G\nQuit=Q\nRetry=R\nScreenshot=P",
         {{"Left", {"A"}},
          {"Right", {"D"}},
          {"Up", {"W"}},
          {"Down", {"S"}},
          {"Jump", {"K"}},
          {"Cling", {"J"}},
          {"Sword", {"L"}},
          {"Shortcut", {"G"}},
          {"Quit", {"Q"}},
          {"Retry", {"R"}},
          {"Screenshot", {"P"}}}},
        {"any case", "sWORD=left ctrl\nCLING=v", {{"Sword", {"Left Ctrl"}}, {"Cling", {"V"}}}},
        {"spaces and tabs", "  Sword \t=  Left Ctrl ,\tV  ", {{"Sword", {"Left Ctrl", "V"}}}},
        {"comments",
         "; mine\n# also mine\n   ; indented\nCling=V\n\t# Cling=B",
         {{"Cling", {"V"}}}},
        {"sections",
         "[Controls]\nCling=V\n  [Other] \nSword=B",
         {{"Cling", {"V"}}, {"Sword", {"B"}}}},
        {"CR LF", "Cling=V\r\nSword=B\r\n", {{"Cling", {"V"}}, {"Sword", {"B"}}}},
        {"lone CR", "Cling=V\rSword=B", {{"Cling", {"V"}}, {"Sword", {"B"}}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Cling=V",
         {{"Cling", {"V"}}}},
        {"a key twice", "Cling=V, v ,V", {{"Cling", {"V"}}}},
        {"empty names between commas", "Cling=V,,B,", {{"Cling", {"V", "B"}}}},
        {"the comma key", "Sword=Comma", {{"Sword", {","}}}},
        {"two actions swap keys",
         "Jump=X\nCling=Space,C",
         {{"Jump", {"X"}}, {"Cling", {"Space", "C"}}}},
        {"an action's own keys", "Jump=C,Space", {{"Jump", {"C", "Space"}}}},
        {"a key freed by its action", "Cling=V\nSword=X", {{"Cling", {"V"}}, {"Sword", {"X"}}}},
    };
    for (const Case& c : cases) {
        const Controls controls = Read(c.text);
        // The message is built only when the expectation fails, that is when there is a problem,
        // so front() is not called on an empty list.
        EXPECT_TRUE(controls.problems.empty()) << c.what << ": " << controls.problems.front();
        ExpectKeys(controls, c.keys, c.what);
    }
}

struct ProblemCase {
    const char* what;
    std::string text;
    // The complete messages in the order reported; an empty list means that the text must give no
    // problem.
    std::vector<std::string> problems;
    std::map<std::string, std::vector<std::string>> keys = {}; // the actions whose lines stand
};

// Neither check stops the other, so a wrong message and a wrongly bound key show up in the same
// run.
void Check(const ProblemCase& c) {
    const Controls controls = Read(c.text);
    EXPECT_EQ(controls.problems, c.problems) << c.what;
    ExpectKeys(controls, c.keys, c.what);
}

// A fault costs the whole line: "Cling=V,Vv" does not bind V but leaves Cling on X. The first line
// for an action claims it even when faulty, so after "Cling=Vv" the line "Cling=B" is left out
// too. A left-out line claims no keys, which leaves B free for Sword. Blank lines count in the
// line numbers, and CR LF counts as one line end.
TEST(ReadControls, FaultyLinesAreReportedAndKeepTheirActionsKeys) {
    // Messages name at most five unknown keys and count the rest, so seven give five names "and 2
    // more". Control bytes are shown as % and two hex digits (NUL as %00, 0x1B as %1B), so that
    // text from the file cannot steer a terminal, while a whole two-byte character is printed as
    // it is. The long name has 51 bytes, F and 25 such characters; it is cut to F and 19 of them,
    // 39 bytes, without splitting a character.
    const ProblemCase cases[] = {
        {"unknown key",
         "Cling=V\n\nJump=Spcae",
         {"Controls.ini:3: unknown key \"Spcae\" for Jump; Jump keeps its keys (Space, C)"},
         {{"Cling", {"V"}}}},
        {"one unknown key drops the line",
         "Cling=V,Vv",
         {"Controls.ini:1: unknown key \"Vv\" for Cling; Cling keeps its keys (X)"}},
        {"unknown keys",
         "Retry=Q1,B,Q2",
         {"Controls.ini:1: unknown keys \"Q1\", \"Q2\" for Retry; Retry keeps its keys (Return, "
          "Keypad Enter)"}},
        {"many unknown keys",
         "Cling=Q1,Q2,Q3,Q4,Q5,Q6,Q7",
         {"Controls.ini:1: unknown keys \"Q1\", \"Q2\", \"Q3\", \"Q4\", \"Q5\" and 2 more for "
          "Cling; Cling keeps its keys (X)"}},
        {"a NUL in a key name",
         "Cling=V\0junk"s,
         {"Controls.ini:1: unknown key \"V%00junk\" for Cling; Cling keeps its keys (X)"}},
        {"unknown action",
         "Cling=V\r\n\r\n\r\nFly=Space",
         {"Controls.ini:4: unknown action \"Fly\""},
         {{"Cling", {"V"}}}},
        {"no action", " = V", {"Controls.ini:1: no action before \"=\""}},
        {"no =",
         "Cling V\nSword=B",
         {"Controls.ini:1: no \"=\" in \"Cling V\" (write Action=Key1,Key2)"},
         {{"Sword", {"B"}}}},
        {"unclosed section",
         "[Keys",
         {"Controls.ini:1: no \"=\" in \"[Keys\" (write Action=Key1,Key2)"}},
        {"no keys", "Jump=", {"Controls.ini:1: no keys for Jump; Jump keeps its keys (Space, C)"}},
        {"only commas",
         "Sword= , ",
         {"Controls.ini:1: no keys for Sword (the comma key is \"Comma\"); Sword keeps its keys "
          "(Z)"}},
        {"action twice",
         "Cling=V\nCLING=B",
         {"Controls.ini:2: Cling is already given on line 1; this line is left out"},
         {{"Cling", {"V"}}}},
        {"action twice, the first faulty",
         "Cling=Vv\nCling=B",
         {"Controls.ini:1: unknown key \"Vv\" for Cling; Cling keeps its keys (X)",
          "Controls.ini:2: Cling is already given on line 1; this line is left out"}},
        {"a left-out line takes no key",
         "Cling=V\nCling=B\nSword=B",
         {"Controls.ini:2: Cling is already given on line 1; this line is left out"},
         {{"Cling", {"V"}}, {"Sword", {"B"}}}},
        {"control characters are not printed",
         "Fly\x1b[2J=V",
         {"Controls.ini:1: unknown action \"Fly%1B[2J\""}},
        {"nor eight-bit ones, a lone 0x9B being CSI",
         "Fly\x9b"
         "2J=V",
         {"Controls.ini:1: unknown action \"Fly%9B2J\""}},
        {"long names are cut at a whole character",
         std::string("F").append(Repeat("\xC3\xA9", 25)).append("=V"),
         {std::string("Controls.ini:1: unknown action \"F")
              .append(Repeat("\xC3\xA9", 19))
              .append("...\"")}},
    };
    for (const ProblemCase& c : cases) Check(c);
}

// Of two lines that give the same key the later one loses, and its action goes back to its
// original keys. An original key in force beats any line that asks for it, even an earlier one, so
// one revert can bring about another. Since the original keys are distinct, two reverted actions
// cannot clash with each other.
TEST(ReadControls, KeysGivenToTwoActions) {
    const ProblemCase cases[] = {
        {"a line and another action's original key",
         "Jump=X",
         {"Controls.ini:1: \"X\" is also Cling's key; Jump keeps its keys (Space, C)"}},
        {"two lines: the later one goes",
         "Sword=v\nCling=V",
         {"Controls.ini:2: \"V\" is also given to Sword on line 1; Cling keeps its keys (X)"},
         {{"Sword", {"V"}}}},
        {"the later line's revert takes the earlier line's key back",
         "Sword=Space\nJump=Space",
         {"Controls.ini:1: \"Space\" is also Jump's key; Sword keeps its keys (Z)",
          "Controls.ini:2: \"Space\" is also given to Sword on line 1; Jump keeps its keys "
          "(Space, C)"}},
        {"a chain of reverts",
         "Sword=V,X\nCling=C\nJump=V",
         {"Controls.ini:1: \"X\" is also Cling's key; Sword keeps its keys (Z)",
          "Controls.ini:2: \"C\" is also Jump's key; Cling keeps its keys (X)",
          "Controls.ini:3: \"V\" is also given to Sword on line 1; Jump keeps its keys (Space, "
          "C)"}},
        {"the original keys of a faulty line's action",
         "Cling=Vv\nJump=X",
         {"Controls.ini:1: unknown key \"Vv\" for Cling; Cling keeps its keys (X)",
          "Controls.ini:2: \"X\" is also Cling's key; Jump keeps its keys (Space, C)"}},
        {"an unrelated line stands",
         "Quit=Q\nSword=V\nShortcut=V",
         {"Controls.ini:3: \"V\" is also given to Sword on line 2; Shortcut keeps its keys (F)"},
         {{"Quit", {"Q"}}, {"Sword", {"V"}}}},
    };
    for (const ProblemCase& c : cases) Check(c);
}

// Without a valid line the volume is 100 and the sound is on, and the two are independent:
// switching the sound off keeps a volume of 40. A volume is digits alone, so "007" is 7 but "-0"
// is refused although its value would be in range. The twenty-digit number does not fit in 64 bits
// and must be refused, not wrapped round. As with actions, the first line claims the setting even
// when it is faulty.
TEST(ReadControls, SoundSettings) {
    struct Case {
        const char* what;
        std::string text;
        int volume;
        bool on;
        // Defaults to empty, so the rows of valid settings can leave it out and still demand that
        // nothing is reported.
        std::vector<std::string> problems = {};
    } cases[] = {
        {"none", "Cling=V", 100, true},
        {"a volume", "Volume=60", 60, true},
        {"silent", "volume = 0", 0, true},
        {"full, any case", "VOLUME=100\nsound=ON", 100, true},
        {"leading zeros", "Volume=007", 7, true},
        {"off", "Sound=Off", 100, false},
        {"off in any case, with a volume", "Volume=40\nSOUND = oFF", 40, false},
        {"too loud",
         "Volume=101",
         100,
         true,
         {"Controls.ini:1: Volume \"101\" is not a whole number from 0 to 100; Volume keeps 100"}},
        {"below 0",
         "Volume=-5",
         100,
         true,
         {"Controls.ini:1: Volume \"-5\" is not a whole number from 0 to 100; Volume keeps 100"}},
        {"minus zero",
         "Volume=-0",
         100,
         true,
         {"Controls.ini:1: Volume \"-0\" is not a whole number from 0 to 100; Volume keeps 100"}},
        {"a word",
         "Volume=loud",
         100,
         true,
         {"Controls.ini:1: Volume \"loud\" is not a whole number from 0 to 100; Volume keeps 100"}},
        {"nothing",
         "Volume=",
         100,
         true,
         {"Controls.ini:1: Volume \"\" is not a whole number from 0 to 100; Volume keeps 100"}},
        {"a fraction",
         "Volume=50.5",
         100,
         true,
         {"Controls.ini:1: Volume \"50.5\" is not a whole number from 0 to 100; Volume keeps "
          "100"}},
        {"a percentage",
         "Volume=50%",
         100,
         true,
         {"Controls.ini:1: Volume \"50%\" is not a whole number from 0 to 100; Volume keeps 100"}},
        {"too many digits for any number",
         "Volume=99999999999999999999",
         100,
         true,
         {"Controls.ini:1: Volume \"99999999999999999999\" is not a whole number from 0 to 100; "
          "Volume keeps 100"}},
        {"neither on nor off",
         "Cling=V\nSound=maybe",
         100,
         true,
         {"Controls.ini:2: Sound \"maybe\" is neither On nor Off; Sound keeps On"}},
        {"a volume twice: the first stands",
         "Volume=30\nVolume=90",
         30,
         true,
         {"Controls.ini:2: Volume is already given on line 1; this line is left out"}},
        {"a switch twice, the first faulty",
         "Sound=no\nSound=Off",
         100,
         true,
         {"Controls.ini:1: Sound \"no\" is neither On nor Off; Sound keeps On",
          "Controls.ini:2: Sound is already given on line 1; this line is left out"}},
    };
    for (const Case& c : cases) {
        const Controls controls = Read(c.text);
        EXPECT_EQ(controls.sound.volume, c.volume) << c.what;
        EXPECT_EQ(controls.sound.on, c.on) << c.what;
        EXPECT_EQ(controls.problems, c.problems) << c.what;
    }
    // The settings take no key from the actions.
    ExpectKeys(Read("Volume=50\nCling=V\nSound=Off"), {{"Cling", {"V"}}}, "settings and a key");
}

// M is Mute's original key, so it follows the same clash rules as the rest: Jump cannot have it
// while Mute keeps it, but can once a line has moved Mute to N.
TEST(ReadControls, MuteIsAnActionWithItsOwnKey) {
    ExpectKeys(Read("Mute=N"), {{"Mute", {"N"}}}, "Mute=N");
    Check({"M given to another action",
           "Jump=M",
           {"Controls.ini:1: \"M\" is also Mute's key; Jump keeps its keys (Space, C)"}});
    Check({"M freed by Mute", "Mute=N\nJump=M", {}, {{"Mute", {"N"}}, {"Jump", {"M"}}}});
}

TEST(ReadControls, ManyProblemsAreCountedPastAThousand) {
    // The clash on line 1 is found last of all, yet is listed first.
    std::string text = "Jump=X\n";
    for (int i = 0; i < 1500; ++i) text += "Fly=V\n";
    // Nothing is read from this path; it shows that messages begin with the whole name as given,
    // not just its last part.
    const std::string file = "/home/player/.config/brontide/Controls.ini";
    const Controls controls = Read(text, file);
    // 1000 problems are listed and one last entry counts the others, 1501 - 1000 = 501. The
    // assertion also guards the fixed indices below.
    ASSERT_EQ(controls.problems.size(), 1001u);
    EXPECT_EQ(controls.problems[0], file + ":1: \"X\" is also Cling's key; Jump keeps its keys "
                                           "(Space, C)");
    EXPECT_EQ(controls.problems[1], file + ":2: unknown action \"Fly\"");
    EXPECT_EQ(controls.problems[999], file + ":1000: unknown action \"Fly\"");
    EXPECT_EQ(controls.problems[1000], file + ": 501 more faulty lines not listed");
    // No line survives: Fly is not an action, so its V goes to nobody, and Jump falls back to its
    // original keys.
    ExpectKeys(controls, {}, "many");
}

} // namespace
