/*
 * Builds a property page from a constant control table and fills its four sunken fields with
 * ready-made texts. The constructor hands the template to the PropertyPage base, whose Create
 * resets the controls and then calls Initialise here. The fields are not updated afterwards, so
 * they keep what the system held at that creation.
 */
#include "ui/info_page.h"

#include "system.h"
#include "ui/info_text.h"
#include "ui/page_template.h"
#include "ui/sensor_info_text.h"

namespace kelvora {

namespace {

constexpr int kInfoPageId = 124;
// Ids need to be unique only within one dialog: the main window uses 1050 and 1051 for lamps in
// its own Dialog.
constexpr int kNameField = 1050;
constexpr int kDetailsField = 1051;
constexpr int kSmbusField = 1052;
constexpr int kSensorsField = 1053;

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kInfoControls[] = {
    Label("CPU information", {5, 5, 55, 10}),
    Line({61, 10, 144, 1}),
    Label("Name", {10, 20, 29, 8}),
    Field(kNameField, {45, 20, 155, 10}),
    Label("Details", {10, 35, 30, 8}),
    Field(kDetailsField, {45, 35, 155, 10}),
    Label("System information", {5, 50, 65, 10}),
    Line({71, 55, 133, 1}),
    Label("SMBus", {10, 65, 24, 8}),
    Field(kSmbusField, {45, 65, 155, 10}),
    Label("Sensors", {10, 80, 26, 8}),
    Field(kSensorsField, {45, 80, 155, 25}, kStyleSunken | kStyleMultiline),
};

// clang-format on

constexpr DialogTemplate kInfoTemplate = PageTemplate(kInfoPageId, "Info", kInfoControls);

}  // namespace

const DialogTemplate& InfoPageTemplate() {
    return kInfoTemplate;
}

InfoPage::InfoPage() : PropertyPage(kInfoTemplate) {}

void InfoPage::Initialise(const System& s) {
    dialog_.SetText(kNameField, InfoCpuNameText(s.cpu).c_str());
    dialog_.SetText(kDetailsField, InfoCpuDetailsText(s.cpu).c_str());
    dialog_.SetText(kSmbusField, InfoSmbusText(s.smbusHost).c_str());
    dialog_.SetText(kSensorsField, SensorInfoText(s).c_str());
}

}  // namespace kelvora
