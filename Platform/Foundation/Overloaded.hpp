// SPDX-License-Identifier: MIT
#pragma once
// One visitor made of several lambdas, for std::visit over a variant: each alternative picks
// the lambda that takes it.
namespace fnd {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace fnd
