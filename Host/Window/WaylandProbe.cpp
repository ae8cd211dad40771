// SPDX-License-Identifier: MIT
#include "Host/Window/WaylandProbe.hpp"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace host::window {
namespace {

// The global's interface name as compositors that offer the layer shell announce it.
constexpr const char* layerShellInterface = "zwlr_layer_shell_v1";
// wl_output version 4 added the name event. A proxy may not be bound above the version the
// compositor announces, hence the std::min below.
constexpr std::uint32_t outputNameVersion = 4;

// Only notes whether the layer shell is announced; it binds nothing.
void onGlobalForShell(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, layerShellInterface) == 0) *static_cast<bool*>(data) = true;
}
// The listener struct needs this slot. Within these short probes, a removed global changes neither
// result.
void onGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

struct Output {
  wl_output* proxy = nullptr;
  std::string name;
};

struct Outputs {
  wl_registry* registry = nullptr;
  bool layerShell = false;
  // Each Output is on the heap so that its address, given to its listener as user data, stays put
  // when the vector grows.
  std::vector<std::unique_ptr<Output>> all;
};

void onGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {}
void onMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void onDone(void*, wl_output*) {}
void onScale(void*, wl_output*, std::int32_t) {}
void onName(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->name = name; }
void onDescription(void*, wl_output*, const char*) {}

// Only the name event is used. Every slot is still filled, because libwayland calls whichever
// event arrives.
const wl_output_listener outputListener{onGeometry, onMode, onDone, onScale, onName, onDescription};

void onGlobalForOutputs(void* data, wl_registry* registry, std::uint32_t id, const char* interface,
                        std::uint32_t version) {
  auto* outputs = static_cast<Outputs*>(data);
  if (std::strcmp(interface, layerShellInterface) == 0) outputs->layerShell = true;
  if (std::strcmp(interface, wl_output_interface.name) != 0) return;
  auto output = std::make_unique<Output>();
  // Bound at the version that tells the name where there is one; earlier ones tell none.
  output->proxy = static_cast<wl_output*>(wl_registry_bind(
      registry, id, &wl_output_interface, std::min(version, outputNameVersion)));
  wl_output_add_listener(output->proxy, &outputListener, output.get());
  outputs->all.push_back(std::move(output));
}

}  // namespace

Compositor probeCompositor() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // A WAYLAND_SOCKET descriptor can be taken only once. Connecting here would take it from the
  // toolkit, so the probe gives up instead.
  if (name == nullptr || *name == '\0' || std::getenv("WAYLAND_SOCKET") != nullptr) {
    return Compositor::none;
  }
  // A null name makes libwayland read WAYLAND_DISPLAY, as the toolkit will.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Compositor::none;
  bool layerShell = false;
  const wl_registry_listener listener{onGlobalForShell, onGlobalRemoved};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &layerShell);
  // One round trip is enough, because the compositor sends every global in answer to get_registry
  // before it answers the sync. A negative result means the connection failed.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return Compositor::none;
  return layerShell ? Compositor::withLayerShell : Compositor::withoutLayerShell;
}

// A private queue and a proxy wrapper keep the registry and output events off the toolkit's
// default queue. Dispatching here runs none of the toolkit's handlers, and the toolkit's
// dispatching runs none of these.
WaylandGlobals waylandGlobals(wl_display* display) {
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
  WaylandGlobals globals;
  globals.layerShell = outputs.layerShell;
  // Outputs are released where the version allows, so the compositor frees its side as well. Older
  // proxies are only destroyed locally. All proxies go before the queue they were put on.
  for (const auto& output : outputs.all) {
    globals.outputNames.push_back(output->name);
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(output->proxy)) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output->proxy);
    } else {
      wl_output_destroy(output->proxy);
    }
  }
  wl_registry_destroy(outputs.registry);
  wl_proxy_wrapper_destroy(wrapper);
  wl_event_queue_destroy(queue);
  return globals;
}

}  // namespace host::window
