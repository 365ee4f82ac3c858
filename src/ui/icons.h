#pragma once
#include <cstdint>
#include <span>

namespace kelvora {

// One pixel of an icon with transparency: red, green, blue, alpha, in that order in
// memory.
struct Rgba {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
    bool operator==(const Rgba&) const = default;
};

// An icon's pixels, rows top first.
struct RgbaIcon {
    int width = 0;
    int height = 0;
    std::span<const Rgba> pixels;
    Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The main window's lamps.
inline constexpr int kLampGrey = 130;       // channel not checked
inline constexpr int kLampBrightRed = 131;  // in warning, blink phase 1
inline constexpr int kLampDarkRed = 132;    // in warning, blink phase 0
inline constexpr int kLampGreen = 133;      // checked, not in warning

// A lamp as a 16 x 16 icon, transparent outside its disc; null for an id that is no
// lamp (which then shows as an empty lamp).
const RgbaIcon* LampIcon(int iconId);

// The program icon (102), a thermometer, at 16 x 16 or 32 x 32 pixels; null for any
// other size.
const RgbaIcon* ProgramIcon(int size);

}  // namespace kelvora
