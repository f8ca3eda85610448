#ifndef FERRULE_DRIVER_WHOLE_FILE_H_
#define FERRULE_DRIVER_WHOLE_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of an open descriptor, read whole: a regular file is mapped
// (no copy, no clearing of a buffer), anything else (a pipe, standard
// input) read into memory.
class whole_file_t {
 public:
  whole_file_t() = default;
  ~whole_file_t();
  whole_file_t(const whole_file_t&) = delete;
  whole_file_t& operator=(const whole_file_t&) = delete;

  // Reads what is left of `fd`, which may be closed afterwards. 0 on
  // success, else the system's error number and text() empty.
  int read(int fd);

  // Valid while the object lives.
  std::string_view text() const { return text_; }

 private:
  void* map_ = nullptr;  // the mapping, or null
  size_t map_size_ = 0;
  std::string buffer_;   // the bytes read, when not mapped
  std::string_view text_;
};

#endif  // FERRULE_DRIVER_WHOLE_FILE_H_
