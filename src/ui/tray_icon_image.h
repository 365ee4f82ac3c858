#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvora {

// One colour-table entry.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const PaletteEntry&) const = default;
};

inline constexpr int kTrayIconSize = 16;
inline constexpr int kTrayIconBytes = 128;  // 16 rows of 8 bytes, 4 bits a pixel

// The four colour-table entries the icon's pixels use.
inline constexpr uint8_t kIconBackground = 0;
inline constexpr uint8_t kIconFrame = 1;  // the whole top and bottom rows
inline constexpr uint8_t kIconSegmentOff = 2;
inline constexpr uint8_t kIconSegmentOn = 10;

// The colours before the first drawing: everything black but the lit segments.
constexpr std::array<PaletteEntry, 16> StartIconPalette() {
    std::array<PaletteEntry, 16> palette{};
    palette[kIconSegmentOn] = PaletteEntry{0, 255, 0};
    return palette;
}

// The tray icon as it is handed to the shell: a 16 x 16 top-down bitmap of 4-bit
// colour-table indices, rows top first, the left pixel of each byte in its high four
// bits, and the 16-entry colour table (only entries 0, 1, 2 and 10 are used). The
// whole icon is opaque. The colours persist from one drawing to the next: the
// frame's red channel stays until a left click clears it.
struct TrayIconImage {
    std::array<uint8_t, kTrayIconBytes> pixels{};
    std::array<PaletteEntry, 16> palette = StartIconPalette();
};

// The colour-table index of pixel (x, y), x from the left, y from the top.
uint8_t IconPixelIndex(const TrayIconImage& image, int x, int y);
void SetIconPixelIndex(TrayIconImage& image, int x, int y, uint8_t index);
// The pixel's colour.
PaletteEntry IconPixelColour(const TrayIconImage& image, int x, int y);
// Whether the colours are those of a blink-on drawing: only that one gives the
// background red.
bool BlinkOnColours(const TrayIconImage& image);

}  // namespace kelvora
