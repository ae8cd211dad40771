// SPDX-License-Identifier: MIT
#pragma once
// The program's standard output. std::cout is pointed at a buffer that writes to file
// descriptor 1 and keeps the first failure (a full disk, a closed pipe, a file-size limit), so
// that the program names it in one line rather than exiting with a bare status.
#include <memory>

namespace host {

class StandardOutput {
 public:
  StandardOutput();   // takes over std::cout
  ~StandardOutput();  // gives it back
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Writes what is buffered; the errno of the first write that failed, or 0.
  int finish();

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::streambuf* previous_;
};

}  // namespace host
