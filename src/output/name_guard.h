#ifndef FERRULE_OUTPUT_NAME_GUARD_H_
#define FERRULE_OUTPUT_NAME_GUARD_H_

#include <sys/types.h>

#include <string>

// A small helper process that removes the name a rewrite gives its new
// file right before the rename, should the program die (SIGKILL, a signal
// that ends it) between the two: the one moment at which a new file has a
// name that is not the source's. The program tells it each name before
// the name is made, with the new file's device and inode, and again once
// the name is gone; when the program's end closes the pipe between them,
// the helper removes each name it still holds whose file is that very
// file (never another), and ends. It ignores the signals that end a
// program from a terminal, keeps standard error open until it has done
// (so that a reader of it sees the end only then), and holds nothing else.
// Safe to use from several threads at once.
class name_guard_t {
 public:
  name_guard_t() = default;
  name_guard_t(const name_guard_t&) = delete;
  name_guard_t& operator=(const name_guard_t&) = delete;
  // Closes the pipe and waits for the helper to end.
  ~name_guard_t();

  // Starts the helper; call it before any other thread runs. False when it
  // cannot be started: the guard then does nothing.
  bool start();
  // The new file (device, inode) is about to be given `name`.
  void naming(const std::string& name, dev_t device, ino_t inode) const;
  // `name` is gone again (renamed over the source, or removed).
  void gone(const std::string& name) const;

 private:
  int pipe_ = -1;  // the write end, or -1
  pid_t pid_ = -1; // the helper
};

#endif  // FERRULE_OUTPUT_NAME_GUARD_H_
