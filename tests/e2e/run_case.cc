// Runs the end-to-end cases of one case file against a program, normally
// the built ferrule. The format is described in tests/e2e/README.md.
//
// Each case runs in a fresh temporary directory: the runner creates the
// case's entries there (any step of that which fails fails the case, and
// the program does not run), runs the program with the case's arguments
// (standard output to a file, to /dev/full or to a file of limited size),
// then compares standard output, standard error, the exit code and the
// named files byte for byte, and fails the case for every entry left in the
// directory that the case does not name. A failing case prints what
// differed, with the bytes made visible. A case that needs root
// (as-nobody, thread-limit) is skipped, visibly, when the runner is not
// root.
//
// The exit code sums up the file: 1 when any case failed or none ran, else
// 77 when any case was skipped (CTest shows it as "Skipped" through the
// test's SKIP_RETURN_CODE), else 0; 2 for a case file that cannot be read.
// The runner's own checks are covered by the deliberately broken cases of
// tests/e2e/selftest.
//
// usage: run_case PROGRAM CASE_FILE [CASE_NAME]

#include <acl/libacl.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const time_t old_mtime = 978307200;  // 2001-01-01 00:00:00 UTC
const int skip_exit_code = 77;        // the file's cases ran, but some were skipped

struct section_t {
  std::string kind;               // "file", "expect", ...
  std::vector<std::string> words; // the words after the kind
  std::string body;
  int line = 0;                   // line of the header in the case file
};

struct test_case_t {
  std::string name;
  std::vector<section_t> sections;
};

std::string visible(const std::string& s) {
  std::string out;
  char buf[8];
  for (unsigned char c : s) {
    if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7f) {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string unescape(const std::string& s, std::string* error) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case '\\': out += '\\'; break;
      case 'x':
        if (i + 2 < s.size() + 0 && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
          out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          *error = "bad \\x escape";
        }
        break;
      default:
        *error = std::string("unknown escape \\") + c;
    }
  }
  return out;
}

std::vector<std::string> split_words(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w)
    words.push_back(w);
  return words;
}

// Reads all of `text` as a number in `base` into *value; false when text
// is empty, holds anything else or is out of range (*value is then 0).
bool parse_number(const std::string& text, int base, long* value) {
  *value = 0;
  if (text.empty() || text[0] == '-' || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, base);
  if (errno != 0 || *end != '\0' || v > 0x7fffffff)
    return false;
  *value = v;
  return true;
}

// DIR/NAME, built in one string.
std::string in_dir(const std::string& dir, const std::string& name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path += dir;
  path += '/';
  path += name;
  return path;
}

bool read_file(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// Splits the case file into cases of sections.
bool load_cases(const std::string& path, std::vector<test_case_t>* cases, std::string* error) {
  std::string text;
  if (!read_file(path, &text)) {
    *error = "cannot read " + path;
    return false;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start + 1));
    start = nl + 1;
  }
  section_t* current = nullptr;
  std::vector<std::string> flags;
  auto finish = [&]() -> bool {
    if (current == nullptr)
      return true;
    std::string body = current->body;
    int repeat = 1;
    bool escaped = false, noeol = false;
    for (const std::string& f : flags) {
      if (f == "escaped") {
        escaped = true;
      } else if (f == "noeol") {
        noeol = true;
      } else if (f.rfind("repeat=", 0) == 0) {
        long n = 0;
        if (!parse_number(f.substr(7), 10, &n)) {
          *error = "line " + std::to_string(current->line) + ": bad count in " + f;
          return false;
        }
        repeat = static_cast<int>(n);
      } else {
        *error = "line " + std::to_string(current->line) + ": unknown flag " + f;
        return false;
      }
    }
    if (noeol && !body.empty() && body.back() == '\n')
      body.pop_back();
    if (escaped) {
      std::string e;
      body = unescape(body, &e);
      if (!e.empty()) {
        *error = "line " + std::to_string(current->line) + ": " + e;
        return false;
      }
    }
    current->body.clear();
    for (int i = 0; i < repeat; ++i)
      current->body += body;
    return true;
  };
  int line_no = 0;
  for (const std::string& line : lines) {
    ++line_no;
    if (line.rfind("=== ", 0) != 0) {
      if (current != nullptr)
        current->body += line;
      else if (!line.empty() && line[0] != '#' && line != "\n") {
        *error = "line " + std::to_string(line_no) + ": text before the first section";
        return false;
      }
      continue;
    }
    if (!finish())
      return false;
    std::string header = line.substr(4);
    if (!header.empty() && header.back() == '\n')
      header.pop_back();
    flags.clear();
    size_t bracket = header.rfind(" [");
    if (bracket != std::string::npos && header.back() == ']') {
      std::string list = header.substr(bracket + 2, header.size() - bracket - 3);
      header.erase(bracket);
      std::stringstream fs(list);
      std::string f;
      while (std::getline(fs, f, ','))
        flags.push_back(f);
    }
    std::vector<std::string> words = split_words(header);
    if (words.empty()) {
      *error = "line " + std::to_string(line_no) + ": empty header";
      return false;
    }
    if (words[0] == "case") {
      cases->push_back(test_case_t{words.size() > 1 ? header.substr(5) : "", {}});
      current = nullptr;
      continue;
    }
    if (cases->empty())
      cases->push_back(test_case_t{"", {}});
    section_t s;
    s.kind = words[0];
    s.words.assign(words.begin() + 1, words.end());
    s.line = line_no;
    cases->back().sections.push_back(s);
    current = &cases->back().sections.back();
  }
  return finish();
}

