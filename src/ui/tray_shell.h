#pragma once

#include "ui/tray_icon_image.h"

namespace kelvora {

// The program icon: the tray record's icon id, and its picture until the first
// drawing.
inline constexpr int kProgramIconId = 102;
// The message the shell sends the hidden window for mouse events on the icon (the
// application message range base 0x8000 plus 100), and the mouse messages it carries.
inline constexpr int kTrayMessage = 0x8064;
inline constexpr int kMouseLeftButtonDown = 0x201;
inline constexpr int kMouseRightButtonUp = 0x205;

// The shell's notification-icon record.
struct TrayRecord {
    int iconId = kProgramIconId;
    int message = kTrayMessage;
    const TrayIconImage* image = nullptr;  // null: the program icon
    const char* toolTip = "";              // code page 1252, at most 63 bytes
};

// The record added at start-up: the program icon and the tooltip "Kelvora".
TrayRecord StartUpTrayRecord();

// The notification area, as the program hands its icon to it.
class TrayShell {
  public:
    virtual ~TrayShell() = default;
    // False when the shell refuses the record.
    virtual bool AddTrayIcon(const TrayRecord& record) = 0;
    // False when the shell refuses, for instance because the icon is no longer there
    // after the notification area was restarted.
    virtual bool ModifyTrayIcon(const TrayRecord& record) = 0;
    virtual void RemoveTrayIcon() = 0;
    // Whether the icon is seen anywhere; the icon is drawn only for a shell that
    // shows it.
    virtual bool ShowsTrayIcon() { return true; }
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// What the desktop can tell about the window in front.
class DesktopProbe {
  public:
    virtual ~DesktopProbe() = default;
    // The size of the window at the top of the Z order and of the desktop's work
    // area; false when the desktop cannot tell.
    virtual bool FrontWindowAndWorkArea(PixelSize& frontWindow, PixelSize& workArea) = 0;
};

// A window in front that is at least as wide and at least as high as the work area.
// A desktop that cannot tell has no full-screen window.
bool FullScreenWindowInFront(DesktopProbe& desktop);

}  // namespace kelvora
