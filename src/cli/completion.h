#pragma once
// Shell completion scripts for a command, from its option table: every option with its
// help, nothing after an option that takes a value but that value (file names for
// ValueKind::Path), and no option that is already on the command line again.
#include "cli/parser.h"

#include <string>

namespace omb_desktop::cli {

enum class Shell { Bash, Zsh, Fish };

// The script for `shell`: for bash a file that bash-completion loads (it defines the
// function "_" followed by the command name with '-' as '_', and registers it with
// `complete`); for zsh an autoloaded "#compdef" function file; for fish a file of
// `complete` commands.
[[nodiscard]] std::string render_completion(const CommandSpec& spec, Shell shell);

}  // namespace omb_desktop::cli
