// Screenshots: named by the second they were taken in, written by a thread of their own as new
// files only, a folder that cannot be written reported on standard error while play goes on, and
// the shots waiting for the writer bounded: one that finds no room is not taken, and said.
#include "additions/Screenshots.h"

#include "ActingAsNobody.h"
#include "TempFolder.h"
#include "platform/gdi/Gdi.h"
#include "platform/pictures/PictureLoader.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using additions::ScreenshotName;
using additions::Screenshots;

namespace fs = std::filesystem;

namespace {

// std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11. The
// callers here write plain calendar numbers. The fields not set, such as the day of the week, stay
// zero.
std::tm When(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

// A fixed time makes the file names known beforehand, and taking several shots at it forces them
// to compete for one name.
const std::tm kNoon = When(2026, 12, 17, 9, 30, 5);

// A field whose every pixel differs from its neighbours, of the given size.
std::unique_ptr<platform::Bitmap> Field(int width, int height, std::uint32_t seed) {
    // The last argument, false, asks for a colour bitmap. With seed 0x102030 the pixel at (1, 0)
    // is 0x112233 and the one at (0, 1) is 0x1A2B3C, so swapped rows, columns or colour channels
    // would show. The mask keeps the low 24 bits, the colour itself.
    auto field = std::make_unique<platform::Bitmap>(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            field->ColourRow(y)[x] = (seed + 0x010203u * static_cast<std::uint32_t>(x) +
                                      0x0A0B0Cu * static_cast<std::uint32_t>(y)) &
                                     0xFFFFFFu;
    return field;
}

// The pixels of a PNG as the game's picture loader reads them.
void ExpectPicture(const std::string& path, const platform::Bitmap& field) {
    // The loaded bitmap belongs to this function, which frees it at the end. When loading fails,
    // the ASSERT leaves only this function, with nothing to free, and the calling test goes on.
    auto* read = static_cast<platform::Bitmap*>(platform::LoadPicture(path));
    ASSERT_NE(read, nullptr) << path;
    EXPECT_EQ(read->width, field.width) << path;
    EXPECT_EQ(read->height, field.height) << path;
    // Compared inside EXPECT_TRUE so that a mismatch gives one short message instead of a listing
    // of pixels.
    EXPECT_TRUE(read->colour == field.colour) << path << ": other pixels";
    platform::DeleteObject(read);
}

// Read as binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first shot of a second carries no number. The parts of the date and time are padded with
// zeros, but the number is not: 2 gives "-2" and 12 gives "-12".
TEST(ScreenshotName, TheSecondAndANumberFromTheSecondShotOn) {
    struct Case {
        std::tm when;
        int number;
        const char* name;
    } cases[] = {
        {kNoon, 1, "brontide-20261217-093005.png"},
        {kNoon, 2, "brontide-20261217-093005-2.png"},
        {kNoon, 12, "brontide-20261217-093005-12.png"},
        {When(2027, 1, 2, 3, 4, 5), 1, "brontide-20270102-030405.png"},
        {When(2026, 12, 31, 23, 59, 59), 3, "brontide-20261231-235959-3.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenshotName(c.when, c.number), c.name);
}

// Take is given the parent folder, and Screenshots makes the folder of that name in it. The
// fixture leaves it unmade so that the tests can tell whether it was.
class ScreenshotsTest : public testing::Test {
protected:
    testing_support::TempFolder folder{"screenshots"};
    const fs::path shots = folder.Path() / "Screenshots";
};

// The two fields differ in size and colours, so pictures written under each other's names would be
// noticed.
TEST_F(ScreenshotsTest, TwoInOneSecondAreBothKeptWithTheirPixels) {
    const auto first = Field(31, 17, 0x102030);
    const auto second = Field(12, 40, 0x405060);
    Screenshots screenshots;
    screenshots.Take(*first, folder.Path().string(), kNoon);
    screenshots.Take(*second, folder.Path().string(), kNoon);
    // The files are written on another thread, so neither Written nor the files can be relied on
    // before Flush returns.
    screenshots.Flush();
    const std::vector<std::string> expected{(shots / "brontide-20261217-093005.png").string(),
                                            (shots / "brontide-20261217-093005-2.png").string()};
    ASSERT_EQ(screenshots.Written(), expected);
    ExpectPicture(expected[0], *first);
    ExpectPicture(expected[1], *second);
}

// The file in the way was not written by this Screenshots object, so a count of its own shots
// would not find it. The name has to be checked against what is on disk, and the next number, 2,
// is taken.
TEST_F(ScreenshotsTest, AFileThatIsThereIsNeverWrittenOver) {
    fs::create_directories(shots);
    std::ofstream(shots / "brontide-20261217-093005.png", std::ios::binary) << "the player's";
    const auto field = Field(8, 8, 0x000001);
    Screenshots screenshots;
    screenshots.Take(*field, folder.Path().string(), kNoon);
    screenshots.Flush();
    EXPECT_EQ(Contents(shots / "brontide-20261217-093005.png"), "the player's");
    ASSERT_EQ(screenshots.Written(),
              std::vector<std::string>{(shots / "brontide-20261217-093005-2.png").string()});
    ExpectPicture(screenshots.Written()[0], *field);
}

// Each field is 640 * 480 * 4 = 1,228,800 bytes, and all four may be waiting at nearly the same
// time. The default room has to hold them, or Written would come out short.
TEST_F(ScreenshotsTest, FlushWaitsForEveryShotTaken) {
    const auto field = Field(640, 480, 0x123456);
    Screenshots screenshots;
    for (int second = 0; second < 4; ++second)
        screenshots.Take(*field, folder.Path().string(), When(2026, 12, 17, 9, 30, second));
    screenshots.Flush();
    EXPECT_EQ(screenshots.Written().size(), 4u);
    for (const std::string& path : screenshots.Written()) EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(ScreenshotsTest, ShotsStillWaitingAreWrittenBeforeTheyGo) {
    const auto field = Field(320, 240, 0x654321);
    {
        // There is no Flush here on purpose: the destructor at the end of the block has to finish
        // the waiting shots. Written is gone with the object, so the names are worked out again
        // below.
        Screenshots screenshots;
        for (int second = 0; second < 3; ++second)
            screenshots.Take(*field, folder.Path().string(), When(2026, 12, 17, 9, 30, second));
    }
    for (int second = 0; second < 3; ++second)
        EXPECT_TRUE(fs::exists(shots / ScreenshotName(When(2026, 12, 17, 9, 30, second), 1)))
            << second;
}

TEST_F(ScreenshotsTest, AFolderThatCannotBeWrittenIsReportedAndPlayGoesOn) {
    // A file where the folder should be: no user may make Screenshots in it.
    const fs::path blocked = folder.Path() / "blocked";
    std::ofstream(blocked) << "not a folder";
    // A Screenshots folder the player may not write in (root may, so the test acts as nobody).
    const fs::path locked = folder.Path() / "locked";
    fs::create_directories(locked / "Screenshots");
    fs::permissions(locked / "Screenshots", fs::perms(0555));
    struct Case {
        fs::path folder;
        std::string says;
    } cases[] = {
        {blocked, "Cannot save the screenshot: cannot make the folder '" +
                      (blocked / "Screenshots").string() + "'"},
        {locked, "Cannot save the screenshot: Cannot create '" +
                     (locked / "Screenshots" / "brontide-20261217-093005.png").string() +
                     "': Permission denied"},
    };
    const auto field = Field(4, 4, 0x777777);
    for (const Case& c : cases) {
        Screenshots screenshots;
        std::string err;
        {
            // The skip comes before the capture of standard error starts, so leaving early does
            // not leave a capture open.
            testing_support::ActingAsNobody nobody;
            if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
            testing::internal::CaptureStderr();
            screenshots.Take(*field, c.folder.string(), kNoon);
            // The writer must have tried the file while the test still acts as nobody and standard
            // error is still captured, so the wait belongs inside this block.
            screenshots.Flush();
            err = testing::internal::GetCapturedStderr();
        }
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(screenshots.Written().empty());
        // The writer is still there for the next shot.
        screenshots.Take(*field, folder.Path().string(), kNoon);
        screenshots.Flush();
        ASSERT_EQ(screenshots.Written().size(), 1u) << c.folder;
        ExpectPicture(screenshots.Written()[0], *field);
        fs::remove(screenshots.Written()[0]);
    }
}

// A writer that stops at its first shot until it is let go, as a slow disk would hold it.
class HeldWriter {
public:
    // The function returned keeps a pointer to this object, so the HeldWriter must outlive the
    // Screenshots that uses it. It makes no file, but its true counts as a written shot. The wait
    // gives up the mutex, which lets LetGo in, and since free_ stays true the later shots pass
    // straight through.
    Screenshots::Saver Saver() {
        return [this](const std::vector<std::uint32_t>&, int, int, const std::string&) {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return free_; });
            return true;
        };
    }
    // The condition also holds when the writer got in before this call, so an early notification
    // is not missed.
    void WaitUntilWriting() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_ > 0; });
    }
    void LetGo() {
        const std::lock_guard lock(mutex_);
        free_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool free_ = false;
};

// A shot is 64 * 64 * 4 = 16,384 bytes. With room for 3 * shot, one is being written and three
// wait, so four of the eight presses are refused. One byte more changes nothing, as a fourth
// waiting shot needs all of its 16,384. With room for 1 byte a single shot still waits because the
// queue is empty, so two are taken and six refused.
TEST_F(ScreenshotsTest, AShotThatFindsNoRoomToWaitIsNotTakenAndSaid) {
    const auto field = Field(64, 64, 0x010101); // 16 KiB of pixels
    const std::size_t shot = 64 * 64 * 4;
    struct Case {
        std::size_t waitingBytes;
        int taken; // of 8 presses, the first being written while the others come
    } cases[] = {
        {3 * shot, 4},     // one being written, three waiting
        {3 * shot + 1, 4}, // room for a part of a shot is no room
        {1, 2},            // one shot may always wait, however large
    };
    for (const Case& c : cases) {
        HeldWriter writer;
        std::string err;
        int taken = 0;
        {
            Screenshots screenshots(writer.Saver(), c.waitingBytes);
            taken += screenshots.Take(*field, folder.Path().string(), kNoon) ? 1 : 0;
            // Until the writer has picked up the first shot, that shot would itself take up
            // waiting room, and the number taken would depend on the timing of the threads.
            writer.WaitUntilWriting();
            testing::internal::CaptureStderr();
            for (int press = 1; press < 8; ++press)
                taken += screenshots.Take(*field, folder.Path().string(), kNoon) ? 1 : 0;
            // The refusals are already there while the writer is still held, since Take reports
            // them itself before it returns.
            err = testing::internal::GetCapturedStderr();
            // This has to come before Flush, which would otherwise wait for a writer that is not
            // let go.
            writer.LetGo();
            screenshots.Flush();
            EXPECT_EQ(screenshots.Written().size(), static_cast<std::size_t>(c.taken))
                << c.waitingBytes;
        }
        EXPECT_EQ(taken, c.taken) << c.waitingBytes;
        const std::string refused = "Cannot take the screenshot: the shots before it are still "
                                    "being written (" +
                                    std::to_string(c.taken - 1) + " waiting)\n";
        std::string expected;
        // One line for each refused press: with four taken, four lines that each say 3 waiting.
        for (int i = c.taken; i < 8; ++i) expected += refused;
        EXPECT_EQ(err, expected) << c.waitingBytes;
    }
}

// The last argument, true, makes the bitmap monochrome. Taking it writes nothing and does not even
// make the Screenshots folder.
TEST_F(ScreenshotsTest, AMonochromeBitmapIsNoField) {
    const platform::Bitmap mask(8, 8, true);
    Screenshots screenshots;
    screenshots.Take(mask, folder.Path().string(), kNoon);
    screenshots.Flush();
    EXPECT_TRUE(screenshots.Written().empty());
    EXPECT_FALSE(fs::exists(shots));
}

} // namespace
