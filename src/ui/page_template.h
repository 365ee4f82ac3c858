#pragma once
#include <span>

#include "ui/dialog_model.h"

namespace kelvora {

// The pieces of a property page's template, one builder per kind of control, so
// that a page's table reads as its resource does.
namespace page_controls {

constexpr ControlTemplate Label(const char* text, DialogRect r) {
    return {kNoControlId, ControlKind::Label, text, r};
}
// A static text the page sets at initialisation.
constexpr ControlTemplate Label(int id, DialogRect r) {
    return {id, ControlKind::Label, "", r};
}
constexpr ControlTemplate Line(DialogRect r) {
    return {kNoControlId, ControlKind::Line, "", r};
}
constexpr ControlTemplate Number(int id, DialogRect r) {
    return {id, ControlKind::Number, "", r};
}
constexpr ControlTemplate Spinner(int id, DialogRect r) {
    return {id, ControlKind::Spinner, "", r};
}
// An edit field read into a buffer of `capacity` bytes with its terminating 0.
constexpr ControlTemplate Edit(int id, DialogRect r, int16_t capacity,
                               uint8_t style = kStyleScrolls) {
    return {id, ControlKind::Edit, "", r, false, capacity, style};
}
// A drop-down list; the rectangle's height is that of the opened list.
constexpr ControlTemplate List(int id, DialogRect r) {
    return {id, ControlKind::List, "", r};
}
constexpr ControlTemplate Check(int id, const char* text, DialogRect r) {
    return {id, ControlKind::Check, text, r};
}
constexpr ControlTemplate Radio(int id, const char* text, DialogRect r, bool groupStart) {
    return {id, ControlKind::Radio, text, r, groupStart};
}
constexpr ControlTemplate Button(int id, const char* text, DialogRect r) {
    return {id, ControlKind::Button, text, r};
}
constexpr ControlTemplate Icon(int icon, DialogRect r) {
    return {kNoControlId, ControlKind::Icon, "", r, false, 0, kStylePlain, icon};
}
// A sunken static text the page fills at initialisation.
constexpr ControlTemplate Field(int id, DialogRect r, uint8_t style = kStyleSunken) {
    return {id, ControlKind::Label, "", r, false, 0, style};
}

// The control starts a tab group (and so ends the radio group before it).
constexpr ControlTemplate StartsGroup(ControlTemplate t) {
    t.groupStart = true;
    return t;
}

}  // namespace page_controls

// Every page template: 212 x 106 dialog units in "MS Sans Serif" 8.
constexpr DialogTemplate PageTemplate(int id, const char* caption,
                                      std::span<const ControlTemplate> controls) {
    return {id, caption, "MS Sans Serif", 8, 212, 106, controls};
}

}  // namespace kelvora
