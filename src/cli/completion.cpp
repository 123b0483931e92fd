/*
 * Turns a CommandSpec into a completion script for bash, zsh or fish. Each script offers the
 * table's long options, plus the standard options of kStandardOptions with their short names, and
 * offers each option at most once per command line. After an option that takes a value, it
 * completes file names for Path options and nothing for the rest. Quoting helpers keep names and
 * help texts as single shell words, and one_line flattens help into one menu line.
 */
#include "cli/completion.h"

#include <fmt/format.h>

#include <vector>

namespace omb_desktop::cli {

namespace {

// `text` as one single-quoted word of a POSIX shell, zsh or bash.
std::string sh_quote(std::string_view text) {
  // Each single quote closes the quoted word, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// `text` as one single-quoted fish word: fish reads \\ and \' inside single quotes.
std::string fish_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Only backslash and quote are escaped: a\b'c becomes 'a\\b\'c'.
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// Line feeds and other control characters as blanks: every help is one line in a menu.
std::string one_line(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast keeps bytes 0x80 and above, as in UTF-8 text, from reading as negative and being
    // blanked; DEL (0x7F) is blanked too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

// A function name of the command's own: "_omb_desktop" for "omb-desktop".
std::string function_name(std::string_view command) {
  std::string out = "_";
  for (char c : command) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Every byte but an ASCII letter or digit becomes '_', so "a.b 2" gives "_a_b_2", a name made
    // only of letters, digits and underscores.
    out += word ? c : '_';
  }
  return out;
}

// Joins with '|' the long names of the options `take` accepts into a case pattern such as
// "--config|--url"; an empty result tells the caller to write no case arm.
std::string join_options(const CommandSpec& spec, bool (*take)(const OptionSpec&)) {
  std::string out;
  for (const OptionSpec& o : spec.options) {
    if (!take(o)) continue;
    if (!out.empty()) out += '|';
    out += "--";
    out += o.name;
  }
  return out;
}

bool takes_value(const OptionSpec& o) {
  return o.kind != ValueKind::Flag;
}
bool takes_path(const OptionSpec& o) {
  return o.kind == ValueKind::Path;
}
bool takes_other_value(const OptionSpec& o) {
  return takes_value(o) && !takes_path(o);
}

std::string bash_script(const CommandSpec& spec) {
  const std::string function = function_name(spec.name);
  std::string words;
  // Candidate words: every table option by its long name, and every standard option by both its
  // short and long names.
  for (const OptionSpec& o : spec.options) words += fmt::format(" --{}", o.name);
  for (const StandardOption& o : kStandardOptions) {
    words += fmt::format(" -{} --{}", o.short_name, o.name);
  }

  std::string cases;
  // After a path option, bash offers file names matching the current word and treats them as file
  // names, so directories get a trailing slash.
  if (const std::string paths = join_options(spec, takes_path); !paths.empty()) {
    cases += fmt::format(
        "        {})\n"
        "            compopt -o filenames 2>/dev/null\n"
        "            while IFS= read -r word; do COMPREPLY+=(\"$word\"); done < <(compgen -f -- "
        "\"$cur\")\n"
        "            return 0\n"
        "            ;;\n",
        paths);
  }
  // After any other value option, the function returns with COMPREPLY empty, so nothing is offered
  // for the value.
  if (const std::string others = join_options(spec, takes_other_value); !others.empty()) {
    cases += fmt::format(
        "        {})\n"
        "            return 0\n"
        "            ;;\n",
        others);
  }

  // Doubled braces are literal braces for fmt; {2} is the case arms above, and {3} is the word
  // list, which begins with a space so it follows "in" directly.
  return fmt::format(
      "# bash completion for {0}\n"
      "{1}() {{\n"
      "    local cur=${{COMP_WORDS[COMP_CWORD]}} prev= word option given i\n"
      "    COMPREPLY=()\n"
      "    (( COMP_CWORD > 0 )) && prev=${{COMP_WORDS[COMP_CWORD-1]}}\n"
      "    # With '=' among the word breaks, \"--option=value\" arrives as three words.\n"
      "    if [[ $cur == = ]]; then\n"
      "        prev=$cur cur=\n"
      "    fi\n"
      "    if [[ $prev == = ]] && (( COMP_CWORD > 1 )); then\n"
      "        prev=${{COMP_WORDS[COMP_CWORD-2]}}\n"
      "    fi\n"
      "    # The word after an option that takes a value is that value.\n"
      "    case $prev in\n"
      "{2}"
      "    esac\n"
      "    # Each option is given at most once.\n"
      "    local -a options=()\n"
      "    for option in{3}; do\n"
      "        given=\n"
      "        for (( i = 1; i < COMP_CWORD; i++ )); do\n"
      "            [[ ${{COMP_WORDS[i]}} == \"$option\" ]] && given=1\n"
      "        done\n"
      "        [[ -n $given ]] || options+=(\"$option\")\n"
      "    done\n"
      "    while IFS= read -r word; do COMPREPLY+=(\"$word\"); done < <(compgen -W "
      "\"${{options[*]}}\" -- \"$cur\")\n"
      "    return 0\n"
      "}}\n"
      "complete -F {1} {0}\n",
      spec.name, function, cases, words);
}

// The description inside an _arguments spec: brackets and backslashes escaped.
std::string zsh_description(std::string_view help) {
  std::string out;
  for (char c : one_line(help)) {
    // Inside an _arguments spec, brackets delimit the description, so literal ones are escaped
    // along with the backslash.
    if (c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// A message or action part of an _arguments spec: colons and backslashes escaped.
std::string zsh_message(std::string_view text) {
  std::string out;
  for (char c : one_line(text)) {
    if (c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string zsh_script(const CommandSpec& spec) {
  std::vector<std::string> specs;
  for (const StandardOption& o : kStandardOptions) {
    // Help and version end the program: nothing else goes with them.
    specs.push_back(fmt::format("'(- *)'{{-{},--{}}}{}", o.short_name, o.name,
                                sh_quote(fmt::format("[{}]", zsh_description(o.help)))));
  }
  for (const OptionSpec& o : spec.options) {
    std::string text;
    if (o.kind == ValueKind::Flag) {
      text = fmt::format("--{}[{}]", o.name, zsh_description(o.help));
    } else {
      // "--name=": the value may be attached with '=' or be the next word.
      text = fmt::format("--{}=[{}]:{}:{}", o.name, zsh_description(o.help),
                         zsh_message(o.value_name), o.kind == ValueKind::Path ? "_files" : " ");
    }
    specs.push_back(sh_quote(text));
  }
  std::string out =
      fmt::format("#compdef {0}\n# zsh completion for {0}\n\n_arguments -s -S", spec.name);
  for (const std::string& s : specs) out += fmt::format(" \\\n  {}", s);
  return out + "\n";
}

std::string fish_script(const CommandSpec& spec) {
  // The offer function succeeds only when the named option may be offered next, and each complete
  // line below uses it as its condition.
  const std::string offer = fmt::format("_{}_offer", function_name(spec.name));
  std::string value_options;
  for (const OptionSpec& o : spec.options) {
    if (takes_value(o)) value_options += fmt::format(" --{}", o.name);
  }
  std::string out = fmt::format(
      "# fish completion for {0}\n"
      "\n"
      "# Whether the option named by the arguments may be offered here.\n"
      "function {1} --argument-names long short\n"
      "    set -l words (commandline -opc)\n"
      "    # The word after an option that takes a value is that value.\n"
      "    if contains -- $words[-1]{2}\n"
      "        test \"$words[-1]\" = \"--$long\"\n"
      "        return\n"
      "    end\n"
      "    # Each option is given at most once.\n"
      "    contains -- --$long $words; and return 1\n"
      "    string match -q -- \"--$long=*\" $words; and return 1\n"
      "    test -n \"$short\"; and contains -- -$short $words; and return 1\n"
      "    return 0\n"
      "end\n"
      "\n"
      "complete -c {0} -f\n",
      spec.name, offer, value_options);
  for (const OptionSpec& o : spec.options) {
    std::string kind;
    switch (o.kind) {
      case ValueKind::Flag:
        break;
      case ValueKind::Path:
        // -r requires a value and -F completes files for it; -x, used for other values, requires a
        // value and offers no files.
        kind = " -r -F";
        break;
      case ValueKind::Text:
      case ValueKind::UInt32:
        kind = " -x";
        break;
    }
    out += fmt::format("complete -c {} -n {} -l {}{} -d {}\n", spec.name,
                       fish_quote(fmt::format("{} {}", offer, o.name)), o.name, kind,
                       fish_quote(one_line(o.help)));
  }
  for (const StandardOption& o : kStandardOptions) {
    // Standard options also pass their short name, so the offer function refuses one already given
    // in its short form too.
    out += fmt::format("complete -c {} -n {} -s {} -l {} -d {}\n", spec.name,
                       fish_quote(fmt::format("{} {} {}", offer, o.name, o.short_name)),
                       o.short_name, o.name, fish_quote(one_line(o.help)));
  }
  return out;
}

}  // namespace

std::string render_completion(const CommandSpec& spec, Shell shell) {
  switch (shell) {
    case Shell::Bash:
      return bash_script(spec);
    case Shell::Zsh:
      return zsh_script(spec);
    case Shell::Fish:
      return fish_script(spec);
  }
  // Reached only by a Shell value outside the three named ones; the script is then empty.
  return {};
}

}  // namespace omb_desktop::cli
