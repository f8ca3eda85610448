#ifndef FERRULE_DRIVER_INPUT_LIST_H_
#define FERRULE_DRIVER_INPUT_LIST_H_

#include <span>
#include <string>
#include <vector>

struct cmd_tagged_value_t;

// One input of a run: a file to process, or a directory that could not be
// read, which counts as a failed file.
struct input_t {
  std::string name;  // the file or directory, as it is opened and reported
  int error = 0;     // 0 for a file; for a directory the system's error number
  // For a file reached by "-dir" through a symbolic link whose target lies
  // outside that directory: the directory as given; else empty.
  std::string link_outside;
};

// Appends to *inputs every regular file below the directory `dir`, at any
// depth, whose name ends in ".java". Within each directory the entries are
// sorted by their bytes, and its files come before its subdirectories,
// which are walked in that order. A symbolic link to a regular file is a
// file; a link to a directory is not followed; links that lead nowhere and
// entries that are neither regular files nor directories are passed over.
// Each name is `dir` and the path below it joined by "/" (none is added
// after a `dir` that ends with one). A file reached through a link whose
// target (at the end of the chain) lies outside `dir` has `dir` as its
// link_outside. A directory that cannot be opened or
// read, `dir` itself included (missing, not a directory, no permission), is
// appended as an input with its error in place of its files, and the walk
// goes on.
void append_java_files(const std::string& dir, std::vector<input_t>* inputs);

// The inputs of "-f" and "-dir" values (tagged input_file and
// input_directory) in their order, each directory replaced by its files.
std::vector<input_t> expand_inputs(std::span<const cmd_tagged_value_t> given);

#endif  // FERRULE_DRIVER_INPUT_LIST_H_
