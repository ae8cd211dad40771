// SPDX-License-Identifier: MIT
#include "Platform/UI/Image.hpp"

#include "Platform/UI/Node.hpp"

namespace ui {

// Only the symbol name is set; the image field keeps its default.
Image Image::system(std::string systemName) {
  ImageNode node;
  node.systemName = std::move(systemName);
  return Image(makeView(std::move(node)));
}

Image Image::platform(imageio::ImageRef image) {
  ImageNode node;
  node.image = std::move(image);
  return Image(makeView(std::move(node)));
}

// Copies this view's image node and wraps the changed copy in a new view, leaving this one
// untouched; std::get throws if the node is not an image node. interpolation works the same way.
Image Image::resizable(EdgeInsets capInsets, ResizingMode mode) const {
  ImageNode node = std::get<ImageNode>(this->node().kind);
  node.resizable = Resizable{capInsets, mode};
  return Image(makeView(std::move(node)));
}

Image Image::interpolation(Interpolation quality) const {
  ImageNode node = std::get<ImageNode>(this->node().kind);
  node.interpolation = quality;
  return Image(makeView(std::move(node)));
}

}  // namespace ui
