// clang 14 lacks the builtin that libstdc++ 12 builds std::source_location on, so the header
// declares nothing there. The fuzz build only needs the type to exist: this stand-in knows no
// places. Included before every source of the fuzz build (see CMakeLists.txt).
#pragma once

#include <source_location>

#if !defined(__cpp_lib_source_location)
#include <cstdint>

namespace std {
struct source_location
{
    static constexpr source_location current() noexcept { return {}; }
    constexpr uint_least32_t line() const noexcept { return 0; }
    constexpr uint_least32_t column() const noexcept { return 0; }
    constexpr const char *file_name() const noexcept { return ""; }
    constexpr const char *function_name() const noexcept { return ""; }
};
} // namespace std
#endif
