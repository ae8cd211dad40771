// SPDX-License-Identifier: MIT
#include "Host/StandardOutput.hpp"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <vector>

namespace host {

class StandardOutput::Buffer : public std::streambuf {
 public:
  // The 64 KiB put area means text sent to std::cout reaches descriptor 1 only when the area fills
  // (overflow) or when the stream is flushed (sync), not on every insertion.
  Buffer() : space_(64 * 1024) { setp(space_.data(), space_.data() + space_.size()); }

  int error() const { return error_; }

 protected:
  // Called when the put area is full: drains it, then stores `c` as the first character of the
  // emptied area. Returning eof on a failed drain makes the ostream set badbit.
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  // Writes the buffer out; after a failure, output is dropped and the failure kept.
  bool drain() {
    const char* at = pbase();
    const char* end = pptr();
    // A partial write advances `at` and loops for the rest; EINTR retries; any other errno ends
    // the loop and is kept. Once error_ is set, later drains write nothing.
    while (error_ == 0 && at < end) {
      const ssize_t n = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(end - at));
      if (n < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      at += n;
    }
    // The area is reset even after a failure, so the unwritten text is dropped and new output
    // keeps fitting.
    setp(space_.data(), space_.data() + space_.size());
    return error_ == 0;
  }

  std::vector<char> space_;
  int error_ = 0;
};

StandardOutput::StandardOutput() : buffer_(std::make_unique<Buffer>()) {
  // The old buffer is kept so the destructor can hand std::cout back.
  previous_ = std::cout.rdbuf(buffer_.get());
}

StandardOutput::~StandardOutput() {
  // Flushing before the swap sends the buffered tail through this buffer, while it still exists.
  std::cout.flush();
  std::cout.rdbuf(previous_);
}

int StandardOutput::finish() {
  // Flushing first makes the returned errno cover everything written so far.
  std::cout.flush();
  return buffer_->error();
}

}  // namespace host
