#include "core/preload.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace omb_desktop::core {

namespace {

// Whether a list of library names holds any name, with the loader's separators.
bool names_a_library(std::string_view list, std::string_view separators) {
  return list.find_first_not_of(separators) != std::string_view::npos;
}

// The preload file's names, comments (from '#' to the end of the line) left out.
bool file_names_a_library(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, std::min(end, text.find('#')));
    if (names_a_library(line, ": \t")) return true;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return false;
}

std::string_view file_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether the object is the one the loader found for the needed name `name`: a name
// without a slash is searched for and so is the file's name; one with a slash is a path.
bool answers(const LoadedObject& object, std::string_view name) {
  if (name.find('/') != std::string_view::npos) return object.path == name;
  return object.soname == name || (!object.path.empty() && file_name(object.path) == name);
}

// Which objects the program needs, directly or through the objects it needs.
std::vector<bool> linked_objects(const std::vector<LoadedObject>& objects) {
  std::vector<bool> linked(objects.size(), false);
  std::vector<std::string_view> wanted(objects.front().needed.begin(),
                                       objects.front().needed.end());
  std::set<std::string_view> seen(wanted.begin(), wanted.end());
  while (!wanted.empty()) {
    const std::string_view name = wanted.back();
    wanted.pop_back();
    for (std::size_t i = 1; i < objects.size(); ++i) {
      if (linked[i] || !answers(objects[i], name)) continue;
      linked[i] = true;
      for (const auto& next : objects[i].needed) {
        if (seen.insert(next).second) wanted.push_back(next);
      }
    }
  }
  return linked;
}

}  // namespace

bool nothing_preloaded(const ProcessLoad& load) {
  if (load.ld_preload && names_a_library(*load.ld_preload, ": ")) return false;
  if (!load.preload_file || file_names_a_library(*load.preload_file)) return false;
  if (load.objects.empty()) return false;
  const std::vector<bool> linked = linked_objects(load.objects);
  for (std::size_t i = 1; i < load.objects.size(); ++i) {
    const LoadedObject& object = load.objects[i];
    if (object.vdso) continue;
    if (!linked[i]) return false;
    if (answers(object, load.libc)) return true;
  }
  return false;
}

}  // namespace omb_desktop::core
