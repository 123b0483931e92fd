#pragma once
// The two libidn2 functions the IDNA processing calls. Only domains with non-ASCII
// characters need them: where libidn2 is a shared library (Linux, macOS) it is loaded on
// the first such domain, so that no other job pays for loading it and its Unicode tables.
#include <cstdint>

namespace omb_desktop::url::detail {

struct Idn2Library {
  int (*lookup_u8)(const std::uint8_t* src, std::uint8_t** lookupname, int flags) = nullptr;
  void (*free)(void* ptr) = nullptr;
};

// libidn2's functions, loading it on the first call; null when it cannot be loaded.
[[nodiscard]] const Idn2Library* idn2_library();

}  // namespace omb_desktop::url::detail
