#pragma once
// A command's manual page in roff, for man(1): the name line, the synopsis, the description
// and the options from the command's table, then the sections the caller writes.
#include "cli/parser.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace omb_desktop::cli {

// Running text. Line feeds in it end source lines only; the text is filled either way.
struct Paragraph {
  std::string text;
};

// A term (an exit status, a file, a variable, a command) set in bold, and what it means
// indented below it.
struct Entry {
  std::string term;
  std::string text;
};

struct EntryList {
  std::vector<Entry> entries;
};

using Block = std::variant<Paragraph, EntryList>;

struct ManSection {
  std::string title;  // written in capitals, as manual pages head their sections
  std::vector<Block> blocks;
};

struct ManPage {
  std::string_view section = "1";
  std::string date;  // the last change of the page's content; empty leaves it out
  std::string_view manual = "User Commands";
  std::vector<Block> description;
  // After NAME, SYNOPSIS, DESCRIPTION and OPTIONS, in this order.
  std::vector<ManSection> sections;
};

// The page for `spec`, in the man macro package. The text of every part is escaped, so any
// help text or section text is printed as it is written.
[[nodiscard]] std::string render_man_page(const CommandSpec& spec, const ManPage& page);

// `text` as roff input that prints it literally: backslashes, hyphens, quotes, and the
// characters that would start a request or change the layout at the start of a line are
// escaped; characters beyond ASCII are written as named Unicode escapes.
[[nodiscard]] std::string roff_escape(std::string_view text);

}  // namespace omb_desktop::cli
