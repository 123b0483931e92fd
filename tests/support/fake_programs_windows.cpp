/*
 * Installs recorders on Windows as copies of the one recording program, named after what they
 * stand for, with an optional .then text the copy reads after recording.
 */
#include "support/fake_programs.h"
#include "support/locations.h"

namespace omb_desktop::testing {

void FakePrograms::add_recorder(std::string_view name, std::string_view then) {
  const std::filesystem::path exe = bin_ / (std::string(name) + ".exe");
  std::filesystem::copy_file(OMB_FAKE_RECORDER_EXE, exe,
                             std::filesystem::copy_options::overwrite_existing);
  if (!then.empty()) write_file(bin_ / (std::string(name) + ".then"), then);
}

std::string FakePrograms::wait_for_release() const {
  // The exact text the recorder compares its .then file with before it waits.
  return "wait";
}

}  // namespace omb_desktop::testing
