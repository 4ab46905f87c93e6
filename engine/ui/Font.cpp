/*
 * Bakes two font faces at seven pixel sizes into one coverage atlas and answers glyph and width
 * queries from the result. The constructor fills the size list and then runs Bake, whose return
 * value decides whether Find hands out glyphs at all. CharIndex and SizeIndex turn a character and
 * a pixel size into a place in one flat glyph table, and Bake writes the table in that same order,
 * so the two must change together.
 */
#include "engine/ui/Font.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <stb_truetype.h>

#include <cmath>

namespace engine {

namespace {
// The characters baked: printable ASCII, printable Latin-1, the bullet and the ellipsis.
constexpr char32_t RANGES[][2] = {{32, 126}, {160, 255}, {0x2022, 0x2022}, {0x2026, 0x2026}};
// Must equal the total length of RANGES, 95 + 96 + 2 = 193, because it is the stride of the glyph
// table.
constexpr int CHAR_COUNT = (126 - 32 + 1) + (255 - 160 + 1) + 2;
constexpr float BAKED_SIZES[] = {14, 18, 24, 32, 44, 60, 80};
} // namespace

Font& Font::Default() {
    static Font font(DEFAULT_REGULAR, DEFAULT_BOLD);
    return font;
}

Font::Font(const std::string& regular, const std::string& bold) {
    _sizes.assign(std::begin(BAKED_SIZES), std::end(BAKED_SIZES));
    _ready = Bake(regular, bold);
}

Font::~Font() = default;

// Numbers the ranges one after another: 'A' (65) gives 33, 160 gives 95, the bullet 191 and the
// ellipsis 192. Anything else gives -1.
int Font::CharIndex(char32_t c) {
    int base = 0;
    for (auto& r : RANGES) {
        if (c >= r[0] && c <= r[1]) return base + static_cast<int>(c - r[0]);
        base += static_cast<int>(r[1] - r[0] + 1);
    }
    return -1;
}

// Picks the first baked size that is at least 95% of the request, so a glyph is enlarged by about
// 5% at most before the next size takes over: 18.9 uses 18, 19 uses 24. Requests beyond the
// largest size use 80 and are scaled up. The sizes must be in ascending order.
int Font::SizeIndex(float px) const {
    for (size_t i = 0; i < _sizes.size(); ++i)
        if (_sizes[i] >= px * 0.95f) return static_cast<int>(i);
    return static_cast<int>(_sizes.size()) - 1;
}

const Font::Glyph* Font::Find(char32_t c, bool bold, float px, float& scale) const {
    if (!_ready) return nullptr;
    int ci = CharIndex(c);
    if (ci < 0) ci = CharIndex(U'?');
    int si = SizeIndex(px);
    scale = px / _sizes[si];
    int face = bold && _hasBold ? 1 : 0;
    // Without a bold face, bold requests land in the regular block, as the table then has one
    // face.
    return &_glyphs[(static_cast<size_t>(face) * _sizes.size() + si) * CHAR_COUNT + ci];
}

float Font::Advance(char32_t c, bool bold, float px) const {
    float scale = 1.0f;
    const Glyph* g = Find(c, bold, px, scale);
    return g ? g->Advance * scale : px * 0.5f;
}

bool Font::Bake(const std::string& regular, const std::string& bold) {
    std::string data[2];
    if (!Resources::ReadFile(regular, data[0]) || data[0].empty()) {
        Log::Warning("[ui] no font at " + regular + ": text is measured but not drawn");
        return false;
    }
    _hasBold = Resources::ReadFile(bold, data[1]) && !data[1].empty();
    if (!_hasBold) Log::Warning("[ui] no bold font at " + bold + ": bold text is drawn regular");
    stbtt_fontinfo info;
    auto* bytes = reinterpret_cast<const unsigned char*>(data[0].data());
    if (!stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        Log::Warning("[ui] the font " + regular + " does not read: text is measured but not drawn");
        // Returning before _ascent and _descent are set leaves their defaults of 0.8 and 0.2, so
        // lines can still be measured.
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Metrics are kept for a height of one pixel and multiplied by the size later. They come from
    // the regular face and serve bold text too.
    float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    _ascent = static_cast<float>(ascent) * unit;
    // stb_truetype gives the descent as a negative number below the baseline; it is stored as a
    // positive distance.
    _descent = static_cast<float>(-descent) * unit;

    int faces = _hasBold ? 2 : 1;
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(faces) * _sizes.size() * CHAR_COUNT);
    // Tries 1024, 2048 and 4096 texels a side, starting again with cleared pixels each time. When
    // even the last fails, the loop leaves _atlasSize at 8192, which the check after it detects.
    for (_atlasSize = 1024; _atlasSize <= 4096; _atlasSize *= 2) {
        _pixels.assign(static_cast<size_t>(_atlasSize) * _atlasSize, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, _pixels.data(), _atlasSize, _atlasSize, 0, 1, nullptr)) return false;
        bool ok = true;
        for (int f = 0; f < faces && ok; ++f) {
            auto* fb = reinterpret_cast<const unsigned char*>(data[f].data());
            for (size_t s = 0; s < _sizes.size() && ok; ++s) {
                stbtt_pack_range ranges[std::size(RANGES)];
                stbtt_packedchar* out = &packed[(f * _sizes.size() + s) * CHAR_COUNT];
                for (size_t r = 0; r < std::size(RANGES); ++r) {
                    ranges[r] = {};
                    ranges[r].font_size = _sizes[s];
                    ranges[r].first_unicode_codepoint_in_range = static_cast<int>(RANGES[r][0]);
                    ranges[r].num_chars = static_cast<int>(RANGES[r][1] - RANGES[r][0] + 1);
                    ranges[r].chardata_for_range = out;
                    out += ranges[r].num_chars;
                }
                ok = stbtt_PackFontRanges(&pc, fb, 0, ranges, static_cast<int>(std::size(RANGES))) != 0;
            }
        }
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    if (_atlasSize > 4096) {
        Log::Warning("[ui] the font does not fit its atlas: text is measured but not drawn");
        return false;
    }
    _glyphs.resize(packed.size());
    float inv = 1.0f / static_cast<float>(_atlasSize);
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = _glyphs[i];
        // stb_truetype offsets grow downwards, so they are negated and swapped: the bottom edge
        // yoff2 becomes Y0. A glyph with an empty rectangle, such as the space, keeps its advance
        // but is not visible.
        g = {p.xoff,     -p.yoff2,   p.xoff2,    -p.yoff,    p.x0 * inv,
             p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xadvance, p.x1 > p.x0 && p.y1 > p.y0};
    }
    ++_version;
    return true;
}

} // namespace engine
