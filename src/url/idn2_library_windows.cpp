// libidn2 linked into the program, for Windows.
#include "url/idn2_library.h"

#include <idn2.h>

namespace omb_desktop::url::detail {

const Idn2Library* idn2_library() {
  static const Idn2Library api{&idn2_lookup_u8, &idn2_free};
  return &api;
}

}  // namespace omb_desktop::url::detail
