// SPDX-License-Identifier: MIT
#include "Host/Window/WaylandProbe.hpp"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace host::window {
namespace {

constexpr const char* layerShellInterface = "zwlr_layer_shell_v1";
constexpr std::uint32_t outputNameVersion = 4;

void onGlobalForShell(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, layerShellInterface) == 0) *static_cast<bool*>(data) = true;
}
void onGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

struct Output {
  wl_output* proxy = nullptr;
  OutputName named;
};

struct Outputs {
  wl_registry* registry = nullptr;
  std::vector<std::unique_ptr<Output>> all;
};

void onGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {
  auto* output = static_cast<Output*>(data);
  output->named.x = x;
  output->named.y = y;
}
void onMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void onDone(void*, wl_output*) {}
void onScale(void*, wl_output*, std::int32_t) {}
void onName(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->named.name = name; }
void onDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener{onGeometry, onMode, onDone, onScale, onName, onDescription};

void onGlobalForOutputs(void* data, wl_registry* registry, std::uint32_t id, const char* interface,
                        std::uint32_t version) {
  if (std::strcmp(interface, wl_output_interface.name) != 0 || version < outputNameVersion) return;
  auto* outputs = static_cast<Outputs*>(data);
  auto output = std::make_unique<Output>();
  output->proxy = static_cast<wl_output*>(
      wl_registry_bind(registry, id, &wl_output_interface, outputNameVersion));
  wl_output_add_listener(output->proxy, &outputListener, output.get());
  outputs->all.push_back(std::move(output));
}

}  // namespace

Compositor probeCompositor() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0' || std::getenv("WAYLAND_SOCKET") != nullptr) {
    return Compositor::none;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Compositor::none;
  bool layerShell = false;
  const wl_registry_listener listener{onGlobalForShell, onGlobalRemoved};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &layerShell);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return Compositor::none;
  return layerShell ? Compositor::withLayerShell : Compositor::withoutLayerShell;
}

std::vector<OutputName> waylandOutputNames(wl_display* display) {
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  Outputs outputs;
  const wl_registry_listener listener{onGlobalForOutputs, onGlobalRemoved};
  outputs.registry = wl_display_get_registry(wrapper);
  wl_registry_add_listener(outputs.registry, &listener, &outputs);
  // The first round trip brings the globals, the second what each bound output says.
  wl_display_roundtrip_queue(display, queue);
  wl_display_roundtrip_queue(display, queue);
  std::vector<OutputName> names;
  for (const auto& output : outputs.all) {
    if (!output->named.name.empty()) names.push_back(output->named);
    wl_output_release(output->proxy);
  }
  wl_registry_destroy(outputs.registry);
  wl_proxy_wrapper_destroy(wrapper);
  wl_event_queue_destroy(queue);
  return names;
}

}  // namespace host::window
