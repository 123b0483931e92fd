#include "support/fake_programs.h"

namespace omb_desktop::testing {

void FakePrograms::add_script(std::string_view name, std::string_view body) {
  const std::filesystem::path path = bin_ / name;
  write_file(path, "#!/bin/sh\nPATH=/usr/bin:/bin\nexport PATH\n" + std::string(body) + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec);
}

void FakePrograms::add_recorder(std::string_view name, std::string_view then) {
  // Each run first claims the next turn (making a folder is atomic, so two runs never
  // share one), then writes its files under temporary names and renames them, the
  // arguments last, so a test that sees the arguments sees a complete record.
  const std::string record = shell_quote((log_ / name).string()) + ".$$";
  add_script(name,
             "record=" + record +
                 "\n"
                 "turns=" +
                 shell_quote((log_ / "turn.").string()) +
                 "\n"
                 "turn=0\n"
                 "while ! mkdir \"$turns$turn\" 2>/dev/null; do\n"
                 "  [ -d \"$turns$turn\" ] || exit 1\n"
                 "  turn=$((turn + 1))\n"
                 "done\n"
                 "printf '%s' \"$turn\" > \"$record.turn.tmp\"\n"
                 "mv \"$record.turn.tmp\" \"$record.turn\"\n"
                 "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                 "printf '%s\\n' \"$streams\" > \"$record.streams.tmp\"\n"
                 "mv \"$record.streams.tmp\" \"$record.streams\"\n"
                 // What a program started here inherits (ls lists its own, less the
                 // folder it reads).
                 "ls -l /proc/self/fd/ | grep -v ' -> /proc/[0-9]*/fd$' |"
                 " sed -n 's/.* \\([0-9][0-9]*\\) -> .*/\\1/p' | sort -n > \"$record.fds.tmp\"\n"
                 "mv \"$record.fds.tmp\" \"$record.fds\"\n"
                 "if [ $# -gt 0 ]; then printf '%s\\0' \"$@\"; fi > \"$record.args.tmp\"\n"
                 "mv \"$record.args.tmp\" \"$record.args\"\n" +
                 std::string(then));
}

std::string FakePrograms::wait_for_release() const {
  // Also ends when the folder is gone, so a failed test leaves nothing running.
  return "while [ ! -e " + shell_quote((log_ / "release").string()) + " ] && [ -d " +
         shell_quote(log_.string()) + " ]; do sleep 0.02; done";
}

}  // namespace omb_desktop::testing
