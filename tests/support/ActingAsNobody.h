// Root writes into any folder whatever its mode. While one of these lives, a test run as root
// touches files as the user "nobody", for whom a read-only folder is read-only; anyone else
// stays who they are.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

class ActingAsNobody {
public:
    ActingAsNobody() {
        if (::geteuid() != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        switched_ = ::seteuid(nobody != nullptr ? nobody->pw_uid : 65534) == 0;
        failed_ = !switched_;
    }
    ~ActingAsNobody() {
        if (switched_ && ::seteuid(0) != 0) std::abort(); // the rest of the run needs root back
    }
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;

    bool Failed() const { return failed_; }

private:
    bool switched_ = false;
    bool failed_ = false;
};

} // namespace testing_support
