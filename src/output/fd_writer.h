#ifndef FERRULE_OUTPUT_FD_WRITER_H_
#define FERRULE_OUTPUT_FD_WRITER_H_

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <streambuf>
#include <thread>

// How fd_writer_t writes, like POSIX write: the bytes written, or -1 with
// errno set. A seam for tests.
using fd_write_t = ssize_t (*)(int fd, const void* data, size_t size);

// A stream buffer over an open file descriptor with a buffer of fixed size.
// The first failed write is remembered in error() and every later write
// is refused, so the stream goes bad and stays bad. The descriptor is not
// owned.
//
// With write-behind, a full buffer is handed to a thread of the writer's
// own, which writes it while the caller fills a second one. The bytes
// written, their order and error() are those of the writer without it;
// only a failure is seen later, at the next handoff or at finish.
class fd_writer_t : public std::streambuf {
 public:
  // Starts a thread like std::thread(work), or throws std::system_error
  // when it cannot: a seam for tests.
  using start_t = std::function<std::thread(std::function<void()>)>;

  fd_writer_t(int fd, fd_write_t write, start_t start = {});
  fd_writer_t(const fd_writer_t&) = delete;
  fd_writer_t& operator=(const fd_writer_t&) = delete;
  // Lets the thread write the block handed to it and joins it. What the
  // caller's buffer holds is dropped, as without write-behind: only
  // finish writes it.
  ~fd_writer_t() override;

  // 0, or the error number of the first write that failed (with
  // write-behind: of those that the caller has learnt of).
  int error() const { return error_; }

  // Whether a flush of the stream writes out what the buffer holds (the
  // default). When not, the buffer goes out only when it is full and at
  // finish: for a stream whose order against another one nobody sees.
  void set_write_on_flush(bool write) { write_on_flush_ = write; }
  // Whether a full buffer is written by the writer's thread (off by
  // default); it takes effect only while flushes are not written. The
  // thread starts with the first full buffer; when it cannot, every
  // buffer is written by the caller, as without write-behind.
  void set_write_behind(bool behind);
  // Writes out what the buffer holds, whatever the above says, once the
  // thread's write has ended; false when a write failed (now or before).
  bool finish() { return drain(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  static constexpr std::streamsize capacity = 1 << 16;

  // Whether full buffers go to the thread: write-behind is set, with its
  // second buffer, flushes are not written, and the thread runs or has not
  // been tried yet.
  bool behind() const {
    return write_behind_ && spare_ != nullptr && !write_on_flush_ && (running_ || !started_);
  }
  // Writes out what the buffer holds and empties it, after the thread's
  // write.
  bool drain();
  // Hands the buffer to the thread once its previous write has ended and
  // goes on in the other one; drains it when there is no thread.
  bool hand_off();
  // Waits for the thread's write to end; false when a write failed.
  bool settle();
  // Starts the thread unless that was tried before; whether it runs.
  bool thread_runs();
  // The thread: writes each block handed to it until the writer ends.
  void work();
  // Writes all n bytes at p, going on after short writes: 0, or the error
  // number of the failure.
  int write_all(const char* p, size_t n) const;

  int fd_;                          // open for writing
  fd_write_t write_;                // how to write to it
  start_t start_;                   // how to start the thread
  std::unique_ptr<char[]> buffer_;  // capacity bytes
  std::unique_ptr<char[]> spare_;   // capacity bytes once write-behind was set; else null
  int error_ = 0;                   // first failed write's error number
  bool write_on_flush_ = true;
  bool write_behind_ = false;
  bool started_ = false;            // a start of the thread was tried
  bool running_ = false;            // the thread runs

  // Shared with the thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable handed_;   // the thread waits here for a block
  std::condition_variable written_;  // the caller waits here for its write
  const char* block_ = nullptr;      // handed over; null once written
  size_t block_size_ = 0;
  int thread_error_ = 0;             // the thread's failed write
  bool ending_ = false;              // the destructor asks the thread to end
  std::thread thread_;
};

#endif  // FERRULE_OUTPUT_FD_WRITER_H_