// WHAT, a colon and the text of errno.
std::string with_errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Makes the directories on the way to DIR/NAME that do not exist yet.
// Returns "" or what failed. An entry on the way that is not a directory
// is left for the creation of NAME itself to report.
std::string make_parents(const std::string& dir, const std::string& name) {
  for (size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    if (slash == 0 || name[slash - 1] == '/')
      continue;
    std::string parent = name.substr(0, slash);
    if (mkdir(in_dir(dir, parent).c_str(), 0755) != 0 && errno != EEXIST)
      return with_errno("cannot make the directory " + parent);
  }
  return "";
}

// Creates or replaces DIR/NAME with `bytes`. Returns "" or what failed.
std::string write_file(const std::string& dir, const std::string& name,
                       const std::string& bytes) {
  std::string error = make_parents(dir, name);
  if (!error.empty())
    return error;
  FILE* f = std::fopen(in_dir(dir, name).c_str(), "wb");
  if (f == nullptr)
    return with_errno("cannot create " + name);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written)
    return with_errno("cannot write " + name);
  return "";
}

// Gives PATH the old modification time. Returns "" or what failed.
std::string set_old_mtime(const std::string& path, const std::string& name) {
  struct timeval times[2] = {{old_mtime, 0}, {old_mtime, 0}};
  if (lutimes(path.c_str(), times) != 0)
    return with_errno("cannot set the modification time of " + name);
  return "";
}

// Removes PATH and everything under it. Returns "" or the first failure.
std::string remove_tree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? "" : with_errno("cannot remove " + path);
  if (S_ISDIR(st.st_mode)) {
    std::string error;
    if (chmod(path.c_str(), 0700) != 0)
      error = with_errno("cannot remove " + path);
    DIR* d = opendir(path.c_str());
    if (d != nullptr) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
          continue;
        std::string sub_error = remove_tree(in_dir(path, n));
        if (error.empty())
          error = sub_error;
      }
      closedir(d);
    }
    if (rmdir(path.c_str()) != 0 && error.empty())
      error = with_errno("cannot remove " + path);
    return error;
  }
  if (unlink(path.c_str()) != 0)
    return with_errno("cannot remove " + path);
  return "";
}

// Hands PATH and everything under it to uid:gid. Returns "" or the first
// failure.
std::string chown_tree(const std::string& path, uid_t uid, gid_t gid) {
  if (lchown(path.c_str(), uid, gid) != 0)
    return with_errno("cannot hand " + path + " to nobody");
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return with_errno("cannot hand " + path + " to nobody");
  if (!S_ISDIR(st.st_mode))
    return "";
  DIR* d = opendir(path.c_str());
  if (d == nullptr)
    return with_errno("cannot hand " + path + " to nobody");
  std::string error;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..")
      continue;
    error = chown_tree(in_dir(path, n), uid, gid);
    if (!error.empty())
      break;
  }
  closedir(d);
  return error;
}

// NAME without empty and "." components: "./a//b/" is "a/b".
std::string normal_name(const std::string& name) {
  std::string out;
  size_t p = 0;
  while (p <= name.size()) {
    size_t slash = name.find('/', p);
    if (slash == std::string::npos)
      slash = name.size();
    std::string part = name.substr(p, slash - p);
    if (!part.empty() && part != ".") {
      if (!out.empty())
        out += '/';
      out += part;
    }
    p = slash + 1;
  }
  return out;
}

// Adds NAME and every directory on the way to it to *named.
void add_named(const std::string& name, std::set<std::string>* named) {
  std::string n = normal_name(name);
  for (size_t slash = n.find('/'); slash != std::string::npos; slash = n.find('/', slash + 1))
    named->insert(n.substr(0, slash));
  named->insert(n);
}

// Adds to *unnamed every entry under DIR/SUB, at any depth and in name
// order, that is not in `named`: of a directory that is not named, what it
// holds, or the directory itself, with a slash, when it is empty. Symbolic
// links are not followed.
void find_unnamed(const std::string& dir, const std::string& sub,
                  const std::set<std::string>& named, std::vector<std::string>* unnamed,
                  std::ostringstream* problems) {
  DIR* d = opendir(sub.empty() ? dir.c_str() : in_dir(dir, sub).c_str());
  if (d == nullptr) {
    *problems << "  " << with_errno("cannot list " + (sub.empty() ? "the case's directory" : sub))
              << "\n";
    return;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..")
      names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string rel = sub.empty() ? n : in_dir(sub, n);
    struct stat st;
    if (lstat(in_dir(dir, rel).c_str(), &st) != 0) {
      *problems << "  " << with_errno("cannot look at " + rel) << "\n";
      continue;
    }
    bool is_named = named.count(rel) != 0;
    if (!S_ISDIR(st.st_mode)) {
      if (!is_named)
        unnamed->push_back(rel);
      continue;
    }
    size_t before = unnamed->size();
    find_unnamed(dir, rel, named, unnamed, problems);
    if (!is_named && unnamed->size() == before)
      unnamed->push_back(rel + "/");
  }
}

// Fails the case for every entry of DIR that the case does not name.
void check_no_other_entries(const std::string& dir, const std::set<std::string>& named,
                            const std::string& when, std::ostringstream* problems) {
  std::vector<std::string> unnamed;
  find_unnamed(dir, "", named, &unnamed, problems);
  for (const std::string& n : unnamed)
    *problems << "  " << n << " is left" << when << " but the case does not name it\n";
  if (!unnamed.empty())
    *problems << "  (name each with expect or unchanged, or add === any-other-files)\n";
}

