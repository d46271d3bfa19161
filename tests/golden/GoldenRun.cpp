/*
 * Turns a key script into key changes by frame, writes the game's state after a frame as one line
 * of text, and finds where two such dumps part. ParseKeyScript stores a down and an up change for
 * each token, and ChangesAt hands out those due at one frame. DumpLine reads the game's globals
 * and, when it exists, the play form. Its lines are compared as text, so numbers keep full
 * precision and the picture is reduced to a hash.
 */
#include "GoldenRun.h"

#include "platform/gdi/GdiObjects.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace testing_support {

bool gRewriteGolden = false;

namespace {

struct NamedKey {
    const char* name;
    std::uint8_t code;
};
// The codes are Windows virtual-key codes, where a letter has the code of its capital. Names must
// match exactly, case included, and a key missing here makes the script fail.
constexpr NamedKey kKeys[] = {{"Left", 37},  {"Right", 39}, {"Up", 38}, {"Down", 40}, {"Space", 32},
                              {"C", 67},     {"X", 88},     {"Z", 90},  {"F", 70},    {"Esc", 27},
                              {"Enter", 13}, {"F12", 0x7B}, {"M", 77}};

// Accepts digits alone, so a sign or an empty part is refused. At most six digits means at most
// 999999, which std::stoi can always return without throwing. On failure the value is left as it
// was.
bool ReadNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// Doubles with every digit, so that the smallest drift shows.
std::string Num(double value) {
    char text[32];
    // Seventeen significant digits tell any two different doubles apart. The longest such text has
    // 24 characters, so it fits.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::uint64_t PixelHash(const platform::Bitmap& image) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the COLORREF of each pixel
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = image.ColourRow(y);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t colour = platform::FromPixel(row[x]);
            // Takes the lowest byte first by shifting, so the hash does not depend on the
            // machine's byte order.
            for (int byte = 0; byte < 4; ++byte) {
                hash = (hash ^ (colour & 0xFFu)) * 1099511628211ull;
                colour >>= 8;
            }
        }
    }
    return hash;
}

} // namespace

// Changes come back in script order. With "Right@10-20 Right@20-30", frame 20 gives the up first
// and then the down, so the key ends up held.
std::vector<std::pair<std::uint8_t, bool>> KeyScript::ChangesAt(int frame) const {
    std::vector<std::pair<std::uint8_t, bool>> result;
    for (const Change& change : changes)
        if (change.frame == frame) result.emplace_back(change.key, change.down);
    return result;
}

// Stops at the first bad token but keeps the changes read before it, so a caller has to look at
// error before playing the script.
KeyScript ParseKeyScript(const std::string& text) {
    KeyScript script;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const std::size_t at = token.find('@');
        const std::string name = token.substr(0, at);
        const NamedKey* key = nullptr;
        for (const NamedKey& candidate : kKeys)
            if (name == candidate.name) key = &candidate;
        // "Right" without an '@' still finds its key, since the whole token is then the name. The
        // missing '@' must be caught here, before its position is used to cut out the frames.
        if (at == std::string::npos || key == nullptr) {
            script.error = "unknown key in '" + token + "'";
            return script;
        }
        const std::string frames = token.substr(at + 1);
        const std::size_t dash = frames.find('-');
        int from = 0, to = 0;
        // A tap is a hold of one frame: "F@660" gives from 660 and to 661. In "1-2-3" the cut is
        // at the first dash, and the rest "2-3" is refused as a number.
        const bool ok = dash == std::string::npos
                            ? ReadNumber(frames, from) && (to = from + 1, true)
                            : ReadNumber(frames.substr(0, dash), from) &&
                                  ReadNumber(frames.substr(dash + 1), to);
        // The end frame is exclusive, so "5-5" would hold the key for no frame at all and is
        // refused like "9-3".
        if (!ok || to <= from) {
            script.error = "bad frames in '" + token + "'";
            return script;
        }
        script.changes.push_back({from, key->code, true});
        script.changes.push_back({to, key->code, false});
    }
    return script;
}

// Recordings are matched byte for byte, so changing a label, the order or a number format here
// means recording the runs anew.
std::string DumpLine(int frame) {
    using namespace game;
    std::ostringstream line;
    line << "f=" << frame << " state=" << gStateNow << "/" << gStateWanted
         << " cam=" << Num(gCameraX) << "," << Num(gCameraY) << " view=" << Num(gViewX) << ","
         << Num(gViewY);
    // Without the form there is nothing further to read, so the line ends after the loop state,
    // camera and view.
    if (!FrmMainExists() || !FrmMain().mMan) return line.str() + " (no play form)";
    frmMain& form = FrmMain();
    const clsMan& man = *form.mMan;
    line << " | man " << Num(man.mX) << "," << Num(man.mY) << " v=" << Num(man.mSX) << ","
         << Num(man.mSY) << " st=" << man.mState << " landed=" << man.mLanded
         << " attach=" << man.mAttachMonster << " jump=" << man.mJumpKeyHeld
         << " rec=" << Num(man.mRecover) << " sword=" << man.mSwordX << "," << man.mSwordY << ","
         << man.mSwordLength << "," << Num(man.mSwordCounter) << "," << man.SwordFrame()
         << " str=" << Num(man.mStrength) << " light=" << man.mLight;
    // The monster is read from index 1, which may be absent or null; its part of the line is then
    // left out.
    if (form.mMonsters.size() > 1 && form.mMonsters[1]) {
        const clsMonster& monster = *form.mMonsters[1];
        line << " | mon " << monster.mMonsterID << " " << Num(monster.mX) << "," << Num(monster.mY)
             << " v=" << Num(monster.mSX) << "," << Num(monster.mSY)
             << " dir=" << Num(monster.mDirX) << " st=" << monster.mState
             << " hp=" << monster.mHitPoint << "/" << monster.mHitTotal
             << " move=" << monster.mMonsterMoveIndex << "," << Num(monster.mMoveCounter) << ","
             << Num(monster.mMoveCounter2) << " size=" << monster.mWidth << "x" << monster.mHeight
             << " angry=" << monster.mAngryCounter;
    }
    line << " | roster";
    for (std::size_t i = 1; i < gRoster.size(); ++i) line << " " << gRoster[i].count;
    line << " left=" << gMonstersLeft;
    int alive = 0;
    if (form.mParticles)
        for (int i = 1; i <= clsParticles::kCount; ++i) alive += form.mParticles->Slot(i).alive;
    line << " | particles=" << alive << " panel=" << form.mTextCounter;
    // The monster's name and the counts are drawn with a font, which a font update may move.
    const bool fontText = platform::Now() < gNameShownUntil && gMonstersLeft != 0;
    if (fontText) {
        line << " px=text";
    } else {
        char hash[24];
        // Padded with zeros to 16 digits, so the hash has the same width on each line.
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(PixelHash(form.picMain.Image())));
        line << " px=" << hash;
    }
    return line.str();
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string left, right;
    for (int line = 1;; ++line) {
        // Both sides are read before either is tested, which keeps them in step.
        const bool moreLeft = static_cast<bool>(std::getline(a, left));
        const bool moreRight = static_cast<bool>(std::getline(b, right));
        if (!moreLeft && !moreRight) return "the dumps are equal";
        // The text put in for the side that has ended differs from a real dump line, so the
        // comparison below reports the extra line of the other side.
        if (!moreLeft) left = "(end of recording)";
        if (!moreRight) right = "(end of run)";
        if (left != right)
            return "first difference at dump line " + std::to_string(line) +
                   "\n  recorded: " + left + "\n  this run: " + right;
    }
}

} // namespace testing_support
