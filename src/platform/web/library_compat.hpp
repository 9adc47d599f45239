// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser build's C++ library (Debian's Emscripten 3.1.6, whose libc++ predates
// C++20's std::bit_cast) lacks; included ahead of every file of the browser build.
#pragma once

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
