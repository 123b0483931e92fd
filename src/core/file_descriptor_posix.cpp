/*
 * The descriptor is closed at destruction unless close() already closed it.
 */
#include "core/file_descriptor.h"

#include <unistd.h>

namespace omb_desktop::core {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() noexcept {
  const int result = ::close(fd_);
  // Set to -1 so that the destructor does not close it a second time.
  fd_ = -1;
  return result;
}

}  // namespace omb_desktop::core
