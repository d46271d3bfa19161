// The player's data and configuration folders by the desktop's base-directory rules, and whether
// a folder may be written by the user the process acts as.
#include "platform/system/UserFolders.h"

#include "ActingAsNobody.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets (or with nullopt unsets) an environment variable, and puts the old value back.
class Environment {
public:
    // The name is kept as a bare pointer, so it must outlive the object; the string literals used
    // below do.
    Environment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned. A variable that was not set leaves old_ empty, which the destructor
        // takes as an order to unset it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, BaseDirectoryRules) {
    // The account's home folder from the user database is the expected fallback when HOME is unset
    // or relative. The entry lives in storage a later lookup may overwrite, so pw_dir is copied
    // into a string.
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string account = entry->pw_dir;
    struct Case {
        const char* what;
        std::optional<std::string> xdg, home;
        std::string dataBase, configBase; // the folders before "/game"
    } cases[] = {
        {"absolute XDG folders", "/x/base", "/home/p", "/x/base", "/x/base"},
        {"XDG unset", std::nullopt, "/home/p", "/home/p/.local/share", "/home/p/.config"},
        {"XDG empty", "", "/home/p", "/home/p/.local/share", "/home/p/.config"},
        {"XDG relative", "rel/base", "/home/p", "/home/p/.local/share", "/home/p/.config"},
        {"HOME relative", std::nullopt, "home/p", account + "/.local/share", account + "/.config"},
        {"HOME unset", std::nullopt, std::nullopt, account + "/.local/share", account + "/.config"},
    };
    for (const Case& c : cases) {
        // These live for one pass of the loop, so the real values are back before the next case
        // starts. Both XDG variables get the same value, while the two fallbacks differ.
        const Environment home("HOME", c.home), data("XDG_DATA_HOME", c.xdg),
            config("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(platform::UserDataFolder("game"), c.dataBase + "/game") << c.what;
        EXPECT_EQ(platform::UserConfigFolder("game"), c.configBase + "/game") << c.what;
    }
}

TEST(UserFolders, FolderWritableAsTheUserTheProcessActsAs) {
    const fs::path base =
        fs::temp_directory_path() / ("user-folders-" + std::to_string(::getpid()));
    fs::create_directories(base / "open");
    fs::create_directories(base / "closed");
    // Modes are set after creation because the umask trims those given by create_directories. With
    // 0755 other users can pass through the base folder to reach "open" but cannot write in the
    // base itself.
    fs::permissions(base, fs::perms(0755));
    fs::permissions(base / "open", fs::perms(0777));
    fs::permissions(base / "closed", fs::perms(0555));
    std::ofstream(base / "file") << "not a folder";
    fs::permissions(base / "file", fs::perms(0644));

    // The file is 0644 and belongs to this user, so it is refused for not being a folder rather
    // than for its mode.
    EXPECT_FALSE(platform::FolderWritable(""));
    EXPECT_FALSE(platform::FolderWritable((base / "missing").string()));
    EXPECT_FALSE(platform::FolderWritable((base / "file").string()));
    EXPECT_TRUE(platform::FolderWritable((base / "open").string()));
    {
        // Root may write anywhere; the user nobody, as the game run by a player, may not.
        testing_support::ActingAsNobody nobody;
        // If the switch of user did not work, these checks would run as the wrong user, so they
        // are left out.
        if (!nobody.Failed()) {
            EXPECT_FALSE(platform::FolderWritable((base / "closed").string()));
            EXPECT_FALSE(platform::FolderWritable(base.string()));
            EXPECT_TRUE(platform::FolderWritable((base / "open").string()));
        }
    }
    // This comes after the block above so that the nobody object is already gone: only a file's
    // owner or root may change its mode.
    fs::permissions(base / "closed", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(base);
}

} // namespace
