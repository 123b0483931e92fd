#include "cli/man_page.h"

#include "core/utf8.h"

#include <fmt/format.h>

namespace omb_desktop::cli {

namespace {

// The escape of one ASCII character, or none when it stands for itself.
std::string_view escape_of(char c) {
  switch (c) {
    case '\\':
      return "\\(rs";
    case '-':
      return "\\-";  // a hyphen-minus, as typed in options and commands
    case '"':
      return "\\(dq";
    case '\'':
      return "\\(aq";
    case '`':
      return "\\(ga";
    case '~':
      return "\\(ti";
    case '^':
      return "\\(ha";
    default:
      return {};
  }
}

// One line of roff text from one line of `text` (no line feed in it).
void append_escaped_line(std::string& out, std::string_view line) {
  // A line starting with '.' would be a request, and one starting with a blank would break
  // the filled text: the zero-width "\&" keeps it text. ('\'', the other control
  // character, is always written as an escape.)
  if (!line.empty() && (line.front() == '.' || line.front() == ' ' || line.front() == '\t')) {
    out += "\\&";
  }
  const std::string valid = core::decode_utf8_lossy(line);
  for (std::size_t pos = 0; pos < valid.size();) {
    const char c = valid[pos];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const char32_t cp = core::next_code_point(valid, pos);
      out += fmt::format("\\[u{:04X}]", static_cast<std::uint32_t>(cp));
      continue;
    }
    ++pos;
    if (const std::string_view escape = escape_of(c); !escape.empty()) {
      out += escape;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += ' ';  // other control characters have no printed form
    } else {
      out += c;
    }
  }
}

// "\fBtext\fR".
std::string bold(std::string_view text) {
  return fmt::format("\\fB{}\\fR", roff_escape(text));
}
std::string italic(std::string_view text) {
  return fmt::format("\\fI{}\\fR", roff_escape(text));
}

// A request argument, quoted so that blanks stay inside it.
std::string argument(std::string_view text) {
  return fmt::format("\"{}\"", roff_escape(text));
}

// Upper-case ASCII, for the page title.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

struct BlockWriter {
  std::string& out;

  void operator()(const Paragraph& p) const {
    out += fmt::format(".PP\n{}\n", roff_escape(p.text));
  }

  void operator()(const EntryList& list) const {
    for (const Entry& e : list.entries) {
      out += fmt::format(".TP\n{}\n{}\n", bold(e.term), roff_escape(e.text));
    }
  }
};

void append_blocks(std::string& out, const std::vector<Block>& blocks) {
  for (const Block& block : blocks) std::visit(BlockWriter{out}, block);
}

std::string option_term(const OptionSpec& o) {
  std::string term = bold(fmt::format("--{}", o.name));
  if (o.kind != ValueKind::Flag) term += fmt::format(" {}", italic(o.value_name));
  return term;
}

}  // namespace

std::string roff_escape(std::string_view text) {
  std::string out;
  bool first = true;
  while (true) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // An empty input line would print an empty output line in the middle of the text.
    if (!line.empty()) {
      if (!first) out += '\n';
      append_escaped_line(out, line);
      first = false;
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string render_man_page(const CommandSpec& spec, const ManPage& page) {
  std::string out;
  out += fmt::format(".TH {} {} {} {} {}\n", argument(upper(spec.name)), argument(page.section),
                     argument(page.date), argument(fmt::format("{} {}", spec.name, spec.version)),
                     argument(page.manual));
  // Options, paths and addresses are not to be hyphenated, nor spread out to fill lines.
  out += ".nh\n.ad l\n";
  out += fmt::format(".SH NAME\n{} \\- {}\n", roff_escape(spec.name), roff_escape(spec.about));
  out += fmt::format(".SH SYNOPSIS\n{} [{}]\n", bold(spec.name), italic("OPTIONS"));
  out += ".SH DESCRIPTION\n";
  append_blocks(out, page.description);
  out += ".SH OPTIONS\n";
  for (const OptionSpec& o : spec.options) {
    out += fmt::format(".TP\n{}\n{}\n", option_term(o), roff_escape(o.help));
  }
  for (const StandardOption& o : kStandardOptions) {
    out += fmt::format(".TP\n{}, {}\n{}\n", bold(fmt::format("-{}", o.short_name)),
                       bold(fmt::format("--{}", o.name)), roff_escape(o.help));
  }
  for (const ManSection& section : page.sections) {
    out += fmt::format(".SH {}\n", roff_escape(upper(section.title)));
    append_blocks(out, section.blocks);
  }
  return out;
}

}  // namespace omb_desktop::cli
