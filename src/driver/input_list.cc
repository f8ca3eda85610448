// The inputs of a run: "-f" names as they are, and every "-dir" walked
// into the ".java" files below it. A directory is read whole with
// opendir/readdir before anything below it, its entries sorted, so that the
// order depends on the names only, never on the file system's order; the
// type of an entry comes from readdir where the file system gives it, else
// from lstat, and a symbolic link is followed by stat only to see whether
// it leads to a regular file, and by realpath to see whether that file lies
// inside the directory walked. A directory that cannot be read is noted in
// the list at its place and the walk goes on. Tested by
// driver/input_list_test.cc and end to end by tests/e2e/cases/dir.case.

#include "driver/input_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "options/cmd_arg.h"
#include "options/program_options.h"

namespace {

bool is_java_name(std::string_view name) {
  constexpr std::string_view suffix = ".java";
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

enum class entry_kind_t { other, file, directory };

// What the entry `path` is for the walk; `type` as readdir gave it.
entry_kind_t kind_of(const std::string& path, unsigned char type) {
  struct stat st;
  if (type == DT_UNKNOWN) {
    if (lstat(path.c_str(), &st) != 0)
      return entry_kind_t::other;
    if (S_ISREG(st.st_mode))
      return entry_kind_t::file;
    if (S_ISDIR(st.st_mode))
      return entry_kind_t::directory;
    type = S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
  }
  if (type == DT_REG)
    return entry_kind_t::file;
  if (type == DT_DIR)
    return entry_kind_t::directory;
  if (type == DT_LNK && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return entry_kind_t::file;  // a link to a directory is not followed
  return entry_kind_t::other;
}

// `dir` and `name` joined by one "/".
std::string join(const std::string& dir, std::string_view name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path += dir;
  if (path.empty() || path.back() != '/')
    path += '/';
  path += name;
  return path;
}

// Where a walk started: the directory as given and as it really is.
struct walk_root_t {
  std::string given;
  std::string real;  // realpath of `given`, with a "/" at its end; empty when unknown
};

// Whether the entry `path`, a symbolic link to a regular file, leads out of
// the root.
bool leads_outside(const std::string& path, const walk_root_t& root) {
  char resolved[PATH_MAX];
  if (root.real.empty() || realpath(path.c_str(), resolved) == nullptr)
    return true;  // not known to lie inside: never rewritten
  return std::string_view(resolved).substr(0, root.real.size()) != root.real;
}

void walk(const std::string& dir, const walk_root_t& root, std::vector<input_t>* inputs) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    inputs->push_back(input_t{dir, errno, {}});
    return;
  }
  std::vector<input_t> files;
  std::vector<std::string> subdirectories;
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* e = readdir(d);
    if (e == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == "..")
      continue;
    std::string path = join(dir, name);
    const entry_kind_t kind = kind_of(path, e->d_type);
    if (kind == entry_kind_t::file && is_java_name(name))
      files.push_back(input_t{std::move(path), 0, {}});
    else if (kind == entry_kind_t::directory)
      subdirectories.push_back(std::move(path));
  }
  closedir(d);
  if (error != 0) {
    inputs->push_back(input_t{dir, error, {}});
    return;
  }
  // One directory's names share its prefix, so their order is that of the
  // entries' own bytes (std::string compares bytes as unsigned).
  std::sort(files.begin(), files.end(),
            [](const input_t& a, const input_t& b) { return a.name < b.name; });
  std::sort(subdirectories.begin(), subdirectories.end());
  for (input_t& file : files) {
    struct stat st;
    if (lstat(file.name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        leads_outside(file.name, root))
      file.link_outside = root.given;
    inputs->push_back(std::move(file));
  }
  for (const std::string& subdirectory : subdirectories)
    walk(subdirectory, root, inputs);
}

}  // namespace

void append_java_files(const std::string& dir, std::vector<input_t>* inputs) {
  walk_root_t root{dir, {}};
  char resolved[PATH_MAX];
  if (realpath(dir.c_str(), resolved) != nullptr) {
    root.real = resolved;
    if (root.real.back() != '/')
      root.real += '/';
  }
  walk(dir, root, inputs);
}

std::vector<input_t> expand_inputs(std::span<const cmd_tagged_value_t> given) {
  std::vector<input_t> inputs;
  inputs.reserve(given.size());
  for (const cmd_tagged_value_t& input : given) {
    if (input.tag == input_directory)
      append_java_files(input.value, &inputs);
    else
      inputs.push_back(input_t{input.value, 0, {}});
  }
  return inputs;
}
