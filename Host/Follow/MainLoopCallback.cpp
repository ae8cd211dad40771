// SPDX-License-Identifier: MIT
#include "Host/Follow/MainLoopCallback.hpp"

#include <iostream>

namespace host::window {

void reportCallbackFailure(const char* what) noexcept {
  try {
    std::cout.flush();
    std::cerr << "pellora-widgets: " << what << '\n';
  } catch (...) {  // nowhere left to say it
  }
}

}  // namespace host::window
