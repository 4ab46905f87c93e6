/*
 * Builds a small menu from JSON, then clicks its button to see that a call bound in content
 * reaches another widget. A tap at the screen centre goes to the button, whose OnClick entry finds
 * the toggle by path and sets it on, and the toggle then tells its listeners.
 */
#include "UiFixture.h"

#include "engine/scene/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class ContentWidgets : public dmtest::UiTest {};

// Widgets written in a scene file: fields through the registry, clicks bound to calls.
TEST_F(ContentWidgets, ClicksBoundInContentCallTheirTargets) {
    // Mute sits at the centre and Sound 200 units to its right, so the tap cannot land on the
    // toggle itself. The label is stretched over the whole button, so the click must reach the
    // button in spite of it.
    auto doc = nlohmann::json::parse(R"({"objects": [{
        "name": "Menu",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "ReferenceResolution": [1280, 720]}],
        "children": [
          {"name": "Sound", "components": [
              {"type": "RectTransform", "AnchoredPosition": [200, 0], "SizeDelta": [80, 80]},
              {"type": "Image", "Tint": [0.2, 0.2, 0.2, 1], "Fill": "Radial", "FillAmount": 3},
              {"type": "Toggle", "IsOn": false}]},
          {"name": "Mute", "components": [
              {"type": "RectTransform", "SizeDelta": [200, 80]},
              {"type": "Image"},
              {"type": "Button", "OnClick": [{"target": "Menu/Sound", "type": "Toggle", "method": "SetIsOn", "arg": true}]}],
           "children": [{"name": "Label", "components": [
              {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
              {"type": "Text", "Text": "<b>MUTE</b>", "Align": "Center", "FontSize": 30}]}]}
        ]}]})");
    engine::ContentLoader::LoadScene(W(), W().CreateScene("menu"), doc, "menu.scene.json");
    auto* toggle = W().FindByPath("Menu/Sound")->GetComponent<engine::Toggle>();
    auto* image = W().FindByPath("Menu/Sound")->GetComponent<engine::Image>();
    auto* label = W().FindByPath("Menu/Mute/Label")->GetComponent<engine::Text>();
    ASSERT_TRUE(toggle && image && label);
    EXPECT_EQ(image->FillAmount(), 1.0f); // kept within range as it loads
    EXPECT_EQ(label->GetText(), "<b>MUTE</b>");
    int changes = 0;
    // Added after loading, so only changes from here on are counted.
    toggle->OnValueChanged.Add([&](bool) { ++changes; });
    Step();
    Tap({640, 360});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(changes, 1);
    // The bound call sets true and does not flip the toggle, so a second press is accepted yet
    // raises no change.
    EXPECT_TRUE(W().FindByPath("Menu/Mute")->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(changes, 1); // already on
}

} // namespace
