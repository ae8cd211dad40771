// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ToyWidgets.hpp"

namespace {

// Waits for the action's result and gives the URL's absolute text, or nullopt when the action
// yields no URL.
std::optional<std::string> urlText(std::future<std::optional<fnd::URL>> f) {
  const auto url = f.get();
  if (!url) return std::nullopt;
  return url->absoluteString();
}

TEST(ControlConfigurationTest, ToggleFollowsItsValueProvider) {
  struct Case {
    toy::LampProvider provider;
    bool isOn;
    const char* labelText;
    const char* symbol;
  };
  // Each provider row is {lit, fails}; neither fails, so the template reflects lit.
  const Case cases[] = {
      {{true, false}, true, "Lit", "lightbulb.fill"},
      {{false, false}, false, "Dark", "lightbulb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labelText);
    const wk::StaticControlConfiguration config = toy::LampControl{c.provider}.body();
    EXPECT_TRUE(config.hasValueProvider());
    // currentTemplate returns a future; get waits for the provider's asynchronous read.
    const wk::ControlTemplate t = config.currentTemplate().get();
    ASSERT_EQ(wk::templateName(t), "toggle");
    const auto& toggle = std::get<wk::ControlWidgetToggle>(t);
    EXPECT_EQ(toggle.title.text(), "Lamp");
    EXPECT_EQ(toggle.isOn, c.isOn);
    // The label closure is run on the current isOn, so a lit lamp shows "Lit" with the filled
    // bulb.
    EXPECT_EQ(toggle.currentValueLabel(), wk::Label(c.labelText, c.symbol));
  }
  // The read ran under std::launch::async, so the thread recorded by the last read differs from
  // the test's own.
  EXPECT_NE(toy::lampReadOn.load(), std::this_thread::get_id());
}

TEST(ControlConfigurationTest, PreviewUsesThePreviewValue) {
  // Although this provider is lit, the preview template uses previewValue, which is always false.
  const wk::ControlTemplate t = toy::LampControl{{true, false}}.body().previewTemplate();
  EXPECT_FALSE(std::get<wk::ControlWidgetToggle>(t).isOn);
}

TEST(ControlConfigurationTest, AFailingProviderFailsTheTemplate) {
  auto future = toy::LampControl{{true, true}}.body().currentTemplate();
  // The provider's exception is stored in its future and comes out of the template future's get.
  EXPECT_THROW(future.get(), std::runtime_error);
}

TEST(ControlConfigurationTest, ButtonWithoutProvider) {
  const wk::StaticControlConfiguration config = toy::BellControl{}.body();
  // This configuration was built from a template factory alone, with no value provider.
  EXPECT_FALSE(config.hasValueProvider());
  EXPECT_EQ(config.kind(), "org.example.bell");
  EXPECT_EQ(config.displayName().text(), "Bell");
  EXPECT_EQ(config.description().text(), "Rings the bell.");
  const wk::ControlTemplate t = config.currentTemplate().get();
  ASSERT_EQ(wk::templateName(t), "button");
  EXPECT_EQ(std::get<wk::ControlWidgetButton>(t).label, wk::Label("Ring", "bell"));
}

TEST(ControlActionsTest, FlipWritesTheNewStateIntoACopyOfTheAction) {
  const wk::ControlTemplate t = toy::LampControl{}.body().currentTemplate().get();
  const auto& toggle = std::get<wk::ControlWidgetToggle>(t);
  // flip sets the new state on a copy of the intent and runs it, so the toggle's own action keeps
  // its value unset.
  EXPECT_EQ(urlText(wk::flip(toggle, true)), "lamp://power/on");
  EXPECT_EQ(urlText(wk::flip(toggle, false)), "lamp://power/off");
  EXPECT_FALSE(toggle.action.valueIsSet());
}

TEST(ControlActionsTest, PressRunsTheButtonsActionEachTime) {
  const wk::ControlTemplate t = toy::BellControl{}.body().currentTemplate().get();
  const auto& button = std::get<wk::ControlWidgetButton>(t);
  EXPECT_EQ(urlText(wk::press(button)), "bell://ding");
  // Pressing twice gives the same URL, so running the action does not use it up.
  EXPECT_EQ(urlText(wk::press(button)), "bell://ding");
}

}  // namespace
