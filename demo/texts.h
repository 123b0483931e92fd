#pragma once
// The book texts the demo site serves: short pieces written for the demo, as plain text
// and as HTML.
#include <string_view>

namespace omb_demo {

struct BookText {
  std::string_view file;          // name under /texts/
  std::string_view content_type;  // "text/plain; charset=utf-8" or "text/html; charset=utf-8"
  std::string_view body;
};

// The text stored under `file`, or null.
[[nodiscard]] const BookText* find_text(std::string_view file);

}  // namespace omb_demo
