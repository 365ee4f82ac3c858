/*
 * Serves the About page from a constant template of one icon and one label; the version shown is
 * the label's fixed text, so a new version means editing it here.
 */
#include "ui/about_page.h"

#include "ui/page_template.h"

namespace kelvora {

namespace {

constexpr int kPageId = 103;
constexpr int kVersionText = 1000;
constexpr int kProgramIcon = 102;

using namespace page_controls;

constexpr ControlTemplate kControls[] = {
    Icon(kProgramIcon, {5, 10, 20, 20}),
    {kVersionText, ControlKind::Label, "Kelvora 1.30", {40, 10, 82, 8}},
};

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "About", kControls);

}  // namespace

const DialogTemplate& AboutPageTemplate() {
    return kTemplate;
}

AboutPage::AboutPage() : PropertyPage(kTemplate) {}

}  // namespace kelvora
