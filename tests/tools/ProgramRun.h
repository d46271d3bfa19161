// Runs one of the project's programs the way a user does, from a shell, and keeps what it said:
// its exit status, its output and the lines it wrote to its error stream.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int status = -1; // the exit status, -1 when the program did not exit by itself
    std::string out, err;
    std::vector<std::string> errLines; // the error stream's lines that are not empty
};

namespace program_run_detail {

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace program_run_detail

// Runs `program` with `args`; its output and errors go through out.txt and err.txt in `folder`.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& folder) {
    using program_run_detail::Quote;
    using program_run_detail::Slurp;
    std::string command = Quote(program);
    // Appended piece by piece: g++ 12 warns falsely about " " + a temporary string.
    for (const std::string& arg : args) {
        command += ' ';
        command += Quote(arg);
    }
    command += " > ";
    command += Quote((folder / "out.txt").string());
    command += " 2> ";
    command += Quote((folder / "err.txt").string());
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(folder / "out.txt");
    run.err = Slurp(folder / "err.txt");
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) run.errLines.push_back(line);
    return run;
}

// A test of programs run in a folder of the test's own: made afresh before, removed after.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("program-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    ProgramRun Start(const std::string& program, const std::vector<std::string>& args) {
        return RunProgram(program, args, folder_);
    }

    std::filesystem::path folder_;
};

} // namespace testing_support
