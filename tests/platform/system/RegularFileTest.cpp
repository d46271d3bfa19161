/*
 * Checks that opening and reading files by path accepts regular files only, and that each refusal
 * comes back with its reason. The fixture gives each test a fresh folder holding a FIFO, the case
 * where a plain open for reading would block until a writer appears. Calls that could meet the
 * FIFO therefore run on another thread under a time limit, and their results are compared once
 * that thread has finished.
 */
#include "platform/system/RegularFile.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RegularFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 ("regular-file-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // mkfifo fails if the name already exists, so leftovers have to go first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fifo = (folder / "History.ini").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs work, which must not wait on the FIFO. Should it wait, a writer opens the FIFO and
    // closes it, so that the reader sees its end and the test fails rather than hangs.
    bool FinishesWithoutWaiting(const std::function<void()>& work) const {
        auto done = std::async(std::launch::async, work);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
            // get rethrows on the test's thread whatever exception the work threw; wait alone
            // would lose it.
            done.get();
            return true;
        }
        // With O_NONBLOCK this open fails at once if nobody has the FIFO open for reading, instead
        // of blocking the test as well.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        // The work holds references to the caller's locals, so it must have ended before this
        // returns, even on the failing path.
        done.wait();
        return false;
    }

    fs::path folder;
    std::string fifo;
};

TEST_F(RegularFileTest, OpensARegularFileAndTellsTheOthersApart) {
    const std::string file = (folder / "a.txt").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is opened below.
    std::ofstream(file) << "abc";
    const fs::path link = folder / "link";
    fs::create_symlink(file, link);

    struct Case {
        std::string path;
        bool opens;
        bool missing;
        std::string why;
    };
    // The missing flag is set both for an absent name and for a path that runs through a file as
    // if it were a folder. Something that exists but is of the wrong kind leaves it false. A
    // symbolic link to a regular file opens like the file itself.
    const Case cases[] = {
        {file, true, false, ""},
        {link.string(), true, false, ""},
        {(folder / "none").string(), false, true, "No such file or directory"},
        {(folder / "a.txt" / "below").string(), false, true, "Not a directory"},
        {folder.string(), false, false, "Is a directory"},
        {"/dev/null", false, false, "it is not a regular file"},
        {fifo, false, false, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::OpenedFile opened;
        ASSERT_TRUE(FinishesWithoutWaiting([&] { opened = platform::OpenRegularFile(c.path); }));
        EXPECT_EQ(opened.file != nullptr, c.opens);
        EXPECT_EQ(opened.missing, c.missing);
        EXPECT_EQ(opened.why, c.why);
    }
}

TEST_F(RegularFileTest, AWholeFileIsReadUpToItsLimitOrSaysWhyNot) {
    using Outcome = platform::WholeFile::Outcome;
    const std::string file = (folder / "a.bin").string();
    // The explicit length is needed because the text contains a zero byte, where the constructor
    // would otherwise stop after "one". The zero, carriage return and line feed must all come back
    // unchanged.
    const std::string bytes("one\0\r\ntwo", 9);
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string big = (folder / "big.bin").string();
    const std::string many((1 << 16) * 2 + 5, 'x'); // more than one block of reading
    std::ofstream(big, std::ios::binary) << many;
    const std::string empty = (folder / "empty").string();
    // Creates a zero-length file. The braces matter: with parentheses the statement would declare
    // a new variable named empty.
    std::ofstream{empty};

    struct Case {
        std::string path;
        std::size_t limit;
        Outcome outcome;
        std::string bytes;
        std::string why;
    };
    // The limit is inclusive: nine bytes pass with a limit of 9 and are TooLarge with 8, and an
    // empty file passes with 0. The big file holds 131077 bytes, so a limit of 65537 is exceeded
    // only after the first 65536. Every outcome but Read leaves the bytes empty, and TooLarge
    // gives no reason text.
    const Case cases[] = {
        {file, SIZE_MAX, Outcome::Read, bytes, ""},
        {file, 9, Outcome::Read, bytes, ""},
        {file, 8, Outcome::TooLarge, "", ""},
        {file, 0, Outcome::TooLarge, "", ""},
        {empty, 0, Outcome::Read, "", ""},
        {big, many.size(), Outcome::Read, many, ""},
        {big, (1 << 16) + 1, Outcome::TooLarge, "", ""},
        {(folder / "none").string(), SIZE_MAX, Outcome::Missing, "", "No such file or directory"},
        {folder.string(), SIZE_MAX, Outcome::NotOpened, "", "Is a directory"},
        {fifo, SIZE_MAX, Outcome::NotOpened, "", "it is not a regular file"},
        // A file of the system's that opens but cannot be read from its start.
        {"/proc/self/mem", SIZE_MAX, Outcome::NotRead, "", "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        platform::WholeFile whole;
        ASSERT_TRUE(
            FinishesWithoutWaiting([&] { whole = platform::ReadWholeFile(c.path, c.limit); }));
        EXPECT_EQ(whole.outcome, c.outcome);
        EXPECT_EQ(whole.bytes, c.bytes);
        EXPECT_EQ(whole.why, c.why);
    }
}

TEST_F(RegularFileTest, AProgressFileThatIsAPipeIsRefusedNamingIt) {
    std::string message;
    ASSERT_TRUE(FinishesWithoutWaiting([&] {
        try {
            platform::ReadLines(fifo);
        } catch (const platform::RuntimeError& error) {
            // Assigned on the worker thread and read below only after that thread has finished, so
            // no lock is needed.
            message = error.Text();
        }
    }));
    EXPECT_EQ(message, "Cannot read '" + fifo + "': it is not a regular file");
}

TEST_F(RegularFileTest, AMissingProgressFileIsAFirstRunAndAFileReadsAsLines) {
    // A missing file gives an empty result rather than an exception, unlike the FIFO above.
    EXPECT_FALSE(platform::ReadLines((folder / "none.ini").string()));
    const std::string file = (folder / "h.ini").string();
    // One line ends in CR LF and the other in LF alone. Both endings are stripped, and the final
    // line feed does not add an empty third line.
    std::ofstream(file, std::ios::binary) << "a,1\r\nb,2\n";
    EXPECT_EQ(platform::ReadLines(file), (std::vector<std::string>{"a,1", "b,2"}));
}

} // namespace
