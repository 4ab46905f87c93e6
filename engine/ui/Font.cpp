/*
 * Bakes font faces into one shared atlas on demand and answers glyph and measuring queries from
 * it. The constructor reads only the regular face; without it the font never becomes ready. Find
 * picks a face and a baked size, bakes that set if it is new, and returns its glyph with the scale
 * to the wanted size. A full atlas is restarted at twice the width with every earlier set packed
 * again, so texture coordinates can change during a query. The const queries change mutable caches
 * with no locking, so calls from several threads need outside synchronisation.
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
// 95 + 96 + 2 = 193 glyphs per set. It must agree with RANGES, because PackSet fills a fixed array
// of this length and _glyphs is indexed in steps of it.
constexpr int CHAR_COUNT = (126 - 32 + 1) + (255 - 160 + 1) + 2;
// Keep these ascending: SizeIndex takes the first one that is large enough.
constexpr float BAKED_SIZES[] = {14, 18, 24, 32, 44, 60, 80};
// A screen of regular and bold text at a few sizes fits the first atlas; it doubles up to the
// largest when more faces and sizes are asked for.
constexpr int FIRST_ATLAS = 1024, LARGEST_ATLAS = 4096;
const char* const FACE_NAMES[] = {"regular", "bold", "italic", "bold italic"};
const char* const FALLBACK_NOTES[] = {"", "bold text is drawn regular", "italic text is drawn upright",
                                      "bold italic text is drawn with the nearest face there is"};
} // namespace

// The open packing of the atlas: new sets go into the space the earlier ones left.
struct Font::Packer {
    stbtt_pack_context Context{};
    ~Packer() { stbtt_PackEnd(&Context); }
};

Font& Font::Default() {
    static Font font({DEFAULT_REGULAR, DEFAULT_BOLD, DEFAULT_ITALIC, DEFAULT_BOLD_ITALIC});
    return font;
}

Font::Font(const Files& files) {
    _sizes.assign(std::begin(BAKED_SIZES), std::end(BAKED_SIZES));
    _files[REGULAR].Path = files.Regular;
    _files[BOLD].Path = files.Bold;
    _files[ITALIC].Path = files.Italic;
    _files[BOLD_ITALIC].Path = files.BoldItalic;
    FaceFile& regular = _files[REGULAR];
    // Available must not read this file again: from here on it answers from Tried and Read.
    regular.Tried = true;
    if (!Resources::ReadFile(regular.Path, regular.Data) || regular.Data.empty()) {
        Log::Warning("[ui] no font at " + regular.Path + ": text is measured but not drawn");
        return;
    }
    stbtt_fontinfo info;
    auto* bytes = reinterpret_cast<const unsigned char*>(regular.Data.data());
    if (!stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        Log::Warning("[ui] the font " + regular.Path + " does not read: text is measured but not drawn");
        return;
    }
    regular.Read = true;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units are scaled to a line one pixel high, so ascent and descent become fractions of
    // the size. The library gives descent as negative below the baseline; it is stored positive.
    float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    _ascent = static_cast<float>(ascent) * unit;
    _descent = static_cast<float>(-descent) * unit;
    // Sized once for all faces and sizes and never resized later, so glyph pointers handed out by
    // Find stay valid while the font lives.
    _glyphs.resize(static_cast<size_t>(FACE_COUNT) * _sizes.size() * CHAR_COUNT);
    _baked.assign(static_cast<size_t>(FACE_COUNT) * _sizes.size(), 0);
    StartAtlas(FIRST_ATLAS);
    _ready = true;
}

Font::~Font() = default;

// Numbers the characters across the ranges in table order. U+00A1 skips the 95 ASCII entries and
// adds 161 - 160, giving 96; the bullet is 191 and the ellipsis 192. Anything else gives -1.
int Font::CharIndex(char32_t c) {
    int base = 0;
    for (auto& r : RANGES) {
        if (c >= r[0] && c <= r[1]) return base + static_cast<int>(c - r[0]);
        base += static_cast<int>(r[1] - r[0] + 1);
    }
    return -1;
}

int Font::SizeIndex(float px) const {
    // A baked size may be stretched by about 5% before the next one is used. 25 px needs 23.75 and
    // takes 24, while 26 px needs 24.7 and takes 32, drawn at scale 0.8125. Beyond the largest
    // size, that one is stretched.
    for (size_t i = 0; i < _sizes.size(); ++i)
        if (_sizes[i] >= px * 0.95f) return static_cast<int>(i);
    return static_cast<int>(_sizes.size()) - 1;
}

bool Font::Available(Face face) const {
    FaceFile& f = _files[face];
    if (f.Tried) return f.Read;
    // Marked before reading, so a missing or unreadable file is tried and warned about only once.
    f.Tried = true;
    if (!f.Path.empty() && Resources::ReadFile(f.Path, f.Data) && !f.Data.empty()) {
        stbtt_fontinfo info;
        auto* bytes = reinterpret_cast<const unsigned char*>(f.Data.data());
        f.Read = stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)) != 0;
    }
    if (!f.Read) {
        Log::Warning(std::string("[ui] no ") + FACE_NAMES[face] + " font at " + (f.Path.empty() ? "(none)" : f.Path) +
                     ": " + FALLBACK_NOTES[face]);
        f.Data.clear();
    }
    return f.Read;
}

Font::Face Font::FaceFor(bool bold, bool italic) const {
    if (!_ready) return REGULAR;
    Face wanted = bold ? (italic ? BOLD_ITALIC : BOLD) : (italic ? ITALIC : REGULAR);
    if (Available(wanted)) return wanted;
    if (wanted == BOLD_ITALIC) {
        if (Available(BOLD)) return BOLD;
        if (Available(ITALIC)) return ITALIC;
    }
    return REGULAR;
}

const Font::Glyph* Font::Find(char32_t c, bool bold, bool italic, float px, float& scale) const {
    if (!_ready) return nullptr;
    int ci = CharIndex(c);
    if (ci < 0) ci = CharIndex(U'?');
    int si = SizeIndex(px);
    scale = px / _sizes[si];
    int face = FaceFor(bold, italic);
    // Sets are laid out face by face: bold (1) at 24 px (index 2) is set 1 * 7 + 2 = 9, and its
    // glyphs start at 9 * 193.
    size_t set = static_cast<size_t>(face) * _sizes.size() + si;
    if (_baked[set] == 0) BakeSet(face, si);
    if (_baked[set] < 0) return nullptr;
    return &_glyphs[set * CHAR_COUNT + ci];
}

float Font::Advance(char32_t c, bool bold, bool italic, float px) const {
    float scale = 1.0f;
    const Glyph* g = Find(c, bold, italic, px, scale);
    // Half the size also stands in for a set that did not fit the atlas, so such text still takes
    // up room.
    return g ? g->Advance * scale : px * 0.5f;
}

void Font::StartAtlas(int size) const {
    _packer.reset();
    _atlasSize = size;
    // The packer keeps a pointer to these bytes, so they are sized before packing begins and must
    // not be reallocated while it is open.
    _pixels.assign(static_cast<size_t>(size) * size, 0);
    auto packer = std::make_unique<Packer>();
    if (stbtt_PackBegin(&packer->Context, _pixels.data(), size, size, 0, 1, nullptr)) _packer = std::move(packer);
}

bool Font::PackSet(int face, int size) const {
    if (!_packer) return false;
    // Results land here first, so a failed pack leaves _glyphs untouched, though some characters
    // may already have taken atlas space.
    stbtt_packedchar packed[CHAR_COUNT];
    stbtt_pack_range ranges[std::size(RANGES)];
    stbtt_packedchar* out = packed;
    for (size_t r = 0; r < std::size(RANGES); ++r) {
        ranges[r] = {};
        ranges[r].font_size = _sizes[size];
        ranges[r].first_unicode_codepoint_in_range = static_cast<int>(RANGES[r][0]);
        ranges[r].num_chars = static_cast<int>(RANGES[r][1] - RANGES[r][0] + 1);
        ranges[r].chardata_for_range = out;
        out += ranges[r].num_chars;
    }
    auto* bytes = reinterpret_cast<const unsigned char*>(_files[face].Data.data());
    if (!stbtt_PackFontRanges(&_packer->Context, bytes, 0, ranges, static_cast<int>(std::size(RANGES)))) return false;
    float inv = 1.0f / static_cast<float>(_atlasSize);
    Glyph* glyphs = &_glyphs[(static_cast<size_t>(face) * _sizes.size() + size) * CHAR_COUNT];
    for (int i = 0; i < CHAR_COUNT; ++i) {
        const stbtt_packedchar& p = packed[i];
        // The library's y runs down from the baseline and ours runs up, so the offsets are negated
        // and swapped. V is not flipped: V0 belongs to the top edge, Y1. A blank character such as
        // the space has an empty box; it advances but is not Visible.
        glyphs[i] = {p.xoff,     -p.yoff2,   p.xoff2,    -p.yoff,    p.x0 * inv,
                     p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xadvance, p.x1 > p.x0 && p.y1 > p.y0};
    }
    return true;
}

void Font::BakeSet(int face, int size) const {
    size_t set = static_cast<size_t>(face) * _sizes.size() + size;
    // Counted even if the bake fails, since the attempt may already have changed the pixels.
    ++_version;
    if (PackSet(face, size)) {
        _baked[set] = 1;
        return;
    }
    // Full: every set baked so far and this one again into an atlas twice as wide.
    for (int atlas = _atlasSize * 2; atlas <= LARGEST_ATLAS; atlas *= 2) {
        StartAtlas(atlas);
        bool ok = true;
        // Packing a set again also rewrites its texture coordinates for the new atlas. Set 9
        // splits back into face 9 / 7 = 1 and size 9 % 7 = 2.
        for (size_t s = 0; s < _baked.size() && ok; ++s)
            if (_baked[s] > 0) ok = PackSet(static_cast<int>(s / _sizes.size()), static_cast<int>(s % _sizes.size()));
        if (ok && PackSet(face, size)) {
            _baked[set] = 1;
            return;
        }
    }
    Log::Warning(std::string("[ui] the ") + FACE_NAMES[face] + " font at " + std::to_string(_sizes[size]) +
                 " pixels does not fit its atlas: text of that size is measured but not drawn");
    // Stops Find from trying this set again on every character.
    _baked[set] = -1;
    // The sets that fitted before stay drawn.
    StartAtlas(_atlasSize);
    // Sets go back in index order, which may differ from the order they were first baked in, so
    // one can fail to fit now and is given up as well.
    for (size_t s = 0; s < _baked.size(); ++s)
        if (_baked[s] > 0 && !PackSet(static_cast<int>(s / _sizes.size()), static_cast<int>(s % _sizes.size())))
            _baked[s] = -1;
}

} // namespace engine
