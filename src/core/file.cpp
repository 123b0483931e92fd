/*
 * Gives FileError its own error category, so make_error_code builds std::error_code values whose
 * messages are fixed texts, reported like the system's.
 */
#include "core/file.h"

namespace omb_desktop::core {

namespace {

class FileErrorCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "file"; }
  [[nodiscard]] std::string message(int code) const override {
    switch (static_cast<FileError>(code)) {
      case FileError::NotRegularFile:
        return "not a regular file";
      case FileError::TooLarge:
        return "file is larger than 1 MiB";
      case FileError::NotUtf8:
        return "stream did not contain valid UTF-8";
    }
    // Reached only for a code that is none of the three enumerators.
    return "unknown file error";
  }
};

}  // namespace

std::error_code make_error_code(FileError e) noexcept {
  // A single function-local instance, so every FileError code carries the same category and
  // compares equal by it.
  static const FileErrorCategory category;
  return {static_cast<int>(e), category};
}

}  // namespace omb_desktop::core
