#include "platform/audio/QuietAlsa.h"

#include <dlfcn.h>

namespace platform {

namespace {

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

} // namespace

QuietAlsa::QuietAlsa() {
    // Kept loaded for the rest of the process: OpenAL may hold on to it.
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) set_ = ::dlsym(library, "snd_lib_error_set_handler");
    if (set_ != nullptr) reinterpret_cast<SetAlsaErrorHandler>(set_)(&SayNothing);
}

QuietAlsa::~QuietAlsa() {
    if (set_ != nullptr) reinterpret_cast<SetAlsaErrorHandler>(set_)(nullptr);
}

} // namespace platform
