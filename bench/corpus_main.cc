// ferrule_corpus: writes a generated Java code base (bench/java_corpus.h)
// into a directory, and a response file that names every file with one
// line `-f "PATH"`, the paths relative to that directory.
//
//   ferrule_corpus -out DIR -list FILE [-seed N] [-scale F] [-files N] [-modern]
//
// The default is 3000 files of about 30 MB in all; -scale multiplies the
// number of files, -files sets it. The last line of the output sums up the
// corpus: files, bytes, and the largest file. -modern writes the modern
// corpus (Java 17 constructs too), for ferrule -source 17.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "java_corpus.h"

namespace {

int usage() {
  std::cerr << "usage: ferrule_corpus -out DIR -list FILE [-seed N] [-scale F] [-files N]"
               " [-modern]\n";
  return 2;
}

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "ferrule_corpus: cannot write " << path.string() << ": "
              << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  std::string list_name;
  uint64_t seed = 1;
  double scale = 1.0;
  long files = -1;
  bool modern = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-modern") {
      modern = true;
      continue;
    }
    if (i + 1 >= argc)
      return usage();
    const char* value = argv[++i];
    if (arg == "-out")
      out_dir = value;
    else if (arg == "-list")
      list_name = value;
    else if (arg == "-seed")
      seed = std::strtoull(value, nullptr, 10);
    else if (arg == "-scale")
      scale = std::strtod(value, nullptr);
    else if (arg == "-files")
      files = std::strtol(value, nullptr, 10);
    else
      return usage();
  }
  if (out_dir.empty() || list_name.empty() || scale <= 0)
    return usage();
  if (files < 0)
    files = std::lround(3000 * scale);

  std::error_code made;
  std::filesystem::path list_dir = std::filesystem::path(list_name).parent_path();
  if (!list_dir.empty())
    std::filesystem::create_directories(list_dir, made);
  std::ofstream list(list_name, std::ios::binary | std::ios::trunc);
  if (!list) {
    std::cerr << "ferrule_corpus: cannot create " << list_name << ": "
              << std::strerror(errno) << "\n";
    return 1;
  }
  java_corpus_t corpus(seed, modern);
  java_source_t source;
  uint64_t total = 0;
  size_t largest = 0;
  std::string largest_path;
  long crlf = 0;
  for (long n = 0; n < files; ++n) {
    corpus.next_file(&source);
    std::filesystem::path path = std::filesystem::path(out_dir) / source.path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      std::cerr << "ferrule_corpus: cannot create " << path.parent_path().string()
                << ": " << ec.message() << "\n";
      return 1;
    }
    if (!write_file(path, source.text))
      return 1;
    list << "-f \"" << source.path << "\"\n";
    total += source.text.size();
    crlf += source.crlf ? 1 : 0;
    if (source.text.size() > largest) {
      largest = source.text.size();
      largest_path = source.path;
    }
  }
  list.close();
  if (!list) {
    std::cerr << "ferrule_corpus: cannot write " << list_name << "\n";
    return 1;
  }
  std::cout << "files " << files << " bytes " << total << " crlf " << crlf
            << " largest " << largest << " " << largest_path << "\n";
  return 0;
}
