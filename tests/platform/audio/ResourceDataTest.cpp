// Program resources are files under resources/TYPE/ named by their number.
#include "platform/audio/ResourceData.h"
#include "platform/system/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Checks that a resource is found by number and kind under the program folder, and that nothing
// else is. SetUp builds a small folder tree named after the process id, so parallel runs do not
// collide, and points the platform at it. Each test then asks LoadResData for content that tells
// the files apart, and TearDown undoes both steps.
class ResourceData : public testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("brontide-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "resources" / "Wave");
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // a test loads them.
        std::ofstream(folder / "resources" / "Wave" / "101.wav", std::ios::binary) << "one-oh-one";
        std::ofstream(folder / "resources" / "Wave" / "1010.wav", std::ios::binary) << "other";
        std::ofstream(folder / "101.wav", std::ios::binary) << "outside"; // where ".." would lead
        platform::SetProgramFolder(folder.string());
    }
    void TearDown() override {
        platform::SetProgramFolder("");
        std::filesystem::remove_all(folder);
    }
};

TEST_F(ResourceData, FindsTheNumberedFileOfItsKindWhateverTheCase) {
    for (const char* type : {"Wave", "WAVE", "wave"}) {
        const auto bytes = platform::LoadResData(101, type);
        ASSERT_TRUE(bytes.has_value()) << type;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "one-oh-one") << type;
    }
    // 1010 begins with 101, so matching by prefix could confuse the two files.
    const auto other = platform::LoadResData(1010, "WAVE");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(std::string(other->begin(), other->end()), "other");
}

TEST_F(ResourceData, FindsNothingMissingOrOutsideItsFolder) {
    // Joined as plain paths, "../resources/Wave" and "Wave/" would both reach the real 101.wav,
    // yet they must find nothing.
    const std::pair<std::int32_t, const char*> cases[] = {{102, "WAVE"}, {101, "MIDI"},
                                                          {101, ""},     {101, ".."},
                                                          {101, "."},    {101, "../resources/Wave"},
                                                          {101, "Wave/"}};
    for (const auto& [id, type] : cases)
        EXPECT_FALSE(platform::LoadResData(id, type).has_value()) << id << " " << type;
}

} // namespace
