/*
 * Lays out a text element and draws its glyphs. Populate and LayoutFor both go through Build,
 * which parses the tags, shrinks the text if asked, and keeps the resulting quads until an input
 * differs from the copies saved at the last build. The element's colour is multiplied in only
 * while drawing, so a button's state tint changes the look without a new layout.
 */
#include "engine/ui/Text.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {
// One font shared by all texts and not owned here: it must outlive its use or be replaced through
// SetFont.
Font* g_font = nullptr;
Font& CurrentFont() { return g_font ? *g_font : Font::Default(); }
} // namespace

void Text::SetFont(Font* font) { g_font = font; }

void Text::SetText(std::string_view text) {
    // Setting the same text every frame is cheap, as it does not mark the layout dirty.
    if (text == _text) return;
    _text.assign(text.data(), text.size());
    _dirty = true;
}

void Text::SetNumber(long long value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room. No terminator is written, hence the length from r.ptr.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    SetText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void Text::Build(UiRect box, float pixelScale) {
    Font& font = CurrentFont();
    // A face or size baked since (by any text) may have moved the glyphs in the atlas.
    bool same = !_dirty && font.Version() == _builtFontVersion && box.Min == _builtBox.Min &&
                box.Max == _builtBox.Max && pixelScale == _builtScale && FontSize == _builtSize &&
                MinSize == _builtMin && LineSpacing == _builtSpacing && TabStop == _builtTab && Tint == _builtTint &&
                Align == _builtAlign && Wrap == _builtWrap && Rich == _builtRich && Bold == _builtBold &&
                AutoSize == _builtAuto;
    if (same) return;
    _dirty = false;
    _builtBox = box;
    _builtScale = pixelScale;
    _builtSize = FontSize;
    _builtMin = MinSize;
    _builtSpacing = LineSpacing;
    _builtTab = TabStop;
    _builtTint = Tint;
    _builtAlign = Align;
    _builtWrap = Wrap;
    _builtRich = Rich;
    _builtBold = Bold;
    _builtAuto = AutoSize;

    _problems.clear();
    float size = FontSize;
    // Written as a negation so that NaN is caught too. The fallback of 1 keeps the divisions by
    // size below valid.
    if (!(size > 0.0f)) {
        _problems.push_back("font size " + std::to_string(FontSize) + " is not positive");
        size = 1.0f;
    }
    // Parsed in white, because Populate multiplies the element's own colour in later and would
    // otherwise apply it twice.
    ParseRichText(_text, size, Color{1, 1, 1, 1}, Bold, Rich, _chars, &_problems);
    // Build runs again on every change, so each distinct problem is logged once per text and then
    // remembered.
    for (auto& p : _problems)
        if (std::find(_reported.begin(), _reported.end(), p) == _reported.end()) {
            Log::Warning("[ui] text " + (IsDestroyed() ? std::string("?") : Owner().Path()) + ": " + p);
            _reported.push_back(p);
        }
    TextSettings s;
    s.Box = box;
    s.Align = Align;
    s.Wrap = Wrap;
    s.LineSpacing = LineSpacing;
    s.TabStop = TabStop;
    s.BaseSize = size;
    s.PixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
    _sizeScale = 1.0f;
    if (AutoSize) {
        // The upper limit of 1 means a MinSize above FontSize never enlarges the text.
        float minScale = std::clamp(MinSize / size, 0.05f, 1.0f);
        for (;;) {
            s.SizeScale = _sizeScale;
            // Trial passes take no quads and only measure. With size 24 and MinSize 10 they try
            // 24, 23, 22 and so on down to 10, where the loop ends even if the text still does not
            // fit.
            if (_layout.Layout(_chars, font, s, nullptr).Fits || _sizeScale <= minScale) break;
            // One pixel of the base size at a time.
            _sizeScale = std::max(minScale, _sizeScale - 1.0f / size);
        }
    }
    s.SizeScale = _sizeScale;
    _metrics = _layout.Layout(_chars, font, s, &_quads);
    // Read after the layout, which may itself bake glyphs; an earlier reading could make the next
    // Build start over needlessly.
    _builtFontVersion = font.Version();
}

const std::vector<GlyphQuad>& Text::LayoutFor(glm::vec2 size, float pixelScale) {
    // This shares the kept layout with Populate, so a call with another box replaces the quads,
    // and the next draw builds them again. The returned reference shows whatever was built last.
    Build({glm::vec2(0.0f), size}, pixelScale);
    return _quads;
}

void Text::Populate(UiPainter& painter, UiRect box, float pixelScale) {
    Build(box, pixelScale);
    Color base = DrawColor();
    for (const GlyphQuad& q : _quads) {
        Color c{q.Tint.r * base.r, q.Tint.g * base.g, q.Tint.b * base.b, q.Tint.a * base.a};
        painter.Quad(q.P0, q.P1, q.Uv0, q.Uv1, c, UiShade::Glyph);
    }
}

DM_REGISTER(Text) {
    EnumNames::Register<UiAlign>({{"TopLeft", UiAlign::TopLeft},
                                  {"Top", UiAlign::Top},
                                  {"TopRight", UiAlign::TopRight},
                                  {"Left", UiAlign::Left},
                                  {"Center", UiAlign::Center},
                                  {"Right", UiAlign::Right},
                                  {"BottomLeft", UiAlign::BottomLeft},
                                  {"Bottom", UiAlign::Bottom},
                                  {"BottomRight", UiAlign::BottomRight}});
    // Text is set through SetText so that a write marks the layout dirty. The plain fields need no
    // setter because Build compares them with its saved copies; a new field that affects layout
    // must be added to that comparison.
    RegisterComponent<Text>("Text")
        .Base<Graphic>()
        .Property("Text", &Text::Value, &Text::SetText)
        .Field("FontSize", &Text::FontSize)
        .Field("Align", &Text::Align)
        .Field("Wrap", &Text::Wrap)
        .Field("Rich", &Text::Rich)
        .Field("Bold", &Text::Bold)
        .Field("AutoSize", &Text::AutoSize)
        .Field("MinSize", &Text::MinSize)
        .Field("LineSpacing", &Text::LineSpacing)
        .Field("TabStop", &Text::TabStop);
}

} // namespace engine
