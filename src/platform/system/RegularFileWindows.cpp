#include "platform/system/RegularFile.h"

#include "platform/system/FileSystem.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace platform {

namespace {

std::string NotAFile(unsigned short mode) {
    return (mode & _S_IFMT) == _S_IFDIR ? std::strerror(EISDIR) : "it is not a regular file";
}

} // namespace

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile opened;
    const auto failed = [&](int code) {
        opened.missing = code == ENOENT;
        opened.why = std::strerror(code);
        return std::move(opened);
    };
    // The devices of Windows are names in every folder ("CON", "NUL", "COM1"): opening one may
    // wait or do something, so only a regular file is opened, and checked again once open.
    const std::wstring name = FilePath(path).native();
    struct _stat64 status {};
    if (::_wstat64(name.c_str(), &status) != 0) return failed(errno);
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        opened.why = NotAFile(status.st_mode);
        return opened;
    }
    opened.file.reset(::_wfopen(name.c_str(), L"rbN"));
    if (!opened.file) return failed(errno);
    if (::_fstat64(::_fileno(opened.file.get()), &status) != 0 ||
        (status.st_mode & _S_IFMT) != _S_IFREG) {
        opened.file.reset();
        opened.why = NotAFile(status.st_mode);
    }
    return opened;
}

} // namespace platform
