#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace kelvora {

struct System;
class QtFrontEnd;

// Where the files go: writes `bytes` as the whole of the file `name`; false, with the
// reason in `why`, when it cannot.
using RenderFileSink =
    std::function<bool(const std::string& name, std::string_view bytes, std::string& why)>;

// Writes the desktop front end as it stands, each file through `sink`:
// tray-icon.png (the picture last handed to the notification area, 16 x 16) and
// tray-icon-x8.png (the same eight times as large, without smoothing), tooltip.txt
// (the tooltip last handed over, UTF-8, one line), lamp-130.png to lamp-133.png (the
// lamps with their transparency), main-window.png (the main window's client area as
// drawn) and main-window.json (its caption, whether it is open, and every control in
// template order with its state, its rectangle in dialog units and its pixels). A
// closed main window is pictured as it would appear if it were opened now, without
// changing anything. With the property sheet open, also sheet-N.png and sheet-N.json
// for every page N (1 to 8) created so far: the sheet's window with that page in
// front, and the page's caption and controls as main-window.json has them. With the
// history graph's window open, graph.png: that window as drawn. False, with the reason,
// when a file cannot be written.
bool WriteRenderFiles(QtFrontEnd& frontEnd, System& s, const RenderFileSink& sink,
                      std::string& why);

}  // namespace kelvora
