// Loaded into a program under test with LD_PRELOAD: malloc refuses any single request
// larger than OMB_TEST_MALLOC_LIMIT bytes, as a system out of memory would. Everything
// else is glibc's own allocator, so memory from it is freed and resized as usual.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

std::size_t limit() {
  static const std::size_t value = [] {
    const char* text = std::getenv("OMB_TEST_MALLOC_LIMIT");
    return text == nullptr ? std::size_t(-1) : static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
  }();
  return value;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (size > limit()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
