// The one failure the game raises: a number and a text, shown to the player by main.
// Covers: Err.Raise and the runtime's error numbers. Behind it: a C++ exception.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(std::uint32_t number, const std::string& text)
        : std::runtime_error(text), number_(number) {}

    std::uint32_t Number() const { return number_; }
    std::string Text() const { return what(); }

private:
    std::uint32_t number_;
};

// Errors of the platform layer itself (a picture that cannot be read, a file that cannot be
// written) carry this number; the game's own errors carry theirs.
constexpr std::uint32_t kPlatformError = 0x80040000u;

} // namespace platform
