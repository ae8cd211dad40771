// SPDX-License-Identifier: MIT
#include "Platform/Charts/StrokeStyle.hpp"

namespace charts {

// The switch has no default, so every enumerator needs its own case here.
const char* name(InterpolationMethod method) {
  switch (method) {
    case InterpolationMethod::linear: return "linear";
    case InterpolationMethod::monotone: return "monotone";
    case InterpolationMethod::catmullRom: return "catmullRom";
    case InterpolationMethod::cardinal: return "cardinal";
    case InterpolationMethod::stepStart: return "stepStart";
    case InterpolationMethod::stepCenter: return "stepCenter";
    case InterpolationMethod::stepEnd: return "stepEnd";
  }
  // Reached only by a value that matches no enumerator, such as one made by a cast; it gets the
  // name of the first method.
  return "linear";
}

const char* name(LineCap cap) {
  switch (cap) {
    case LineCap::butt: return "butt";
    case LineCap::round: return "round";
    case LineCap::square: return "square";
  }
  // A value outside the enumerators falls back to the name of the first cap.
  return "butt";
}

const char* name(LineJoin join) {
  switch (join) {
    case LineJoin::miter: return "miter";
    case LineJoin::round: return "round";
    case LineJoin::bevel: return "bevel";
  }
  // A value outside the enumerators falls back to the name of the first join.
  return "miter";
}

}  // namespace charts
