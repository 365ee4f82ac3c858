/*
 * Reads and writes the icon's pixels as 4-bit palette indices, two to a byte; reading and writing
 * share ByteOf and HighNibble, so both follow the same layout.
 */
#include "ui/tray_icon_image.h"

namespace kelvora {

namespace {

constexpr int kBytesPerRow = kTrayIconSize / 2;

// Pixel (5, 2) lies in byte 2 * 8 + 2 = 18, in the low half because 5 is odd. Both coordinates
// must be 0 to 15.
int ByteOf(int x, int y) {
    return y * kBytesPerRow + x / 2;
}

bool HighNibble(int x) {
    return x % 2 == 0;
}

}  // namespace

uint8_t IconPixelIndex(const TrayIconImage& image, int x, int y) {
    const uint8_t byte = image.pixels[static_cast<size_t>(ByteOf(x, y))];
    return HighNibble(x) ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

void SetIconPixelIndex(TrayIconImage& image, int x, int y, uint8_t index) {
    uint8_t& byte = image.pixels[static_cast<size_t>(ByteOf(x, y))];
    if (HighNibble(x)) {
        byte = static_cast<uint8_t>((byte & 0x0F) | ((index & 0x0F) << 4));
    } else {
        byte = static_cast<uint8_t>((byte & 0xF0) | (index & 0x0F));
    }
}

PaletteEntry IconPixelColour(const TrayIconImage& image, int x, int y) {
    return image.palette[IconPixelIndex(image, x, y)];
}

bool BlinkOnColours(const TrayIconImage& image) {
    return image.palette[kIconBackground].red != 0;
}

}  // namespace kelvora
