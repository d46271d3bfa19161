// The program's title, which the language runtime gave every form and message box that named
// none of its own.
// Covers: App.Title. Behind it: a constant.
#pragma once

namespace platform {

inline constexpr char kAppTitle[] = "Quillfern";

} // namespace platform
