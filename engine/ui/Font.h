#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A font baked once into one coverage atlas (one byte per texel) at a few pixel sizes, regular
// and bold, for the printable Latin-1 range. The client uploads Pixels() when Version() changes;
// headless code measures with the same numbers. Without its file it measures every character as
// half its size wide and draws nothing.
class Font {
public:
    static constexpr const char* DEFAULT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Glyph {
        float X0, Y0, X1, Y1; // from the pen on the baseline, y up, in baked pixels
        float U0, V0, U1, V1; // v = 0 at the top row
        float Advance;
        bool Visible;
    };

    // The default face, baked on first use.
    static Font& Default();
    Font(const std::string& regularPath, const std::string& boldPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Ready() const { return _ready; }
    bool HasBold() const { return _hasBold; }
    // The glyph of the baked size best for this pixel size, and the scale from baked pixels;
    // an unknown character gives '?'. nullptr when the font is not ready.
    const Glyph* Find(char32_t c, bool bold, float pixelSize, float& scale) const;
    float Advance(char32_t c, bool bold, float pixelSize) const;
    // Distance from the baseline up to the top of the line and down to its bottom, for a size.
    float Ascent(float pixelSize) const { return _ascent * pixelSize; }
    float Descent(float pixelSize) const { return _descent * pixelSize; }

    int AtlasSize() const { return _atlasSize; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    uint32_t Version() const { return _version; }

private:
    struct Face;
    int SizeIndex(float pixelSize) const;
    static int CharIndex(char32_t c);
    bool Bake(const std::string& regular, const std::string& bold);

    std::vector<float> _sizes;
    std::vector<Glyph> _glyphs; // [face][size][char]
    std::vector<uint8_t> _pixels;
    int _atlasSize = 0;
    float _ascent = 0.8f, _descent = 0.2f; // per pixel of size
    bool _ready = false, _hasBold = false;
    uint32_t _version = 0;
};

} // namespace engine
