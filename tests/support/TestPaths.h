// Where the tests find the sources and the programs they run. The paths are the tree's own,
// written by CMake into one small source of the build folder rather than onto every test's
// command line: a compiler cache then serves the tests themselves to a clone in another folder.
#pragma once

namespace testing_support {

extern const char* const kFixturesDir;  // tests/fixtures
extern const char* const kContentDir;   // content
extern const char* const kSourceDir;    // the top of the source tree
extern const char* const kMonsterCheck; // the tools, as the tools' tests run them
extern const char* const kMonsterPreview;
extern const char* const kWordFont;
extern const char* const kSoundPlay; // the sound tests' player

} // namespace testing_support
