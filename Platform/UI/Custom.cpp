// SPDX-License-Identifier: MIT
#include "Platform/UI/Custom.hpp"

#include "Platform/UI/Node.hpp"

namespace ui {

View customView(CustomLeaf leaf) { return makeView(std::move(leaf)); }

// customPayload relies on the null result here for views of any other kind.
const CustomLeaf* customLeaf(const View& view) { return nodeAs<CustomNode>(view); }

}  // namespace ui
