// SPDX-License-Identifier: MIT
#include "Platform/UI/Stack.hpp"

#include "Platform/UI/Node.hpp"

namespace ui {

// Builds container views. Each HStack and VStack overload forwards to its full form, filling in
// center alignment and an absent spacing where none is given, and the full form wraps the
// arguments in a stack node. ZStack defaults to center alignment, Group and Spacer store their
// arguments directly, and EmptyView is a default View sharing the one empty node.
View HStack(std::vector<View> children) {
  return HStack(VerticalAlignment::center, std::nullopt, std::move(children));
}
// A plain spacing is wrapped into the optional, so HStack(8, …) stores a spacing of 8 rather than
// the default.
View HStack(double spacing, std::vector<View> children) {
  return HStack(VerticalAlignment::center, spacing, std::move(children));
}
View HStack(VerticalAlignment alignment, std::vector<View> children) {
  return HStack(alignment, std::nullopt, std::move(children));
}
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
  return makeView(HStackNode{alignment, spacing, std::move(children)});
}

View VStack(std::vector<View> children) {
  return VStack(HorizontalAlignment::center, std::nullopt, std::move(children));
}
View VStack(double spacing, std::vector<View> children) {
  return VStack(HorizontalAlignment::center, spacing, std::move(children));
}
View VStack(HorizontalAlignment alignment, std::vector<View> children) {
  return VStack(alignment, std::nullopt, std::move(children));
}
View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
  return makeView(VStackNode{alignment, spacing, std::move(children)});
}

View ZStack(std::vector<View> children) { return ZStack(Alignment::center(), std::move(children)); }
View ZStack(Alignment alignment, std::vector<View> children) {
  return makeView(ZStackNode{alignment, std::move(children)});
}

View Group(std::vector<View> children) { return makeView(GroupNode{std::move(children)}); }

// An absent minLength stays absent in the node, which leaves the default to layout.
View Spacer(std::optional<double> minLength) { return makeView(SpacerNode{minLength}); }

View EmptyView() { return View(); }

}  // namespace ui
