/*
 * Implements the settings file operations on POSIX, each answering a std::error_code taken from
 * errno or from the settings-file category. A save calls them in order: resolve_links finds the
 * file behind any links, file_permissions reads its mode, random_bytes names a temporary file that
 * write_new_file creates exclusively, rename_file swaps it in and sync_folder makes the rename
 * durable.
 */
#include "config/file_io.h"

#include "core/error.h"
#include "core/file_descriptor.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace omb_desktop::config {

namespace {

// Links followed at most, as the kernel does for a path.
constexpr int kMaxLinks = 40;

// A folder answers the system's EISDIR, so the report reads as the usual system message; pipes,
// sockets, devices and the like all share NotRegularFile.
std::error_code not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return {EISDIR, std::system_category()};
  return make_error_code(core::FileError::NotRegularFile);
}

}  // namespace

std::expected<std::filesystem::path, std::error_code> resolve_links(
    const std::filesystem::path& path) {
  std::filesystem::path current = path;
  // hops runs from 0 to 40, so a chain of up to 40 links resolves and a 41st link gives ELOOP.
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    // lstat, not stat, so the link itself is examined; a missing end is still an answer, as the
    // save then creates the file there.
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return current;
      return std::unexpected(core::last_os_error());
    }
    if (!S_ISLNK(st.st_mode)) return current;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) return std::unexpected(ec);
    // A relative target is read from the link's own folder, e.g. a link /h/.config/a.json to
    // ../dots/a.json gives /h/.config/../dots/a.json; nothing is normalised.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::unexpected(std::error_code(ELOOP, std::system_category()));
}

std::expected<std::optional<unsigned>, std::error_code> file_permissions(
    const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::unexpected(core::last_os_error());
  }
  if (!S_ISREG(st.st_mode)) return std::unexpected(not_regular(st.st_mode));
  // Only the permission bits are kept: a mode of 0100644 gives 0644, dropping the file type and
  // the setuid, setgid and sticky bits.
  return static_cast<unsigned>(st.st_mode & 0777);
}

std::expected<void, std::error_code> write_new_file(const std::filesystem::path& path,
                                                    std::string_view bytes, unsigned mode) {
  // O_EXCL also refuses a link planted at the name; O_NOFOLLOW says so twice.
  core::FileDescriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
  // Nothing was created, so nothing is unlinked; EEXIST here lets the caller try another name.
  if (fd.get() < 0) return std::unexpected(core::last_os_error());
  // Every later failure removes the half-written file, so a failed attempt leaves no temporary
  // behind.
  auto fail = [&](std::error_code ec) {
    ::unlink(path.c_str());
    return std::unexpected(ec);
  };
  // Exactly `mode`, whatever the process's umask.
  if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) return fail(core::last_os_error());
  // write may take fewer bytes than asked; the loop resumes where it stopped, and an interrupted
  // call is retried.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(core::last_os_error());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // The data reaches the disk before the caller renames, so the rename cannot expose contents
  // still held only in memory.
  if (::fsync(fd.get()) != 0) return fail(core::last_os_error());
  // Closing is checked too, since a write error may be reported only then.
  if (fd.close() != 0) return fail(core::last_os_error());
  return {};
}

std::expected<void, std::error_code> rename_file(const std::filesystem::path& from,
                                                 const std::filesystem::path& to) {
  // std::rename replaces an existing target in one step on POSIX.
  if (std::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(core::last_os_error());
  return {};
}

void remove_file(const std::filesystem::path& path) noexcept {
  ::unlink(path.c_str());
}

std::expected<void, std::error_code> sync_folder(const std::filesystem::path& folder) {
  // A path without a folder part lives in the current directory.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  core::FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(core::last_os_error());
  // Some file systems cannot flush a folder (EINVAL); the rename stands there all the same.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return std::unexpected(core::last_os_error());
  return {};
}

std::expected<void, std::error_code> random_bytes(std::span<unsigned char> bytes) {
  // getentropy hands out at most 256 bytes at a time.
  for (std::size_t done = 0; done < bytes.size(); done += 256) {
    const std::size_t chunk = std::min<std::size_t>(256, bytes.size() - done);
    if (::getentropy(bytes.data() + done, chunk) != 0) return std::unexpected(core::last_os_error());
  }
  return {};
}

}  // namespace omb_desktop::config
