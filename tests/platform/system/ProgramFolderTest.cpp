#include "platform/system/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace platform;

namespace {

// The name the test program was started by, whatever it is called in this build.
TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    const std::filesystem::path folder = ProgramFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / program_invocation_short_name)) << folder;
    EXPECT_EQ(JoinPath("a/b", "History.ini"), "a/b/History.ini");
}

} // namespace
