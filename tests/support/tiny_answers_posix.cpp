/*
 * Measures one reading of a tiny answer in a forked child, so that memory the parent holds does
 * not enter the peak. The child makes and reads the answer and sends the TinyAnswerFigures struct
 * as raw bytes through a pipe before _exit. The parent reads the struct, waits for the child and
 * gives none if the pipe, the fork, the read or the exit status fails. In the child, resident
 * memory before the answer is made is the base, the peak is reset after it is made, and only the
 * reading is timed.
 */
#include "support/memory_use.h"
#include "support/tiny_answers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace omb_desktop::testing {

namespace {

double thread_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// In the child: makes and reads the answer; the figures go to `out`.
TinyAnswerFigures measure_here(const TinyAnswer& shape, std::size_t bytes) {
  TinyAnswerFigures figures;
#if defined(__GLIBC__)
  // Memory freed earlier in the process (which the child shares) would be reused without
  // being counted: the allocator gives it back to the system first.
  malloc_trim(0);
#endif
  const std::size_t before = resident_bytes().value_or(0);
  std::size_t items = 0;
  const std::string text = make_tiny_answer(shape, bytes, items);
  // If the peak cannot be reset, the figures stay at zero and read stays false.
  if (!reset_peak_resident()) return figures;
  const double start = thread_seconds();
  const auto kept = shape.read(text);
  figures.seconds = thread_seconds() - start;
  const std::size_t peak = peak_resident_bytes().value_or(0);
  figures.answer_bytes = text.size();
  // Example: 10 MB resident before, a 40 MB peak and a 10 MB answer give 3.0.
  figures.peak_per_byte =
      static_cast<double>(peak - before) / static_cast<double>(figures.answer_bytes);
  // True when the reading succeeded and either gave no count (a detail) or kept every item
  // written.
  figures.read = kept && (!*kept || **kept == items);
  if (!kept) std::fprintf(stderr, "%s\n", kept.error().c_str());
  return figures;
}

}  // namespace

std::optional<TinyAnswerFigures> measure_tiny_answer(const TinyAnswer& shape, std::size_t bytes) {
  if (!peak_resident_bytes()) return std::nullopt;
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return std::nullopt;
  // Flushed first, so that stdio buffers copied into the child are not written out twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const TinyAnswerFigures figures = measure_here(shape, bytes);
    const bool written =
        ::write(pipe_ends[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    // _exit skips exit handlers and the flushing of the child's copied stdio buffers.
    _exit(written ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  TinyAnswerFigures figures;
  // A failed fork (a negative child) leaves got false without a read.
  const bool got = child > 0 && ::read(pipe_ends[0], &figures, sizeof figures) ==
                                    static_cast<ssize_t>(sizeof figures);
  ::close(pipe_ends[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return figures;
}

}  // namespace omb_desktop::testing
