/*
 * Renders a dialog as a JSON object whose fields come out in the order they are assigned, because
 * ordered_json keeps insertion order. DialogJson walks the controls by index and pairs the
 * template and the state found at the same index. ControlJson writes the fields common to all
 * kinds and lets AddKindFields slip the kind's own between "enabled" and "rect".
 */
#include "ui/render/dialog_json.h"

#include "text/text_utf8.h"
#include "ui/dialog_model.h"
#include "ui/dialog_text.h"

namespace kelvora {

namespace {

using Json = nlohmann::ordered_json;

Json RectJson(const DialogRect& r) {
    return Json::array({r.x, r.y, r.width, r.height});
}

void AddKindFields(Json& j, const ControlTemplate& t, const ControlState& c) {
    switch (t.kind) {
        case ControlKind::Check:
        case ControlKind::Radio:
            j["checked"] = c.checked;
            break;
        case ControlKind::Lamp:
            j["lamp"] = c.icon;
            break;
        case ControlKind::Icon:
            j["icon"] = c.icon;
            break;
        case ControlKind::Spinner:
            j["range"] = Json::array({c.spinner.low, c.spinner.high});
            j["position"] = c.spinner.position;
            break;
        case ControlKind::List: {
            Json items = Json::array();
            // The entry text is converted first because nlohmann's dump throws by default on bytes
            // that are not UTF-8: é is the single byte E9 in code page 1252 and becomes C3 A9.
            for (const ListEntry& e : c.list.entries)
                items.push_back(Cp1252ToUtf8(e.text));
            j["items"] = std::move(items);
            j["selected"] = c.list.selected;
            break;
        }
        default:
            break;
    }
}

Json ControlJson(const ControlTemplate& t, const ControlState& c) {
    Json j;
    // Both arms are wrapped in Json because a null pointer and a number have no common type.
    j["id"] = t.id == kNoControlId ? Json(nullptr) : Json(t.id);
    j["kind"] = ControlKindName(t.kind);
    j["text"] = ShownTextUtf8(t, c);
    j["enabled"] = c.enabled;
    AddKindFields(j, t, c);
    j["rect"] = RectJson(t.rect);
    return j;
}

}  // namespace

Json DialogJson(const Dialog& dialog) {
    Json j;
    j["caption"] = Cp1252ToUtf8(dialog.Template().caption);
    Json controls = Json::array();
    for (size_t i = 0; i < dialog.Count(); ++i)
        controls.push_back(ControlJson(dialog.TemplateAt(i), dialog.StateAt(i)));
    j["controls"] = std::move(controls);
    return j;
}

}  // namespace kelvora
