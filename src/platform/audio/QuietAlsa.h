// ALSA reports every device it cannot open on stderr, through a hook any program may replace.
// OpenAL Soft loads the same libasound, so the hook set here silences its search as well.
// Covers: nothing of the original. Behind it: libasound, loaded if it is there (Linux); Windows
// has no ALSA and nothing to quiet.
#pragma once

namespace platform {

// Silences ALSA while it lives; ALSA's own reporting comes back after.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* set_ = nullptr; // ALSA's snd_lib_error_set_handler, when it was found
};

} // namespace platform
