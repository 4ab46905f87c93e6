#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A font with up to four faces (regular, bold, italic, bold italic) baked into one coverage
// atlas (one byte per texel) at a few pixel sizes, for the printable Latin-1 range. A face at a
// size is baked the first time text asks for it, so a screen pays only for the sizes it shows;
// a face whose file is missing is drawn with the nearest one there is, with one warning. The
// client uploads Pixels() when Version() changes (which also moves glyphs when the atlas grows);
// headless code measures with the same numbers. Without the regular file it measures every
// character as half its size wide and draws nothing.
class Font {
public:
    static constexpr const char* DEFAULT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* DEFAULT_ITALIC = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    static constexpr const char* DEFAULT_BOLD_ITALIC = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";

    enum Face : int { REGULAR, BOLD, ITALIC, BOLD_ITALIC, FACE_COUNT };
    struct Files {
        std::string Regular, Bold, Italic, BoldItalic;
    };

    struct Glyph {
        float X0, Y0, X1, Y1; // from the pen on the baseline, y up, in baked pixels
        float U0, V0, U1, V1; // v = 0 at the top row
        float Advance;
        bool Visible;
    };

    // The default faces, read on first use.
    static Font& Default();
    explicit Font(const Files& files);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Ready() const { return _ready; }
    // The face that draws a style: the one asked for when its file reads, else bold italic falls
    // back to bold, then italic, and everything to regular.
    Face FaceFor(bool bold, bool italic) const;
    // The glyph of the baked size best for this pixel size, and the scale from baked pixels;
    // an unknown character gives '?'. nullptr when the font is not ready.
    const Glyph* Find(char32_t c, bool bold, bool italic, float pixelSize, float& scale) const;
    float Advance(char32_t c, bool bold, bool italic, float pixelSize) const;
    // Distance from the baseline up to the top of the line and down to its bottom, for a size.
    float Ascent(float pixelSize) const { return _ascent * pixelSize; }
    float Descent(float pixelSize) const { return _descent * pixelSize; }

    int AtlasSize() const { return _atlasSize; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    uint32_t Version() const { return _version; }

private:
    struct Packer;
    struct FaceFile {
        std::string Path;
        std::string Data;
        bool Tried = false, Read = false;
    };
    int SizeIndex(float pixelSize) const;
    static int CharIndex(char32_t c);
    bool Available(Face face) const;
    // Bakes one face at one size into the atlas, growing it (and baking again) when full.
    void BakeSet(int face, int size) const;
    bool PackSet(int face, int size) const;
    void StartAtlas(int size) const;

    std::vector<float> _sizes;
    bool _ready = false;
    float _ascent = 0.8f, _descent = 0.2f; // per pixel of size
    // Filled in as text asks for faces and sizes.
    mutable FaceFile _files[FACE_COUNT];
    mutable std::vector<Glyph> _glyphs; // [face][size][char]
    mutable std::vector<int8_t> _baked; // [face][size]: 0 not yet, 1 baked, -1 does not fit
    mutable std::vector<uint8_t> _pixels;
    mutable std::unique_ptr<Packer> _packer;
    mutable int _atlasSize = 0;
    mutable uint32_t _version = 0;
};

} // namespace engine
