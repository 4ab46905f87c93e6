#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ScriptHooks.h"

#include <string>

// A text of the map screens with its colour. Stands where an interface text will sit once the
// screens have widgets; the map only sets it.
class MapLabel : public engine::Component, public engine::ITextContent {
public:
    std::string Text;
    engine::Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};

    std::string_view GetText() const override { return Text; }
    void SetText(std::string text) { Text = std::move(text); }
};
