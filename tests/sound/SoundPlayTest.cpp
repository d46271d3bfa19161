// sound-play as a program: Ctrl+C and SIGTERM end it at once, and a name that is no file of
// sound (a pipe) is an error, never a wait.
#include "TestPaths.h"
#include "platform/audio/WaveCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace testing_support;

namespace {

// One run of sound-play with its output in pipes, on the null back end: it mixes in real time
// into nothing, whatever back end the test process itself was given.
class SoundPlayRun {
public:
    explicit SoundPlayRun(const std::vector<std::string>& arguments) {
        int out[2], err[2];
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "ALSOFT_", 7) != 0) environment.emplace_back(*e);
        environment.emplace_back("ALSOFT_DRIVERS=null");
        std::vector<std::string> argv{testing_support::kSoundPlay};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> list;
            for (std::string& text : texts) list.push_back(text.data());
            list.push_back(nullptr);
            return list;
        };
        auto argvList = pointers(argv);
        auto envList = pointers(environment);
        EXPECT_EQ(::posix_spawn(&pid_, testing_support::kSoundPlay, &actions, nullptr,
                                argvList.data(), envList.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        fds_[0] = out[0];
        fds_[1] = err[0];
    }
    ~SoundPlayRun() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    SoundPlayRun(const SoundPlayRun&) = delete;
    SoundPlayRun& operator=(const SoundPlayRun&) = delete;

    void Signal(int signal) const { ::kill(pid_, signal); }

    // Reads what it wrote until `text` shows on its standard output; false if it never did.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (out.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until || !Read(50)) return false;
        }
        return true;
    }

    // Its exit status, or nothing if it has not ended within `limit` (it is then killed).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                while (Read(100)) {
                }
                return status;
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            Read(20);
        }
    }

    std::string out, err;

private:
    // One look at both pipes, waiting up to `milliseconds` for something; false once both are
    // closed.
    bool Read(int milliseconds) {
        pollfd fds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
        if (::poll(fds, 2, milliseconds) < 0 && errno != EINTR) return false;
        std::string* texts[2] = {&out, &err};
        for (int i = 0; i < 2; ++i) {
            if (fds_[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds_[i], buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds_[i]);
                fds_[i] = -1;
            }
        }
        return fds_[0] >= 0 || fds_[1] >= 0;
    }

    pid_t pid_ = -1;
    int fds_[2] = {-1, -1}; // its standard output and error
    std::optional<int> status_;
};

class SoundPlay : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(ProcessFolder()); }
};

TEST_F(SoundPlay, CtrlCAndSigtermEndALoopingPlayAtOnce) {
    const std::string path = WriteSine("long.wav", 441, 5.0);
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const char* kind : {"--loop", "--sample"}) {
            std::vector<std::string> arguments{path, "--loop"};
            if (std::string(kind) == "--sample") arguments = {path, "--sample", "1", "--loop"};
            SoundPlayRun run(arguments);
            // Playing: the progress bar is up.
            ASSERT_TRUE(run.WaitForOutput("/   5.00 s", std::chrono::seconds(20)))
                << kind << "\n"
                << run.out << run.err;
            run.Signal(signal);
            const std::optional<int> status = run.WaitForExit(std::chrono::seconds(5));
            ASSERT_TRUE(status.has_value()) << strsignal(signal) << " did not end it, " << kind;
            EXPECT_TRUE(WIFEXITED(*status)) << strsignal(signal) << ", " << kind;
            EXPECT_EQ(WEXITSTATUS(*status), 0) << strsignal(signal) << ", " << kind << run.err;
            EXPECT_TRUE(run.out.ends_with("\n")) << kind; // its line finished, as at a clean end
        }
    }
}

TEST_F(SoundPlay, APipeIsAnErrorNotAWait) {
    const std::string fifo = (ProcessFolder() / "pipe.ogg").string();
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{fifo}, std::vector<std::string>{fifo, "--sample", "1"}}) {
        SoundPlayRun run(arguments);
        const std::optional<int> status = run.WaitForExit(std::chrono::seconds(10));
        ASSERT_TRUE(status.has_value()) << "it waits on the pipe, " << arguments.size();
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        EXPECT_NE(run.err.find("Could not initialize '" + fifo + ". Bass Error Code:2"),
                  std::string::npos)
            << run.err;
    }
    ::unlink(fifo.c_str());
}

TEST_F(SoundPlay, NamesArePrintedWithTheirControlBytesWrittenOut) {
    // A name that would set the terminal's title and clear its screen.
    const std::string name = "a\x1B]2;owned\x07\x9B"
                             "2J";
    const std::string printed = "a%1B]2;owned%07%9B2J";
    const std::filesystem::path good = ProcessFolder() / (name + ".wav");
    std::filesystem::rename(WriteSine("for-the-name.wav", 441, 0.1), good);
    const std::filesystem::path empty = ProcessFolder() / (name + "-empty.wav");
    std::ofstream(empty, std::ios::binary).flush();
    SoundPlayRun run({good.string(), empty.string()});
    const std::optional<int> status = run.WaitForExit(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(WEXITSTATUS(*status), 1); // the empty one could not be played
    for (const std::string* said : {&run.out, &run.err}) {
        EXPECT_EQ(said->find('\x1B'), std::string::npos) << *said;
        EXPECT_EQ(said->find('\x9B'), std::string::npos) << *said;
    }
    EXPECT_NE(run.out.find(printed + ".wav"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(printed + "-empty.wav"), std::string::npos) << run.err;
    std::filesystem::remove(good);
    std::filesystem::remove(empty);
}

} // namespace
