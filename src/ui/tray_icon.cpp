/*
 * Colours and draws the tray icon and hands it to the shell. RedrawTrayIcon takes the value and
 * blink state from CurrentIconDrawing, lets ColourTrayIcon edit the palette in place, and then, if
 * the icon can be seen, draws the digits and passes on the record. The palette lives on in the
 * tray state, so a colour that one drawing leaves alone carries over to the next.
 */
#include "ui/tray_icon.h"

#include "system.h"
#include "ui/icon_digits.h"
#include "ui/tray_shell.h"
#include "ui/tray_state.h"

namespace kelvora {

namespace {

constexpr uint8_t kFull = 255;

constexpr PaletteEntry kLitColours[4] = {
    {0, 255, 0},      // temperature 1: green
    {0, 175, 255},    // temperature 2: light blue
    {255, 255, 255},  // temperature 3: white
    {255, 255, 0},    // temperature 4: yellow
};

void ColourBlinkOn(TrayIconImage& image) {
    image.palette[kIconBackground].red = kFull;
    image.palette[kIconFrame].red = kFull;
    image.palette[kIconSegmentOff] = PaletteEntry{kFull, 0, 0};
}

void ColourSteady(TrayIconImage& image, bool negative, int32_t iconPosition) {
    PaletteEntry& background = image.palette[kIconBackground];
    background.red = 0;
    background.blue = negative ? kFull : 0;
    // Clearing red is enough to make this entry black, since blinking sets its green and blue to
    // 0.
    image.palette[kIconSegmentOff].red = 0;
    // Before the first tick has chosen a temperature the lit colour stays as it is.
    if (iconPosition >= 0 && iconPosition < 4)
        image.palette[kIconSegmentOn] = kLitColours[iconPosition];
}

}  // namespace

void ColourTrayIcon(TrayIconImage& image, const IconDrawing& drawing, int32_t iconPosition) {
    if (drawing.blinkOn) {
        ColourBlinkOn(image);
    } else {
        ColourSteady(image, drawing.negative, iconPosition);
    }
}

bool FrameRed(const TrayIconImage& image) {
    return image.palette[kIconFrame].red != 0;
}

void ClearFrameRed(TrayIconImage& image) {
    image.palette[kIconFrame].red = 0;
}

void RedrawTrayIcon(const System& s, TrayState& tray, TrayShell& shell, DesktopProbe& desktop) {
    const IconDrawing drawing = CurrentIconDrawing(s, tray);
    // Done before the early return because BlinkTickIcon reads the background's red to tell
    // whether a steady drawing is still due.
    ColourTrayIcon(tray.image, drawing, tray.iconPosition);
    if (!shell.ShowsTrayIcon() || FullScreenWindowInFront(desktop))
        return;
    DrawIconDigits(tray.image, drawing.value);
    // The record only points at the picture and text held in tray.
    TrayRecord record;
    record.image = &tray.image;
    record.toolTip = tray.toolTip;
    if (!shell.ModifyTrayIcon(record))
        shell.AddTrayIcon(record);
}

}  // namespace kelvora