struct run_result_t {
  std::string out;
  std::string err;
  int exit_code = -1;
  std::string failure;  // the program did not start or did not exit normally
};

// Writes "WHAT: strerror(errno)" to fd and ends the child.
[[noreturn]] void child_failed(int fd, const std::string& what) {
  std::string message = with_errno(what);
  ssize_t written = write(fd, message.data(), message.size());
  (void)written;  // nothing more can be done about a lost message
  _exit(127);
}

// Where the program's standard output goes.
struct stdout_t {
  bool to_full = false;  // /dev/full: every write fails with ENOSPC
  long limit = -1;       // else a file; with a limit, RLIMIT_FSIZE in bytes
  long pipe_after = -1;  // else, 0 or more: a pipe closed after that many bytes
};

// The limits and the step of a run besides its standard output.
struct run_setup_t {
  long file_size_limit = -1;  // RLIMIT_FSIZE in bytes, SIGXFSZ at its default
  bool no_threads = false;    // no thread's stack can be allocated
  // With thread_limit >= 0 the program runs as thread_uid (a user of its
  // own) with RLIMIT_NPROC thread_limit: that many tasks in all.
  long thread_limit = -1;
  uid_t thread_uid = 0;
  std::string step;           // "load", "write" or "rename": act there
  std::string step_file;      // the file written in place at the step
  std::string step_bytes;     // its new bytes
  std::vector<std::pair<std::string, std::string>> env;  // variables set for the program
  std::vector<std::pair<std::string, bool>> locks;       // files flocked meanwhile, shared?
};

// Runs the program in DIR, standard output and error into files beside
// DIR (or standard output to /dev/full). A failure to set the child up
// (files, directory, user, limit, exec) comes back through a pipe that
// exec closes, so it is never taken for the program's own exit code.
// Writes `bytes` into DIR/NAME in place (the same inode) and gives it the
// old modification time back. Returns "" or what failed.
std::string write_in_place(const std::string& dir, const std::string& name,
                           const std::string& bytes) {
  const std::string path = in_dir(dir, name);
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0)
    return with_errno("cannot write " + name + " at the step");
  bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (close(fd) != 0 || !written)
    return with_errno("cannot write " + name + " at the step");
  return set_old_mtime(path, name);
}

// Creates an empty file PATH; false when it cannot.
bool touch(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  return fd >= 0 && close(fd) == 0;
}

// Waits (at most a minute) until the program `pid` reaches the step of
// `setup` in STEPS, then writes the step's file and lets the program go
// on. Returns "" or what went wrong; the program is not waited for.
std::string act_at_step(pid_t pid, const std::string& steps, const std::string& dir,
                        const run_setup_t& setup) {
  const std::string reached = in_dir(steps, setup.step + ".reached");
  struct timespec tick = {0, 1000000L};
  for (int waited = 0; waited < 60000; ++waited) {
    if (access(reached.c_str(), F_OK) == 0) {
      std::string error = write_in_place(dir, setup.step_file, setup.step_bytes);
      if (!touch(in_dir(steps, setup.step + ".go")) && error.empty())
        error = with_errno("cannot release the step " + setup.step);
      return error;
    }
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      // Ended: the step was reached or not, once and for all.
      if (access(reached.c_str(), F_OK) == 0)
        continue;
      return "the step " + setup.step + " was never reached";
    }
    nanosleep(&tick, nullptr);
  }
  return "the step " + setup.step + " was not reached within a minute";
}

