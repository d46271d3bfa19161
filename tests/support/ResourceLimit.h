// Failures the operating system gives everyone, root included, for tests of what a failed save
// leaves behind: a full disk is the file size limit (a write past it fails with EFBIG; it holds
// for every file the process writes, stderr captured into a file too).
#pragma once

#include <csignal>

#include <sys/resource.h>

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

private:
    int resource_;
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace testing_support
