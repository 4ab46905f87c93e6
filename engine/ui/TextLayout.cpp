/*
 * Breaks styled characters into lines, measures them and, if asked, turns them into glyph quads.
 * Layout first fills _lines with character ranges and widths, then sums the metrics from them,
 * then places glyphs from the top line down. Advance gives the widths both for measuring and for
 * placing, so the quads land where the measuring put them. _lines is scratch space that the next
 * call overwrites.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TextLayout::Advance(const StyledChar& c, const Font& font, float x, const TextSettings& s) const {
    if (c.Code == U'\t') {
        float stop = (s.TabStop > 0.0f ? s.TabStop : s.BaseSize * 4.0f) * s.SizeScale;
        // With BaseSize 24, SizeScale 1 and no TabStop a stop is 96, so x = 100 gives 2 * 96 - 100
        // = 92. The small bias counts an x that rounding left just under a stop as being on it, so
        // the tab goes on to the next stop instead of moving by almost nothing.
        return (std::floor(x / stop + 1e-4f) + 1.0f) * stop - x;
    }
    float px = c.Size * s.SizeScale;
    return font.Advance(c.Code, c.Bold, c.Italic, px * s.PixelScale) / s.PixelScale;
}

TextMetrics TextLayout::Layout(const std::vector<StyledChar>& chars, const Font& font, const TextSettings& s,
                               std::vector<GlyphQuad>* quads) {
    _lines.clear();
    if (quads) quads->clear();
    float boxW = s.Box.Size().x, boxH = s.Box.Size().y;
    size_t begin = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0.0f, widthAtSpace = 0.0f, size = 0.0f;
    auto push = [&](size_t end, float width) {
        float sz = 0.0f;
        for (size_t k = begin; k < end; ++k) sz = std::max(sz, chars[k].Size);
        _lines.push_back({begin, end, width, sz > 0.0f ? sz : s.BaseSize});
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        if (c.Code == U'\n') {
            push(i, x);
            begin = i + 1;
            x = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = Advance(c, font, x, s);
        // A space never starts a wrap, so trailing spaces may run past the box. i > begin keeps at
        // least one character on a line, even in a box narrower than that character.
        if (s.Wrap && x + adv > boxW + 0.01f && i > begin && c.Code != U' ') {
            if (lastSpace != SIZE_MAX && lastSpace >= begin) {
                push(lastSpace, widthAtSpace);
                begin = lastSpace + 1;
            } else {
                push(i, x);
                begin = i;
            }
            lastSpace = SIZE_MAX;
            x = 0.0f;
            // A tab's width depends on where it sits in the line, so the characters carried over
            // are measured again from x = 0.
            for (size_t k = begin; k < i; ++k) x += Advance(chars[k], font, x, s);
            adv = Advance(c, font, x, s);
        }
        if (c.Code == U' ') {
            lastSpace = i;
            widthAtSpace = x;
        }
        x += adv;
    }
    // Pushed even for empty text, so _lines.back() below has a line to refer to.
    push(chars.size(), x);
    (void)size;

    TextMetrics m;
    m.Lines = static_cast<int>(_lines.size());
    for (auto& l : _lines) {
        float sz = l.Size * s.SizeScale;
        m.Height += (font.Ascent(sz) + font.Descent(sz)) * (&l == &_lines.back() ? 1.0f : s.LineSpacing);
        m.Width = std::max(m.Width, l.Width);
    }
    m.Fits = m.Height <= boxH + 0.01f && m.Width <= boxW + 0.01f;
    if (!quads) return m;

    glm::vec2 align = AlignFactor(s.Align);
    // The spare height goes above the text: none of it for the top row of alignments, half for the
    // middle, all for the bottom.
    float top = s.Box.Max.y - (boxH - m.Height) * (1.0f - align.y);
    float y = top;
    for (auto& l : _lines) {
        float sz = l.Size * s.SizeScale;
        float baseline = y - font.Ascent(sz);
        float pen = s.Box.Min.x + (boxW - l.Width) * align.x;
        float lx = 0.0f;
        for (size_t k = l.Begin; k < l.End; ++k) {
            const StyledChar& c = chars[k];
            float adv = Advance(c, font, lx, s);
            float scale = 1.0f;
            float px = c.Size * s.SizeScale * s.PixelScale;
            if (c.Code != U'\t' && c.Code != U' ') {
                if (const Font::Glyph* g = font.Find(c.Code, c.Bold, c.Italic, px, scale); g && g->Visible) {
                    float k2 = scale / s.PixelScale;
                    glm::vec2 o(pen + lx, baseline);
                    quads->push_back({o + glm::vec2(g->X0, g->Y0) * k2,
                                      o + glm::vec2(g->X1, g->Y1) * k2,
                                      {g->U0, g->V1},
                                      {g->U1, g->V0},
                                      c.Tint});
                }
            }
            lx += adv;
        }
        y -= (font.Ascent(sz) + font.Descent(sz)) * s.LineSpacing;
    }
    return m;
}

} // namespace engine
