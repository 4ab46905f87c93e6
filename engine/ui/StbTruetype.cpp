// The one translation unit that holds the font rasteriser.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
