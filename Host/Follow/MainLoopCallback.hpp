// SPDX-License-Identifier: MIT
#pragma once
// The one way GTK and GLib call into our main-loop code (the window, the tray, panel --follow):
// a member function handed over as a C callback whose user data is the object. An exception must
// not cross GTK's C frames, so whatever the member throws is caught here, reported in one line on
// standard error, and the callback returns the default of its type (FALSE: the signal goes on to
// other handlers, a source is removed).
//   g_signal_connect(area, "draw", gtkCallback<&WidgetWindow::onDraw>(), this);
//   g_timeout_add(500, sourceCallback<&WidgetWindow::onSaveTimeout>(), this);
// The member takes the signal's arguments without the user data: gboolean onDraw(GtkWidget*,
// cairo_t*). A static function that takes the user data itself (an asynchronous call's answer,
// which may come after its object is gone and must look before it touches it) goes through the
// same catch.
#include <glib-object.h>

#include <exception>
#include <type_traits>

namespace host::window {

// Prints "pellora-widgets: WHAT" on standard error, after what standard output holds.
void reportCallbackFailure(const char* what) noexcept;

template <auto Member>
struct Trampoline;

template <typename Owner, typename Result, typename... Args, Result (Owner::*Member)(Args...)>
struct Trampoline<Member> {
  static Result call(Args... args, gpointer self) noexcept {
    try {
      return (static_cast<Owner*>(self)->*Member)(args...);
    } catch (const std::exception& e) {
      reportCallbackFailure(e.what());
    } catch (...) {
      reportCallbackFailure("an unknown error in the window's main loop");
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
};

template <typename Result, typename... Args, Result (*Function)(Args...)>
struct Trampoline<Function> {
  static Result call(Args... args) noexcept {
    try {
      return Function(args...);
    } catch (const std::exception& e) {
      reportCallbackFailure(e.what());
    } catch (...) {
      reportCallbackFailure("an unknown error in the window's main loop");
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
};

// For g_signal_connect.
template <auto Member>
GCallback gtkCallback() {
  return G_CALLBACK(&Trampoline<Member>::call);
}

// For the functions that take a typed callback (g_timeout_add, g_unix_fd_add, …): the function
// pointer itself.
template <auto Member>
constexpr auto sourceCallback() {
  return &Trampoline<Member>::call;
}

}  // namespace host::window
