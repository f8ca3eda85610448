// Runs the end-to-end cases of one case file against the built ferrule.
// The format is described in tests/e2e/README.md. Each case runs in a fresh
// temporary directory; a failing case prints what differed, with the bytes
// made visible, and the program exits 1 when any case failed.
//
// usage: run_case FERRULE_BINARY CASE_FILE [CASE_NAME]

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const time_t old_mtime = 978307200;  // 2001-01-01 00:00:00 UTC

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
      if (f == "escaped") escaped = true;
      else if (f == "noeol") noeol = true;
      else if (f.rfind("repeat=", 0) == 0) repeat = std::atoi(f.c_str() + 7);
      else {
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

bool write_file(const std::string& path, const std::string& bytes) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    std::string dir;
    for (size_t i = 0; i < slash; ++i) {
      dir += path[i];
      if (path[i + 1] == '/' || i + 1 == slash)
        mkdir(dir.c_str(), 0755);
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr)
    return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

void set_old_mtime(const std::string& path) {
  struct timeval times[2] = {{old_mtime, 0}, {old_mtime, 0}};
  lutimes(path.c_str(), times);
}

bool remove_tree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return true;
  if (S_ISDIR(st.st_mode)) {
    chmod(path.c_str(), 0700);
    DIR* d = opendir(path.c_str());
    if (d != nullptr) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
          remove_tree(in_dir(path, n));
      }
      closedir(d);
    }
    return rmdir(path.c_str()) == 0;
  }
  return unlink(path.c_str()) == 0;
}

void chown_tree(const std::string& path, uid_t uid, gid_t gid) {
  lchown(path.c_str(), uid, gid);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return;
  DIR* d = opendir(path.c_str());
  if (d == nullptr)
    return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..")
      chown_tree(in_dir(path, n), uid, gid);
  }
  closedir(d);
}

struct run_result_t {
  std::string out;
  std::string err;
  int exit_code = -1;
  std::string failure;  // the program did not exit normally
};

