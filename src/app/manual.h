#pragma once
// The program's manual: the manual page and the shell completion scripts, made from the
// command's option table (app/cli.h) and the text below it, so that the help, the page and
// the completions always name the same options.
#include "cli/completion.h"
#include "cli/man_page.h"

#include <string>

namespace omb_desktop::app {

// What the manual page says beyond the options: how the jobs are chosen, the window's
// browser, exit statuses, files, environment, examples.
[[nodiscard]] cli::ManPage manual_content();

// omb-desktop(1) in roff.
[[nodiscard]] std::string man_page();

// The completion script of `shell` for the program.
[[nodiscard]] std::string completion_script(cli::Shell shell);

}  // namespace omb_desktop::app
