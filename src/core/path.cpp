#include "core/path.h"

#include <string_view>
#include <type_traits>

#include "core/utf8.h"

namespace omb_desktop::core {

std::string display_path(const std::filesystem::path& path) {
  if constexpr (std::is_same_v<std::filesystem::path::value_type, char>) {
    return decode_utf8_lossy(path.native());
  } else {
    const auto text = path.u8string();
    return decode_utf8_lossy(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  }
}

}  // namespace omb_desktop::core
