// Failures the operating system gives everyone, root included, for tests of what a failed save
// leaves behind: a full disk (the file size limit: a write past it fails with EFBIG) and no
// more files to open (the open-file limit: EMFILE).
#pragma once

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace testing_support {

class ResourceLimit {
public:
    ResourceLimit(int resource, rlim_t value) : resource_(resource) {
        getrlimit(resource_, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN); // a write past the size limit fails instead
        rlimit limit = old_;
        limit.rlim_cur = value;
        setrlimit(resource_, &limit);
    }
    ~ResourceLimit() {
        setrlimit(resource_, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;

    // No file can be opened while it lasts: the limit is the lowest free descriptor.
    static ResourceLimit NoMoreFiles() {
        const int lowest = dup(0);
        close(lowest);
        return ResourceLimit(RLIMIT_NOFILE, static_cast<rlim_t>(lowest));
    }

private:
    int resource_;
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace testing_support