run_result_t run_program(const std::string& binary, const std::string& dir,
                         const std::vector<std::string>& args, bool as_nobody) {
  run_result_t r;
  std::string out_path = dir + "/../stdout", err_path = dir + "/../stderr";
  pid_t pid = fork();
  if (pid < 0) {
    r.failure = std::string("could not be started: ") + std::strerror(errno);
    return r;
  }
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || chdir(dir.c_str()) != 0)
      _exit(127);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    if (as_nobody && geteuid() == 0) {
      struct passwd* pw = getpwnam("nobody");
      if (pw == nullptr || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)
        _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    r.exit_code = WEXITSTATUS(status);
  else
    r.failure = "killed by signal " + std::to_string(WTERMSIG(status));
  read_file(out_path, &r.out);
  read_file(err_path, &r.err);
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

bool run_one(const std::string& binary, const test_case_t& c, std::string* report) {
  char templ[] = "/tmp/ferrule-e2e-XXXXXX";
  if (mkdtemp(templ) == nullptr) {
    *report = "  cannot make a temporary directory\n";
    return false;
  }
  std::string root = templ;
  std::string dir = root + "/work";
  mkdir(dir.c_str(), 0755);

  std::vector<std::string> args;
  std::map<std::string, std::string> inputs, expected_files;
  std::vector<std::string> unchanged, absent;
  std::string expected_out, expected_err;
  int expected_exit = 0;
  bool as_nobody = false, rerun = false;
  std::ostringstream problems;

  for (const section_t& s : c.sections) {
    const std::string& k = s.kind;
    auto need = [&](size_t n) {
      if (s.words.size() < n)
        problems << "  line " << s.line << ": " << k << " needs " << n << " word(s)\n";
      return s.words.size() >= n;
    };
    if (k == "args") {
      std::string b = s.body;
      size_t p = 0;
      while (p < b.size()) {
        size_t nl = b.find('\n', p);
        if (nl == std::string::npos) nl = b.size();
        args.push_back(b.substr(p, nl - p));
        p = nl + 1;
      }
    } else if (k == "file" || k == "file+") {
      if (!need(1)) continue;
      std::string& content = inputs[s.words[0]];
      if (k == "file")
        content = s.body;
      else
        content += s.body;
      if (!write_file(in_dir(dir, s.words[0]), content))
        problems << "  line " << s.line << ": cannot create " << s.words[0] << "\n";
    } else if (k == "dir") {
      if (need(1)) mkdir(in_dir(dir, s.words[0]).c_str(), 0755);
    } else if (k == "symlink") {
      if (need(2)) symlink(s.words[1].c_str(), in_dir(dir, s.words[0]).c_str());
    } else if (k == "fifo") {
      if (need(1)) mkfifo(in_dir(dir, s.words[0]).c_str(), 0644);
    } else if (k == "chmod") {
      if (need(2)) chmod(in_dir(dir, s.words[1]).c_str(), std::strtol(s.words[0].c_str(), nullptr, 8));
    } else if (k == "as-nobody") {
      as_nobody = true;
    } else if (k == "stdout") {
      expected_out = s.body;
    } else if (k == "stdout+") {
      expected_out += s.body;
    } else if (k == "stderr") {
      expected_err = s.body;
    } else if (k == "stderr+") {
      expected_err += s.body;
    } else if (k == "exit") {
      if (need(1)) expected_exit = std::atoi(s.words[0].c_str());
    } else if (k == "expect") {
      if (need(1)) expected_files[s.words[0]] = s.body;
    } else if (k == "expect+") {
      if (need(1)) expected_files[s.words[0]] += s.body;
    } else if (k == "unchanged") {
      if (need(1)) unchanged.push_back(s.words[0]);
    } else if (k == "absent") {
      if (need(1)) absent.push_back(s.words[0]);
    } else if (k == "rerun-stable") {
      rerun = true;
    } else {
      problems << "  line " << s.line << ": unknown section " << k << "\n";
    }
  }
  // Old modification times on everything created, so that a rewrite shows.
  for (const auto& [name, bytes] : inputs)
    set_old_mtime(in_dir(dir, name));
  if (as_nobody && geteuid() == 0) {
    if (struct passwd* pw = getpwnam("nobody")) {
      chmod(root.c_str(), 0755);
      chown_tree(dir, pw->pw_uid, pw->pw_gid);
      for (const auto& [name, bytes] : inputs)
        set_old_mtime(in_dir(dir, name));
    }
  }

  if (problems.str().empty()) {
    run_result_t r = run_program(binary, dir, args, as_nobody);
    if (!r.failure.empty())
      problems << "  the program " << r.failure << "\n";
    if (r.exit_code != expected_exit && r.failure.empty())
      problems << "  exit code " << r.exit_code << ", expected " << expected_exit << "\n";
    if (r.out != expected_out)
      problems << show_diff("standard output", expected_out, r.out);
    if (r.err != expected_err)
      problems << show_diff("standard error", expected_err, r.err);
    for (const auto& [name, bytes] : expected_files) {
      std::string actual;
      if (!read_file(in_dir(dir, name), &actual))
        problems << "  " << name << " is missing\n";
      else if (actual != bytes)
        problems << show_diff(name, bytes, actual);
    }
    for (const std::string& name : unchanged) {
      std::string actual;
      struct stat st;
      if (!read_file(in_dir(dir, name), &actual))
        problems << "  " << name << " is missing\n";
      else if (actual != inputs[name])
        problems << show_diff(name + " (must be unchanged)", inputs[name], actual);
      else if (lstat(in_dir(dir, name).c_str(), &st) == 0 && st.st_mtime != old_mtime)
        problems << "  " << name << " has a new modification time\n";
    }
    for (const std::string& name : absent) {
      struct stat st;
      if (lstat(in_dir(dir, name).c_str(), &st) == 0)
        problems << "  " << name << " exists but must not\n";
    }
    if (rerun && problems.str().empty()) {
      run_result_t again = run_program(binary, dir, args, as_nobody);
      if (!again.failure.empty())
        problems << "  second run: the program " << again.failure << "\n";
      for (const auto& [name, bytes] : expected_files) {
        std::string actual;
        read_file(in_dir(dir, name), &actual);
        if (actual != bytes)
          problems << show_diff(name + " after a second run", bytes, actual);
      }
    }
  }
  remove_tree(root);
  *report = problems.str();
  return report->empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: run_case FERRULE_BINARY CASE_FILE [CASE_NAME]\n";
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
  int passed = 0, failed = 0;
  for (const test_case_t& c : cases) {
    if (argc > 3 && c.name != argv[3])
      continue;
    std::string report;
    if (run_one(binary, c, &report)) {
      ++passed;
    } else {
      ++failed;
      std::cout << "FAILED: " << argv[2] << ": " << (c.name.empty() ? "(unnamed)" : c.name)
                << "\n" << report;
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 && passed > 0 ? 0 : 1;
}
