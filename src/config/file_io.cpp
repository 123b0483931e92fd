/*
 * Gives settings-file failures their own std::error_category, so a FileError travels as an
 * ordinary std::error_code beside the operating system's codes and reads as a plain message.
 */
#include "config/file_io.h"

namespace omb_desktop::config {

namespace {

class FileErrorCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "settings file"; }
  [[nodiscard]] std::string message(int code) const override {
    switch (static_cast<FileError>(code)) {
      case FileError::NotRegularFile:
        return "not a regular file";
      case FileError::TooLarge:
        return "file is larger than 1 MiB";
    }
    // A code outside the enumeration, which a cast can still produce, falls out of the switch to
    // this generic text.
    return "unknown settings file error";
  }
};

}  // namespace

std::error_code make_error_code(FileError e) noexcept {
  static const FileErrorCategory category;
  return {static_cast<int>(e), category};
}

}  // namespace omb_desktop::config
