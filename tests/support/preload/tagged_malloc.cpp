// Loaded into a program under test with LD_PRELOAD: an allocator of its own, as a
// preloaded malloc replacement is. Every block it hands out carries a tag just before it,
// and freeing or resizing a block without the tag aborts: a block that glibc's allocator
// gave out and this one is asked to free, or the other way round, ends the program at once.
#include <malloc.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

constexpr std::uint64_t kTag = 0x7a67a6d0c0ffee11u;

// Before every block: where its memory begins, the size asked for, and the tag.
struct Head {
  void* base;
  std::size_t size;
  std::uint64_t unused;
  std::uint64_t tag;
};
static_assert(sizeof(Head) == 32);

// The block of `size` bytes handed out `offset` bytes into `base`, with its head just
// before it.
void* place(void* base, std::size_t offset, std::size_t size) {
  if (base == nullptr) return nullptr;
  char* block = static_cast<char*>(base) + offset;
  Head* head = reinterpret_cast<Head*>(block) - 1;
  head->base = base;
  head->size = size;
  head->tag = kTag;
  return block;
}

Head* head_of(void* block) {
  Head* head = static_cast<Head*>(block) - 1;
  if (head->tag != kTag) std::abort();
  return head;
}

bool too_large(std::size_t size, std::size_t extra) {
  return size > SIZE_MAX - extra;
}

// count * size, or false when it does not fit.
bool product(std::size_t count, std::size_t size, std::size_t& out) {
  return !__builtin_mul_overflow(count, size, &out);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  if (too_large(size, sizeof(Head))) return nullptr;
  return place(__libc_malloc(size + sizeof(Head)), sizeof(Head), size);
}

void free(void* block) {
  if (block == nullptr) return;
  Head* head = head_of(block);
  head->tag = 0;
  __libc_free(head->base);
}

void* calloc(std::size_t count, std::size_t size) {
  std::size_t bytes = 0;
  if (!product(count, size, bytes) || too_large(bytes, sizeof(Head))) return nullptr;
  return place(__libc_calloc(1, bytes + sizeof(Head)), sizeof(Head), bytes);
}

void* memalign(std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(Head)) alignment = sizeof(Head);
  if ((alignment & (alignment - 1)) != 0) {
    errno = EINVAL;
    return nullptr;
  }
  if (too_large(size, alignment)) return nullptr;
  return place(__libc_memalign(alignment, size + alignment), alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if ((alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return memalign(alignment, size);
}

void* valloc(std::size_t size) {
  return memalign(4096, size);
}

void* pvalloc(std::size_t size) {
  return memalign(4096, (size + 4095) & ~std::size_t{4095});
}

void* realloc(void* block, std::size_t size) {
  if (block == nullptr) return malloc(size);
  const std::size_t old = head_of(block)->size;
  void* moved = malloc(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, old < size ? old : size);
  free(block);
  return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) {
  std::size_t bytes = 0;
  if (!product(count, size, bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, bytes);
}

std::size_t malloc_usable_size(void* block) {
  return block == nullptr ? 0 : head_of(block)->size;
}

}  // extern "C"
