/*
 * Pictures the running front end as PNG, JSON and text, and hands each file as complete bytes to
 * the caller's sink. The tray and the lamps come first, then the sheet and the graph if they are
 * shown, and last the main window, either the open one or a preview built for the purpose. The
 * first failure ends the work with its reason in `why`, and files already handed over stay with
 * the sink. The JSON joins a model's dump to the pixel geometry of the view that draws it.
 */
#include "ui/qt/render_files.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "system.h"
#include "ui/icons.h"
#include "ui/main_window.h"
#include "ui/property_sheet.h"
#include "ui/property_sheet_entry.h"
#include "ui/qt/history_graph_view.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/main_window_view.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/sheet_window.h"
#include "ui/render/dialog_json.h"

namespace kelvora {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kLargeFactor = 8;
constexpr int kLamps[] = {kLampGrey, kLampBrightRed, kLampDarkRed, kLampGreen};

// A Properties button that leads nowhere, for the picture of a closed window.
class NoSheet : public PropertySheetEntry {
  public:
    void OpenPropertySheet() override {}
};

// The image is encoded in memory first, so the sink sees a whole file or is not called at all. A
// failed encoding gives its reason here; a failed write leaves the reason to the sink.
bool SavePng(const QImage& image, const RenderFileSink& sink, const std::string& name,
             std::string& why) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        why = "cannot encode " + name;
        return false;
    }
    // The bytes handed over belong to `png` and end with this call, so a sink that keeps them must
    // copy them.
    return sink(name, std::string_view(png.constData(), static_cast<size_t>(png.size())), why);
}

bool SaveText(const std::string& text, const RenderFileSink& sink, const std::string& name,
              std::string& why) {
    return sink(name, text, why);
}

// The dump of the controls, each with the pixels its widget takes.
Json ControlsWithPixels(const Json& controls, const DialogView& view) {
    Json out = Json::array();
    // Entry i of the dump is paired with widget i of the view by position alone, so both must list
    // the controls in the same order.
    for (size_t i = 0; i < controls.size(); ++i) {
        Json control = controls[i];
        // geometry() is relative to the widget's parent, not to the screen.
        const QRect r = view.WidgetAt(i)->geometry();
        control["pixels"] = Json::array({r.x(), r.y(), r.width(), r.height()});
        out.push_back(std::move(control));
    }
    return out;
}

Json WindowJson(const Dialog& model, DialogView& controls, bool open) {
    const Json dump = DialogJson(model);
    Json j;
    // ordered_json writes keys in the order they are set here: caption, open, controls.
    j["caption"] = dump["caption"];
    j["open"] = open;
    j["controls"] = ControlsWithPixels(dump["controls"], controls);
    return j;
}

// Every page the sheet has created: the window with that page in front, and the
// page's controls.
bool WriteSheet(SheetWindow& window, const PropertySheet& sheet, const RenderFileSink& sink,
                std::string& why) {
    for (int position = 0; position < kSheetPageCount; ++position) {
        if (!sheet.Created(position))
            continue;
        // Picture comes before ViewAt because it makes the view of a created page that has none
        // yet. The pointer taken next can then be dereferenced below.
        const QImage picture = window.Picture(position);
        const DialogView* view = window.ViewAt(position);
        const Json dump = DialogJson(sheet.Page(position).Controls());
        Json j;
        j["caption"] = dump["caption"];
        j["controls"] = ControlsWithPixels(dump["controls"], *view);
        // File names count from 1: position 0 gives sheet-1.png and sheet-1.json.
        const std::string name = "sheet-" + std::to_string(position + 1);
        if (!SavePng(picture, sink, name + ".png", why) ||
            !SaveText(j.dump(2) + "\n", sink, name + ".json", why))
            return false;
    }
    return true;
}

bool WriteWindow(const Dialog& model, MainWindowView& view, bool open, const RenderFileSink& sink,
                 std::string& why) {
    // grab() draws the widget even if it was never shown, which the preview of a closed window
    // relies on.
    const QImage picture = view.grab().toImage();
    const std::string json = WindowJson(model, view.Controls(), open).dump(2) + "\n";
    return SavePng(picture, sink, "main-window.png", why) &&
           SaveText(json, sink, "main-window.json", why);
}

// The main window as opening it now would show it. Creating the model unchecks a
// temperature without a source in the settings; the settings are given back as
// they were, so that the picture changes nothing.
bool WriteClosedWindow(System& s, const RenderFileSink& sink, std::string& why) {
    NoSheet noSheet;
    MainWindow preview(noSheet);
    // Needs room for every entry of CheckTemp, since std::copy checks no bounds.
    int32_t checks[4];
    std::copy(std::begin(s.settings.CheckTemp), std::end(s.settings.CheckTemp), checks);
    preview.Create(s);
    // Put back before anything is written, so a sink that fails cannot leave the settings changed.
    std::copy(std::begin(checks), std::end(checks), s.settings.CheckTemp);
    MainWindowView view(preview.Controls(), [](int) {});
    return WriteWindow(preview.Controls(), view, false, sink, why);
}

bool WriteTray(QtFrontEnd& frontEnd, const RenderFileSink& sink, std::string& why) {
    const QImage& icon = frontEnd.Tray().Picture();
    const std::string tip = frontEnd.Tray().ToolTip().toStdString() + "\n";
    return SavePng(icon, sink, "tray-icon.png", why) &&
           SavePng(EnlargedImage(icon, kLargeFactor), sink, "tray-icon-x8.png", why) &&
           SaveText(tip, sink, "tooltip.txt", why);
}

bool WriteLamps(const RenderFileSink& sink, std::string& why) {
    // LampIcon must have a picture for each id in kLamps, since its result is dereferenced
    // directly.
    for (const int lamp : kLamps) {
        const std::string name = "lamp-" + std::to_string(lamp) + ".png";
        if (!SavePng(RgbaIconImage(*LampIcon(lamp)), sink, name, why))
            return false;
    }
    return true;
}

}  // namespace

bool WriteRenderFiles(QtFrontEnd& frontEnd, System& s, const RenderFileSink& sink,
                      std::string& why) {
    if (!WriteTray(frontEnd, sink, why) || !WriteLamps(sink, why))
        return false;
    // A sheet or graph that is not shown is passed over and does not count as a failure.
    if (SheetWindow* sheet = frontEnd.SheetShown();
        sheet != nullptr && !WriteSheet(*sheet, sheet->Sheet(), sink, why))
        return false;
    if (HistoryGraphView* graph = frontEnd.GraphShown();
        graph != nullptr && !SavePng(graph->Picture(), sink, "graph.png", why))
        return false;
    if (MainWindowView* open = frontEnd.MainWindowShown())
        return WriteWindow(frontEnd.MainWindowModel().Controls(), *open, true, sink, why);
    return WriteClosedWindow(s, sink, why);
}

}  // namespace kelvora
