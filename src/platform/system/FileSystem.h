// The file system calls whose form differs between the two systems: names as the system takes
// them, and writing a file safely.
// Covers: the writing side of Open, Kill and Name for the game's files. Behind it: POSIX open,
// fsync, rename and unlink on Linux; the wide-character calls and MoveFileExW on Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

// Every name in the game is text in UTF-8. Linux takes those bytes as they are; Windows names
// are UTF-16, and a byte that is no part of UTF-8 becomes U+FFFD there.
std::filesystem::path FilePath(const std::string& name);
// The UTF-8 text of a path (on Linux its bytes as they are).
std::string PathText(const std::filesystem::path& path);
// The characters that end a folder's name in a path: '/' on Linux, '\' and '/' on Windows.
extern const char* const kPathSeparators;

enum class NewFile {
    Replace,  // made if missing, emptied if there; readable by all (less the user's mask)
    Exclusive // made, and never over a name that exists (a link of that name included)
};
// A file opened for writing alone, in binary, not passed on to programs the game starts; its
// descriptor, or -1 with errno set.
int OpenForWriting(const std::string& path, NewFile how);
// The same as a stdio file, or nullptr with errno set.
std::FILE* OpenFileForWriting(const std::string& path, NewFile how);
// Writes all the bytes; false with errno set when the system refused.
bool WriteAll(int descriptor, const std::string& bytes);
// Puts what was written through to the disk; false with errno set when that failed.
bool SyncToDisk(int descriptor);
// Closes the descriptor; false with errno set when the last writing failed there.
bool CloseFile(int descriptor);
// Gives `from` the name `to`, in one step, replacing a file of that name; false with errno set.
bool RenameOver(const std::string& from, const std::string& to);
// Removes a file, quietly when it is not there.
void RemoveFile(const std::string& path);

} // namespace platform
