// SPDX-License-Identifier: MIT
#include "Host/Window/WidgetMenu.hpp"

#include <cctype>

#include "Host/PictureOptions.hpp"
#include "Host/Follow/MainLoopCallback.hpp"
#include "Host/Window/WindowLayout.hpp"

namespace host::window {

// g_object_ref_sink takes the floating reference, so this object owns the menu while it is
// attached to no widget. The destructor's destroy and unref pair matches it.
WidgetMenu::WidgetMenu(Choices choices) : choices_(std::move(choices)) {
  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  GSList* group = nullptr;
  // One radio item per family, all in one group. Each label is the name with its first letter
  // raised, so "small" becomes "Small". The family's integer is stored on the item for onFamily to
  // read back.
  for (wk::WidgetFamily family : desktopFamilies) {
    const std::string name(familyName(family));
    std::string label = name;
    label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    GtkWidget* item = gtk_radio_menu_item_new_with_label(group, label.c_str());
    // The group is fetched after each item so that the next item joins the same group.
    group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
    items_[name] = item;
    g_object_set_data(G_OBJECT(item), "family", GINT_TO_POINTER(int(family)));
    g_signal_connect(item, "toggled", gtkCallback<&WidgetMenu::onFamily>(), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
  }
  // items_ is keyed by name so that show() can find each item again.
  const auto add = [this](GtkWidget* item, const std::string& name, const char* signal,
                          GCallback callback) {
    items_[name] = item;
    g_signal_connect(item, signal, callback, this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
  };
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), gtk_separator_menu_item_new());
  add(gtk_check_menu_item_new_with_label("Controls"), "controls", "toggled",
      gtkCallback<&WidgetMenu::onControls>());
  add(gtk_check_menu_item_new_with_label("Keep Above Other Windows"), "above", "toggled",
      gtkCallback<&WidgetMenu::onAbove>());
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), gtk_separator_menu_item_new());
  add(gtk_menu_item_new_with_label("Quit"), "quit", "activate", gtkCallback<&WidgetMenu::onQuit>());
  gtk_widget_show_all(menu_);
}

WidgetMenu::~WidgetMenu() {
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
}

// Each set_active emits "toggled" when the state changes; for the family, it also emits on the
// radio item that is left. The handlers see showing_ and report nothing.
void WidgetMenu::show(wk::WidgetFamily family, bool controls, bool above) {
  showing_ = true;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(items_.at(std::string(familyName(family)))), TRUE);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(items_.at("controls")), controls);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(items_.at("above")), above);
  showing_ = false;
}

void WidgetMenu::popUp(const GdkEvent* event) { gtk_menu_popup_at_pointer(GTK_MENU(menu_), event); }

void WidgetMenu::onFamily(GtkCheckMenuItem* item) {
  // A radio group toggles the item left as well as the one chosen.
  if (showing_ || !gtk_check_menu_item_get_active(item)) return;
  choices_.family(wk::WidgetFamily(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "family"))));
}

void WidgetMenu::onControls(GtkCheckMenuItem* item) {
  if (!showing_) choices_.controls(gtk_check_menu_item_get_active(item));
}

void WidgetMenu::onAbove(GtkCheckMenuItem* item) {
  if (!showing_) choices_.above(gtk_check_menu_item_get_active(item));
}

// Quit is no check item, so show() never activates it and it needs no showing_ test.
void WidgetMenu::onQuit(GtkMenuItem*) { choices_.quit(); }

}  // namespace host::window