run_result_t run_program(const std::string& binary, const std::string& dir,
                         const std::vector<std::string>& args, bool as_nobody,
                         const stdout_t& stdout_to, const run_setup_t& setup = {}) {
  run_result_t r;
  std::string out_path = stdout_to.to_full ? "/dev/full" : dir + "/../stdout";
  std::string err_path = dir + "/../stderr";
  const std::string steps = dir + "/../steps";
  if (!setup.step.empty()) {
    // The steps of a rewrite wait for their go files: only the one acted
    // at is held.
    mkdir(steps.c_str(), 0755);
    for (const char* other : {"write", "rename"}) {
      if (setup.step != other && !touch(in_dir(steps, std::string(other) + ".go"))) {
        r.failure = with_errno("could not be started: steps");
        return r;
      }
    }
  }
  // The locks of another program, held from before the start to the end.
  std::vector<int> lock_fds;
  for (const auto& [name, shared] : setup.locks) {
    const int fd = open(in_dir(dir, name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || flock(fd, shared ? LOCK_SH : LOCK_EX) != 0) {
      r.failure = with_errno("could not be started: cannot lock " + name);
      for (int held : lock_fds)
        close(held);
      if (fd >= 0)
        close(fd);
      return r;
    }
    lock_fds.push_back(fd);
  }
  struct lock_release_t {
    std::vector<int>* fds;
    ~lock_release_t() {
      for (int fd : *fds)
        close(fd);
    }
  } release{&lock_fds};
  int out_pipe[2] = {-1, -1};
  if (stdout_to.pipe_after >= 0) {
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
      r.failure = with_errno("could not be started: pipe");
      return r;
    }
    // The smallest pipe, so that a write of more than a page waits for the
    // reader and meets its close.
    fcntl(out_pipe[1], F_SETPIPE_SZ, 4096);
    if (stdout_to.pipe_after == 0) {
      close(out_pipe[0]);  // closed before the program starts
      out_pipe[0] = -1;
    }
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    r.failure = with_errno("could not be started: pipe");
    return r;
  }
  pid_t pid = fork();
  if (pid < 0) {
    r.failure = with_errno("could not be started: fork");
    close(report[0]);
    close(report[1]);
    return r;
  }
  if (pid == 0) {
    close(report[0]);
    // The signals at their defaults, whatever the runner inherited.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    int in = open("/dev/null", O_RDONLY);
    if (in < 0)
      child_failed(report[1], "cannot open /dev/null");
    int o = stdout_to.pipe_after >= 0 ? out_pipe[1]
                                      : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0)
      child_failed(report[1], "cannot open " +
                                  (stdout_to.to_full ? out_path : "the standard output file"));
    int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (e < 0)
      child_failed(report[1], "cannot create the standard error file");
    if (chdir(dir.c_str()) != 0)
      child_failed(report[1], "cannot enter the case's directory");
    if (dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
      child_failed(report[1], "cannot redirect the standard streams");
    if (as_nobody) {
      struct passwd* pw = getpwnam("nobody");
      if (pw == nullptr)
        child_failed(report[1], "no user nobody");
      if (setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)
        child_failed(report[1], "cannot become nobody");
    }
    if (stdout_to.limit >= 0) {
      // A write past the limit then fails with EFBIG instead of raising
      // SIGXFSZ (an ignored signal stays ignored across exec).
      struct rlimit lim = {static_cast<rlim_t>(stdout_to.limit),
                           static_cast<rlim_t>(stdout_to.limit)};
      if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &lim) != 0)
        child_failed(report[1], "cannot limit the size of the files written");
    }
    if (setup.file_size_limit >= 0) {
      struct rlimit lim = {static_cast<rlim_t>(setup.file_size_limit),
                           static_cast<rlim_t>(setup.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
        child_failed(report[1], "cannot limit the size of the files written");
    }
    if (setup.thread_limit >= 0) {
      // The limit counts every task of the real user: of a user no other
      // process has, the program's own alone.
      struct rlimit lim = {static_cast<rlim_t>(setup.thread_limit),
                           static_cast<rlim_t>(setup.thread_limit)};
      if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(setup.thread_uid)) != 0 ||
          setrlimit(RLIMIT_NPROC, &lim) != 0 || setuid(setup.thread_uid) != 0)
        child_failed(report[1], "cannot run under the thread limit");
    }
    if (setup.no_threads) {
      // A thread's stack is as large as the stack limit: with 64 TiB no
      // thread's stack can be allocated; the main stack is not affected.
      struct rlimit lim;
      if (getrlimit(RLIMIT_STACK, &lim) != 0)
        child_failed(report[1], "cannot read the stack limit");
      lim.rlim_cur = static_cast<rlim_t>(1) << 46;
      if (setrlimit(RLIMIT_STACK, &lim) != 0)
        child_failed(report[1], "cannot raise the stack limit");
    }
    for (const auto& [variable, value] : setup.env) {
      if (setenv(variable.c_str(), value.c_str(), 1) != 0)
        child_failed(report[1], "cannot set " + variable);
    }
    if (!setup.step.empty() &&
        setenv(setup.step == "load" ? "FERRULE_TEST_LOAD_STEP_DIR" : "FERRULE_TEST_STEP_DIR",
               steps.c_str(), 1) != 0)
      child_failed(report[1], "cannot set the step directory");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    child_failed(report[1], "cannot run " + binary);
  }
  close(report[1]);
  std::string child_error;
  char buf[512];
  ssize_t n;
  while ((n = read(report[0], buf, sizeof buf)) != 0) {
    if (n > 0)
      child_error.append(buf, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(report[0]);
  if (out_pipe[1] >= 0)
    close(out_pipe[1]);
  if (out_pipe[0] >= 0) {
    // The first bytes, then the pipe is closed: later writes fail.
    while (r.out.size() < static_cast<size_t>(stdout_to.pipe_after)) {
      n = read(out_pipe[0], buf, std::min(sizeof buf, stdout_to.pipe_after - r.out.size()));
      if (n > 0)
        r.out.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
    close(out_pipe[0]);
  }
  std::string step_error;
  if (child_error.empty() && !setup.step.empty())
    step_error = act_at_step(pid, steps, dir, setup);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    r.failure = with_errno("could not be waited for");
    return r;
  }
  if (!child_error.empty()) {
    r.failure = "could not be started: " + child_error;
    return r;
  }
  if (!step_error.empty()) {
    r.failure = step_error;
    return r;
  }
  if (WIFEXITED(status))
    r.exit_code = WEXITSTATUS(status);
  else
    r.failure = "was killed by signal " + std::to_string(WTERMSIG(status));
  // What a pipe carried is kept already.
  const bool out_in_file = !stdout_to.to_full && stdout_to.pipe_after < 0;
  if (out_in_file && !read_file(out_path, &r.out))
    r.failure = "left no standard output file";
  else if (!read_file(err_path, &r.err))
    r.failure = "left no standard error file";
  return r;
}

// Lines of expected and actual with the first differing line marked.
std::string show_diff(const std::string& what, const std::string& expected,
                      const std::string& actual) {
  std::ostringstream d;
  d << "  " << what << " differs\n";
  size_t common = 0;
  while (common < expected.size() && common < actual.size() &&
         expected[common] == actual[common])
    ++common;
  size_t line = 1;
  for (size_t i = 0; i < common; ++i)
    line += expected[i] == '\n';
  d << "  first difference at byte " << common << " (line " << line << ")\n";
  d << "  --- expected (" << expected.size() << " bytes)\n" << visible(expected.substr(0, 4000))
    << (expected.size() > 4000 ? "...\n" : "") << "\n";
  d << "  +++ actual (" << actual.size() << " bytes)\n" << visible(actual.substr(0, 4000))
    << (actual.size() > 4000 ? "...\n" : "") << "\n";
  return d.str();
}

bool needs_root(const test_case_t& c) {
  return std::any_of(c.sections.begin(), c.sections.end(), [](const section_t& s) {
    return s.kind == "as-nobody" || s.kind == "thread-limit";
  });
}

// What tells a file left alone from one written again or replaced: the
// same inode, the same modification and status change times.
struct identity_t {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
};

bool identity_of(const std::string& path, identity_t* id) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return false;
  *id = {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
  return true;
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A line for each way in which NAME is no longer the file `before` was,
// each ending with `when`.
void compare_identity(const std::string& path, const std::string& name, const identity_t& before,
                      const std::string& when, std::ostringstream* problems) {
  identity_t now;
  if (!identity_of(path, &now))
    *problems << "  " << with_errno("cannot look at " + name) << "\n";
  else if (now.device != before.device || now.inode != before.inode)
    *problems << "  " << name << " was replaced by another file" << when << "\n";
  else if (!same_time(now.modified, before.modified))
    *problems << "  " << name << " was written" << when << "\n";
  else if (!same_time(now.changed, before.changed))
    *problems << "  " << name << " has a new status change time" << when << "\n";
}

// Everything a case asks for, gathered from its sections while its
// entries are created.
struct plan_t {
  std::vector<std::string> args;
  std::map<std::string, std::string> inputs;          // file name -> bytes
  std::map<std::string, std::string> expected_files;  // expect name -> bytes
  std::vector<std::string> unchanged;
  std::map<std::string, identity_t> unchanged_before;  // taken just before the run
  std::vector<std::string> absent;
  std::set<std::string> named;  // entries that may be left in the directory
  std::string expected_out;
  std::string expected_err;
  int expected_exit = 0;
  bool as_nobody = false;
  stdout_t stdout_to;
  run_setup_t setup;
  bool stdout_given = false;  // a stdout section
  bool rerun = false;
  bool any_other_files = false;
  std::map<std::string, std::string> expected_attributes;  // attributes name -> dump
  std::string skip_reason;  // the file system or the user cannot do what the case needs
};

// The attributes of PATH as one line: its mode in octal, "acl" and its
// access ACL (numeric ids) when that says more than the mode, and its
// user and trusted extended attributes as NAME=VALUE, sorted.
std::string attributes_of(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return with_errno("missing") + "\n";
  char mode[16];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  std::string text = mode;
  if (acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
    if (acl_equiv_mode(acl, nullptr) != 0) {
      char* acl_text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
      if (acl_text != nullptr) {
        text += std::string(" acl ") + acl_text;
        acl_free(acl_text);
      }
    }
    acl_free(acl);
  }
  std::vector<char> names(65536);
  const ssize_t size = listxattr(path.c_str(), names.data(), names.size());
  std::vector<std::string> found;
  for (ssize_t at = 0; size > 0 && at < size;
       at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
    const std::string name = names.data() + at;
    if (name.rfind("user.", 0) != 0 && name.rfind("trusted.", 0) != 0)
      continue;
    std::vector<char> value(65536);
    const ssize_t n = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    found.push_back(name + "=" + std::string(value.data(), n > 0 ? static_cast<size_t>(n) : 0));
  }
  std::sort(found.begin(), found.end());
  for (const std::string& f : found)
    text += " " + f;
  return text + "\n";
}

// Whether `error` says that the file system, or the user, cannot do it.
bool unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM; }

// Reads the sections of `c` into *plan and creates its entries in DIR, in
// the order of the sections. Every problem, in the case file or in
// creating an entry, is a line of *problems.
void set_up(const test_case_t& c, const std::string& dir, plan_t* plan,
            std::ostringstream* problems) {
  for (const section_t& s : c.sections) {
    const std::string& k = s.kind;
    auto need = [&](size_t n) {
      if (s.words.size() < n)
        *problems << "  line " << s.line << ": " << k << " needs " << n << " word(s)\n";
      return s.words.size() >= n;
    };
    auto failed = [&](const std::string& error) {
      if (!error.empty())
        *problems << "  line " << s.line << ": " << error << "\n";
    };
    if (k == "args") {
      const std::string& b = s.body;
      size_t p = 0;
      while (p < b.size()) {
        size_t nl = b.find('\n', p);
        if (nl == std::string::npos)
          nl = b.size();
        plan->args.push_back(b.substr(p, nl - p));
        p = nl + 1;
      }
    } else if (k == "file" || k == "file+") {
      if (!need(1))
        continue;
      std::string& content = plan->inputs[s.words[0]];
      if (k == "file")
        content = s.body;
      else
        content += s.body;
      add_named(s.words[0], &plan->named);
      failed(write_file(dir, s.words[0], content));
    } else if (k == "dir" || k == "fifo" || k == "symlink") {
      if (!need(k == "symlink" ? 2 : 1))
        continue;
      const std::string& name = s.words[0];
      add_named(name, &plan->named);
      std::string error = make_parents(dir, name);
      if (!error.empty()) {
        failed(error);
        continue;
      }
      std::string path = in_dir(dir, name);
      if (k == "dir" && mkdir(path.c_str(), 0755) != 0)
        failed(with_errno("cannot make the directory " + name));
      else if (k == "fifo" && mkfifo(path.c_str(), 0644) != 0)
        failed(with_errno("cannot make the named pipe " + name));
      else if (k == "symlink" && symlink(s.words[1].c_str(), path.c_str()) != 0)
        failed(with_errno("cannot make the symbolic link " + name));
    } else if (k == "chmod") {
      if (!need(2))
        continue;
      long mode = 0;
      if (!parse_number(s.words[0], 8, &mode) || mode > 07777)
        failed("chmod: " + s.words[0] + " is not an octal mode");
      else if (chmod(in_dir(dir, s.words[1]).c_str(), static_cast<mode_t>(mode)) != 0)
        failed(with_errno("cannot chmod " + s.words[1]));
    } else if (k == "set-acl" || k == "set-default-acl") {
      if (!need(2))
        continue;
      acl_t acl = acl_from_text(s.words[1].c_str());
      if (acl == nullptr) {
        failed(k + ": " + s.words[1] + " is no ACL");
        continue;
      }
      const int set = acl_set_file(in_dir(dir, s.words[0]).c_str(),
                                   k == "set-acl" ? ACL_TYPE_ACCESS : ACL_TYPE_DEFAULT, acl);
      const int error = errno;
      acl_free(acl);
      if (set != 0 && unsupported(error))
        plan->skip_reason = "the file system has no ACLs here";
      else if (set != 0)
        failed(with_errno("cannot set the ACL of " + s.words[0]));
    } else if (k == "set-xattr") {
      if (!need(3))
        continue;
      if (setxattr(in_dir(dir, s.words[0]).c_str(), s.words[1].c_str(), s.words[2].data(),
                   s.words[2].size(), 0) != 0) {
        if (unsupported(errno))
          plan->skip_reason = "the file system or the user cannot set " + s.words[1] + " here";
        else
          failed(with_errno("cannot set " + s.words[1] + " on " + s.words[0]));
      }
    } else if (k == "attributes") {
      if (!need(1))
        continue;
      plan->expected_attributes[s.words[0]] = s.body;
      add_named(s.words[0], &plan->named);
    } else if (k == "as-nobody") {
      plan->as_nobody = true;
    } else if (k == "stdout-to-full") {
      plan->stdout_to.to_full = true;
    } else if (k == "stdout-limit") {
      long limit = 0;
      if (need(1) && !parse_number(s.words[0], 10, &limit))
        failed("stdout-limit: " + s.words[0] + " is not a number of bytes");
      plan->stdout_to.limit = limit;
    } else if (k == "stdout-pipe-closed-after") {
      long bytes = 0;
      if (need(1) && !parse_number(s.words[0], 10, &bytes))
        failed("stdout-pipe-closed-after: " + s.words[0] + " is not a number of bytes");
      plan->stdout_to.pipe_after = bytes;
    } else if (k == "file-size-limit") {
      long limit = 0;
      if (need(1) && !parse_number(s.words[0], 10, &limit))
        failed("file-size-limit: " + s.words[0] + " is not a number of bytes");
      plan->setup.file_size_limit = limit;
    } else if (k == "env") {
      if (need(2))
        plan->setup.env.emplace_back(s.words[0], s.words[1]);
    } else if (k == "flock") {
      if (!need(2))
        continue;
      if (s.words[1] != "shared" && s.words[1] != "exclusive")
        failed("flock: " + s.words[1] + " is neither shared nor exclusive");
      plan->setup.locks.emplace_back(s.words[0], s.words[1] == "shared");
    } else if (k == "no-threads") {
      plan->setup.no_threads = true;
    } else if (k == "thread-limit") {
      if (!need(1))
        continue;
      char* end = nullptr;
      const long n = std::strtol(s.words[0].c_str(), &end, 10);
      if (end == s.words[0].c_str() || *end != '\0' || n < 1)
        failed("thread-limit: " + s.words[0] + " is no count of tasks");
      plan->setup.thread_limit = n;
    } else if (k == "at-step") {
      if (!need(2))
        continue;
      if (s.words[0] != "load" && s.words[0] != "write" && s.words[0] != "rename")
        failed("at-step: " + s.words[0] + " is no step (load, write or rename)");
      plan->setup.step = s.words[0];
      plan->setup.step_file = s.words[1];
      plan->setup.step_bytes = s.body;
    } else if (k == "stdout") {
      plan->expected_out = s.body;
      plan->stdout_given = true;
    } else if (k == "stdout+") {
      plan->expected_out += s.body;
      plan->stdout_given = true;
    } else if (k == "stderr") {
      plan->expected_err = s.body;
    } else if (k == "stderr+") {
      plan->expected_err += s.body;
    } else if (k == "exit") {
      long code = 0;
      if (need(1) && (!parse_number(s.words[0], 10, &code) || code > 255))
        failed("exit: " + s.words[0] + " is not an exit code");
      plan->expected_exit = static_cast<int>(code);
    } else if (k == "expect" || k == "expect+") {
      if (!need(1))
        continue;
      if (k == "expect")
        plan->expected_files[s.words[0]] = s.body;
      else
        plan->expected_files[s.words[0]] += s.body;
      add_named(s.words[0], &plan->named);
    } else if (k == "unchanged") {
      if (!need(1))
        continue;
      plan->unchanged.push_back(s.words[0]);
      add_named(s.words[0], &plan->named);
      if (plan->inputs.count(s.words[0]) == 0)
        failed("unchanged " + s.words[0] + " names no file created before it");
    } else if (k == "absent") {
      if (!need(1))
        continue;
      plan->absent.push_back(s.words[0]);
      add_named(s.words[0], &plan->named);
    } else if (k == "rerun-stable") {
      plan->rerun = true;
    } else if (k == "any-other-files") {
      plan->any_other_files = true;
    } else {
      *problems << "  line " << s.line << ": unknown section " << k << "\n";
    }
  }
  if (plan->stdout_to.to_full && plan->stdout_given)
    *problems << "  stdout-to-full leaves no standard output to compare with a stdout section\n";
  if ((plan->stdout_to.to_full ? 1 : 0) + (plan->stdout_to.limit >= 0 ? 1 : 0) +
          (plan->stdout_to.pipe_after >= 0 ? 1 : 0) > 1)
    *problems << "  stdout-to-full, stdout-limit and stdout-pipe-closed-after exclude each other\n";
  // Old modification times on every input file, so that a rewrite shows;
  // not when an entry is missing already.
  if (!problems->str().empty())
    return;
  for (const auto& [name, bytes] : plan->inputs) {
    std::string error = set_old_mtime(in_dir(dir, name), name);
    if (!error.empty())
      *problems << "  " << error << "\n";
  }
}

// Hands the case's directory to nobody, keeping the old modification
// times. Returns "" or what failed.
std::string give_to_nobody(const std::string& root, const std::string& dir, const plan_t& plan) {
  struct passwd* pw = getpwnam("nobody");
  if (pw == nullptr)
    return "as-nobody: there is no user nobody";
  if (chmod(root.c_str(), 0755) != 0)
    return with_errno("cannot open the temporary directory to nobody");
  std::string error = chown_tree(dir, pw->pw_uid, pw->pw_gid);
  if (!error.empty())
    return error;
  for (const auto& [name, bytes] : plan.inputs) {
    error = set_old_mtime(in_dir(dir, name), name);
    if (!error.empty())
      return error;
  }
  return "";
}

// An input file that no expect, unchanged or absent section names must
// still hold its input bytes.
void check_other_inputs(const std::string& dir, const plan_t& plan, const std::string& when,
                        std::ostringstream* problems) {
  for (const auto& [name, bytes] : plan.inputs) {
    bool checked = plan.expected_files.count(name) != 0 ||
                   std::find(plan.unchanged.begin(), plan.unchanged.end(), name) !=
                       plan.unchanged.end() ||
                   std::find(plan.absent.begin(), plan.absent.end(), name) != plan.absent.end();
    if (checked)
      continue;
    std::string actual;
    std::string what = "input " + name;
    what += when;
    if (!read_file(in_dir(dir, name), &actual))
      *problems << "  input " << name << " is missing" << when << "\n";
    else if (actual != bytes)
      *problems << show_diff(what, bytes, actual);
  }
}

// Compares what the run left with what the case expects.
void check_run(const run_result_t& r, const std::string& dir, const plan_t& plan,
               std::ostringstream* problems) {
  if (!r.failure.empty()) {
    *problems << "  the program " << r.failure << "\n";
    return;
  }
  if (r.exit_code != plan.expected_exit)
    *problems << "  exit code " << r.exit_code << ", expected " << plan.expected_exit << "\n";
  if (r.out != plan.expected_out)
    *problems << show_diff("standard output", plan.expected_out, r.out);
  if (r.err != plan.expected_err)
    *problems << show_diff("standard error", plan.expected_err, r.err);
  for (const auto& [name, bytes] : plan.expected_files) {
    std::string actual;
    if (!read_file(in_dir(dir, name), &actual))
      *problems << "  " << name << " is missing\n";
    else if (actual != bytes)
      *problems << show_diff(name, bytes, actual);
  }
  for (const std::string& name : plan.unchanged) {
    const std::string& input = plan.inputs.at(name);
    std::string actual;
    struct stat st;
    if (!read_file(in_dir(dir, name), &actual))
      *problems << "  " << name << " is missing\n";
    else if (actual != input)
      *problems << show_diff(name + " (must be unchanged)", input, actual);
    else if (lstat(in_dir(dir, name).c_str(), &st) != 0)
      *problems << "  " << with_errno("cannot look at " + name) << "\n";
    else if (st.st_mtime != old_mtime)
      *problems << "  " << name << " has a new modification time\n";
    else if (plan.unchanged_before.count(name) != 0)
      compare_identity(in_dir(dir, name), name, plan.unchanged_before.at(name), "", problems);
  }
  for (const std::string& name : plan.absent) {
    struct stat st;
    if (lstat(in_dir(dir, name).c_str(), &st) == 0)
      *problems << "  " << name << " exists but must not\n";
  }
  for (const auto& [name, dump] : plan.expected_attributes) {
    const std::string actual = attributes_of(in_dir(dir, name));
    if (actual != dump)
      *problems << show_diff("the attributes of " + name, dump, actual);
  }
  check_other_inputs(dir, plan, "", problems);
  if (!plan.any_other_files)
    check_no_other_entries(dir, plan.named, "", problems);
}

// A second run of the same arguments must leave every expect file as it
// was and, unless the case allows them, no new entries.
// `expected_before`: the identity of each expect file before the second
// run, which leaves a file alone when its text stays the same.
void check_rerun(const run_result_t& again, const std::string& dir, const plan_t& plan,
                 const std::map<std::string, identity_t>& expected_before,
                 std::ostringstream* problems) {
  if (!again.failure.empty()) {
    *problems << "  second run: the program " << again.failure << "\n";
    return;
  }
  for (const auto& [name, bytes] : plan.expected_files) {
    std::string actual;
    if (!read_file(in_dir(dir, name), &actual))
      *problems << "  " << name << " is missing after a second run\n";
    else if (actual != bytes)
      *problems << show_diff(name + " after a second run", bytes, actual);
    else if (expected_before.count(name) != 0)
      compare_identity(in_dir(dir, name), name, expected_before.at(name),
                       " by a second run", problems);
  }
  check_other_inputs(dir, plan, " after a second run", problems);
  if (!plan.any_other_files)
    check_no_other_entries(dir, plan.named, " after a second run", problems);
}

// Runs one case; false with *report holding what went wrong when it
// failed.
bool run_one(const std::string& binary, const test_case_t& c, std::string* report,
             std::string* skip_reason) {
  char templ[] = "/tmp/ferrule-e2e-XXXXXX";
  if (mkdtemp(templ) == nullptr) {
    *report = "  " + with_errno("cannot make a temporary directory") + "\n";
    return false;
  }
  std::string root = templ;
  std::string dir = root + "/work";
  std::ostringstream problems;
  plan_t plan;
  if (mkdir(dir.c_str(), 0755) != 0)
    problems << "  " << with_errno("cannot make the case's directory") << "\n";
  else
    set_up(c, dir, &plan, &problems);
  *skip_reason = problems.str().empty() ? plan.skip_reason : "";
  if (!skip_reason->empty()) {
    remove_tree(root);
    return true;
  }
  if (problems.str().empty() && plan.as_nobody) {
    std::string error = give_to_nobody(root, dir, plan);
    if (!error.empty())
      problems << "  " << error << "\n";
  }
  if (problems.str().empty() && plan.setup.thread_limit >= 0) {
    // A user id that names no user and that no other runner picks at the
    // same time (runners run side by side under CTest, and the limit counts
    // the tasks of every process of the user): one from the runner's own
    // process id. The directory is handed to it.
    uid_t uid = 3999999 + static_cast<uid_t>(getpid());
    for (;;) {
      struct passwd entry;
      struct passwd* found = nullptr;
      char buffer[4096];
      ++uid;
      if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        break;
    }
    plan.setup.thread_uid = uid;
    if (chmod(root.c_str(), 0755) != 0) {
      problems << "  " << with_errno("cannot open the temporary directory") << "\n";
    } else {
      std::string error = chown_tree(dir, uid, static_cast<gid_t>(uid));
      if (!error.empty())
        problems << "  " << error << "\n";
    }
  }
  if (problems.str().empty()) {
    for (const std::string& name : plan.unchanged) {
      identity_t id;
      if (identity_of(in_dir(dir, name), &id))
        plan.unchanged_before[name] = id;
    }
    run_result_t r =
        run_program(binary, dir, plan.args, plan.as_nobody, plan.stdout_to, plan.setup);
    check_run(r, dir, plan, &problems);
    if (plan.rerun && problems.str().empty()) {
      std::map<std::string, identity_t> expected_before;
      for (const auto& [name, bytes] : plan.expected_files) {
        identity_t id;
        if (identity_of(in_dir(dir, name), &id))
          expected_before[name] = id;
      }
      check_rerun(run_program(binary, dir, plan.args, plan.as_nobody, plan.stdout_to, {}), dir,
                  plan, expected_before, &problems);
    }
  }
  std::string error = remove_tree(root);
  if (!error.empty())
    problems << "  " << error << "\n";
  *report = problems.str();
  return report->empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: run_case PROGRAM CASE_FILE [CASE_NAME]\n";
    return 2;
  }
  std::string binary = argv[1];
  if (binary[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != nullptr)
      binary = std::string(cwd) + "/" + binary;
  }
  std::vector<test_case_t> cases;
  std::string error;
  if (!load_cases(argv[2], &cases, &error)) {
    std::cerr << argv[2] << ": " << error << "\n";
    return 2;
  }
  bool root = geteuid() == 0;
  int passed = 0, failed = 0, skipped = 0;
  for (const test_case_t& c : cases) {
    if (argc > 3 && c.name != argv[3])
      continue;
    const char* name = c.name.empty() ? "(unnamed)" : c.name.c_str();
    if (needs_root(c) && !root) {
      ++skipped;
      std::cout << "SKIPPED: " << argv[2] << ": " << name
                << " (as-nobody needs the runner to be root)\n";
      continue;
    }
    std::string report;
    std::string skip_reason;
    if (run_one(binary, c, &report, &skip_reason) && !skip_reason.empty()) {
      ++skipped;
      std::cout << "SKIPPED: " << argv[2] << ": " << name << " (" << skip_reason << ")\n";
    } else if (report.empty()) {
      ++passed;
    } else {
      ++failed;
      std::cout << "FAILED: " << argv[2] << ": " << name << "\n" << report;
    }
  }
  std::cout << passed << " passed, " << failed << " failed, " << skipped << " skipped\n";
  if (failed > 0 || passed + skipped == 0)
    return 1;
  return skipped > 0 ? skip_exit_code : 0;
}
