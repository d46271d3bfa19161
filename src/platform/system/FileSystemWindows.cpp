#include "platform/system/FileSystem.h"

#include "platform/runtime/Utf8.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace platform {

namespace {

// Chosen: File names on Windows. The game's names are UTF-8 text on both systems; here they
// become the UTF-16 of the wide-character calls, a byte that is no part of UTF-8 as U+FFFD.
std::wstring Wide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = static_cast<unsigned char>(text[i]);
        // DecodeUtf8 reads the sequences of two bytes and more; ASCII is itself.
        const std::size_t length = code < 0x80 ? 1 : DecodeUtf8(text, i, code);
        if (length == 0) {
            code = 0xFFFD;
            i += 1;
        } else {
            i += length;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

// A surrogate without its other half (Windows allows them in names) becomes U+FFFD.
std::string Narrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = static_cast<char16_t>(text[i]);
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            code =
                0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

} // namespace

const char* const kPathSeparators = "\\/";

std::filesystem::path FilePath(const std::string& name) {
    return std::filesystem::path(Wide(name));
}

std::string PathText(const std::filesystem::path& path) {
    return Narrow(path.native());
}

int OpenForWriting(const std::string& path, NewFile how) {
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT |
                      (how == NewFile::Exclusive ? _O_EXCL : _O_TRUNC);
    return ::_wopen(Wide(path).c_str(), flags, _S_IREAD | _S_IWRITE);
}

bool WriteAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const unsigned block =
            static_cast<unsigned>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        const int n = ::_write(descriptor, bytes.data() + written, block);
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncToDisk(int descriptor) {
    return ::_commit(descriptor) == 0;
}

bool CloseFile(int descriptor) {
    return ::_close(descriptor) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
    // Written through: the move is on the disk when the call returns, as the data was.
    if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = ErrnoOf(::GetLastError());
    return false;
}

void RemoveFile(const std::string& path) {
    ::_wunlink(Wide(path).c_str());
}

} // namespace platform
