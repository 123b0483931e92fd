// libidn2 loaded at run time, for Linux and macOS: only its header is used here.
#include "url/idn2_library.h"

#include "core/shared_library.h"

#include <idn2.h>

#include <type_traits>

#ifndef OMB_IDN2_LIBRARY
#error "OMB_IDN2_LIBRARY names the libidn2 to load; the build sets it"
#endif

namespace omb_desktop::url::detail {
namespace {

// The signatures the pointers are typed with are libidn2's own.
static_assert(std::is_same_v<decltype(Idn2Library::lookup_u8), decltype(&idn2_lookup_u8)>);
static_assert(std::is_same_v<decltype(Idn2Library::free), decltype(&idn2_free)>);

Idn2Library load() {
  Idn2Library api;
  auto library = core::open_shared_library(OMB_IDN2_LIBRARY);
  if (!library) return api;
  api.lookup_u8 =
      reinterpret_cast<decltype(api.lookup_u8)>(core::find_symbol(*library, "idn2_lookup_u8"));
  api.free = reinterpret_cast<decltype(api.free)>(core::find_symbol(*library, "idn2_free"));
  return api;
}

}  // namespace

const Idn2Library* idn2_library() {
  static const Idn2Library api = load();
  return api.lookup_u8 != nullptr && api.free != nullptr ? &api : nullptr;
}

}  // namespace omb_desktop::url::detail
