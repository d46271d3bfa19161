// The points where additions around the game may step in: before a frame reads the keys, after
// a frame has been drawn, where the progress file lives, and the moments a player would hear
// (a jump, a strike, a monster sinking), and the seed, screen and saving of a start (for demos).
// The game calls them; the default does nothing and keeps History.ini beside the program, so
// that with nothing installed the game runs exactly as it was written. The additions library
// installs its own. What the hooks may know of the game they ask with the queries below; what
// they may change they answer, and the game acts on the answer in its own routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class clsKeyboard;

// The frame loop's states, numbered as the loop numbers them (gStateNow, gStateWanted).
enum class GameState : std::int32_t {
    Starting = 0, // before the first frame
    Play = 1,     // the play form is up
    Ending = 2,   // the game is ending: the play form goes, and the loop stops
};

// What a hook answers the frame: go on, or end this run as Esc ends it.
enum class HookAnswer { GoOn, EndRun };

// What happens in a frame that a player would hear.
enum class GameEvent {
    Jump,            // the swordsman leaves his footing
    Land,            // he comes to stand after falling
    Cling,           // he takes hold of the monster
    SwordCharged,    // the charge has just become enough to strike
    Strike,          // the stroke is made
    FleshCut,        // a stroke cut flesh (once per stroke)
    WeakSpotStruck,  // a stroke reached a weak spot
    MonsterDefeated, // the monster starts sinking
    MonsterRising,   // a monster comes on
    Death,           // the swordsman dies
};

class GameHooks {
public:
    virtual ~GameHooks() = default;

    // Before the frame takes its snapshot of the key-state table.
    virtual HookAnswer BeforeKeys() { return HookAnswer::GoOn; }
    // After the frame has moved, drawn and shown everything.
    virtual HookAnswer AfterFrame() { return HookAnswer::GoOn; }
    // Where an event happens, in world cells (big pixels), at the moment it happens.
    virtual void Event(GameEvent /*pEvent*/, double /*pX*/, double /*pY*/) {}

    // Where History.ini is read from at start and written to; a failed save names the second.
    virtual std::string HistoryReadPath();
    virtual std::string HistoryWritePath();
    // Before History.ini is written there: the hooks make the folder it goes in, throwing
    // RuntimeError with the cause when they cannot (the save then says that cause).
    virtual void BeforeHistoryWrite() {}
    // The end of the message a failed save shows, after "The game keeps History.ini in its own
    // folder, FOLDER": what the player can do, pWritePath being where the save was tried. By
    // default: make the game's folder writable by moving it.
    virtual std::string UnsavedProgressAdvice(const std::string& pWritePath);

    // Every file the roster is made from, in the order the monsters come in: by default the
    // program's Monsters folder, walked as MonsterFilesIn walks it.
    virtual std::vector<std::string> MonsterFiles();

    // The random seed start-up drew; the game is seeded with the answer (a demo notes the seed,
    // or gives back the one it was recorded with).
    virtual std::uint64_t StartSeed(std::uint64_t pDrawn) { return pDrawn; }
    // The screen size the play field is derived from, after the program's own choice; a demo
    // being played gives the one it was recorded on.
    virtual void ScreenSize(std::int32_t& /*pWidth*/, std::int32_t& /*pHeight*/) {}
    // Whether the game writes History.ini when it ends (a demo being played does not).
    virtual bool SavesProgress() { return true; }
};

// The files of one monster folder and its sub-folders, in the game's own walking order.
std::vector<std::string> MonsterFilesIn(const std::string& folder);

// The hooks in force; InstallHooks(nullptr) goes back to the defaults.
GameHooks& Hooks();
void InstallHooks(GameHooks* hooks);

// What the hooks may ask of the game, read-only.
GameState StateNow();    // the state this frame runs in
GameState StateWanted(); // the state the next frame will run in
// The game's keyboard, whose KeyDown says what the frame read; null before the start-up.
const clsKeyboard* Keyboard();
bool AudioReady(); // whether the audio library started
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();
std::int32_t FieldWidth(); // the play field's width in screen pixels
// Where a world x (in cells) is drawn on the play field, in screen pixels from its left edge.
double FieldX(double pX);
std::int32_t MonstersLeft();
// The roster in its order: each entry's picture file, and its defeat count.
std::vector<std::string> RosterFiles();
std::vector<std::int32_t> RosterCounts();

} // namespace game
