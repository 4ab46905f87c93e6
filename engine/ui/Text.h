#pragma once
#include "engine/scene/ScriptHooks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Font;

// Plain or rich text in the element's box (see ParseRichText for the tags). The layout is kept
// until the text, the box or the look changes, so an unchanged label costs no work per frame.
// AutoSize shrinks the whole text down to MinSize until it fits the box.
class Text : public Graphic, public ITextContent {
public:
    float FontSize = 24.0f;
    UiAlign Align = UiAlign::TopLeft;
    bool Wrap = true;
    bool Rich = true;
    bool Bold = false;
    bool AutoSize = false;
    float MinSize = 10.0f;
    float LineSpacing = 1.1f;
    float TabStop = 0.0f; // 0: four times FontSize

    // Room for a label's longest changing text, so HUD figures and pop-ups that change it in
    // a fight do not grow it.
    static constexpr size_t TEXT_ROOM = 64;
    Text() {
        RaycastTarget = false;
        _text.reserve(TEXT_ROOM);
    }

    const std::string& Value() const { return _text; }
    void SetText(std::string_view text);
    std::string_view GetText() const override { return _text; }
    // Formats a number into the text without allocating once its memory has grown.
    void SetNumber(long long value);

    // Of the last layout.
    const TextMetrics& Metrics() const { return _metrics; }
    float AppliedSize() const { return FontSize * _sizeScale; }
    // Lays the text out now for a box of this size (tests and tools).
    const std::vector<GlyphQuad>& LayoutFor(glm::vec2 size, float pixelScale = 1.0f);
    static void SetFont(Font* font); // nullptr: the default face

    void Populate(UiPainter& painter, UiRect box, float pixelScale) override;

private:
    void Build(UiRect box, float pixelScale);
    std::string _text;
    std::vector<StyledChar> _chars;
    std::vector<GlyphQuad> _quads;
    std::vector<std::string> _problems;
    std::vector<std::string> _reported;
    TextLayout _layout;
    TextMetrics _metrics;
    float _sizeScale = 1.0f;
    // What the kept layout was made for.
    UiRect _builtBox{};
    float _builtScale = 0.0f;
    uint32_t _builtFontVersion = 0;
    float _builtSize = 0.0f, _builtMin = 0.0f, _builtSpacing = 0.0f, _builtTab = 0.0f;
    Color _builtTint{};
    UiAlign _builtAlign = UiAlign::TopLeft;
    bool _builtWrap = false, _builtRich = false, _builtBold = false, _builtAuto = false;
    bool _dirty = true;
};

} // namespace engine
