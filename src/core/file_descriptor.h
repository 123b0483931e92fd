#pragma once
// An open POSIX file descriptor that closes itself; for the POSIX actors only.

namespace omb_desktop::core {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  // The descriptor, negative when none was opened.
  [[nodiscard]] int get() const noexcept { return fd_; }
  // Closes now and reports the result (a delayed write error shows here); 0 on success,
  // -1 with errno set otherwise.
  [[nodiscard]] int close() noexcept;

 private:
  int fd_;
};

}  // namespace omb_desktop::core
