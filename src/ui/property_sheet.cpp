/*
 * Routes each user step to the page currently shown and tracks the sheet's life through two flags,
 * `open_` and `closed_`. Every step first checks that the sheet is open and not closed, and
 * answers `NotOpen` otherwise. Pages are created lazily, and `created_` later decides which of
 * them `Ok` applies.
 */
#include "ui/property_sheet.h"

#include "platform/registry_store.h"
#include "system.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

constexpr int kStartPage = 0;

}  // namespace

// The array order fixes each page's position, and so the order in which `Ok` applies them.
PropertySheet::PropertySheet(FileDialog& files)
    : files_(files), pages_{&voltage_,    &temperature_, &fan_,  &tasks_,
                            &adjustment_, &display_,     &info_, &about_} {}

bool PropertySheet::Open(const System& s) {
    if (open_)
        return false;
    open_ = true;
    closed_ = false;
    created_.fill(false);
    current_ = kStartPage;
    pages_[kStartPage]->Create(s);
    created_[kStartPage] = true;
    return true;
}

int PropertySheet::CurrentPage() const {
    return Usable() ? current_ : kNoCurrentPage;
}

void PropertySheet::Destroy() {
    open_ = false;
    closed_ = false;
    created_.fill(false);
}

// Leaves `open_` set, so `Open` keeps returning false until `Destroy` runs.
void PropertySheet::Close() {
    closed_ = true;
}

SheetStep PropertySheet::ShowPage(const System& s, int position) {
    if (!Usable())
        return SheetStep::NotOpen;
    // Must precede `Index`, whose cast would turn -1 into a huge array index.
    if (position < 0 || position >= kSheetPageCount)
        return SheetStep::NoSuchPage;
    current_ = position;
    // Going back to a page skips `Create`, which would build it from the settings again.
    if (!created_[Index(position)]) {
        pages_[Index(position)]->Create(s);
        created_[Index(position)] = true;
    }
    return SheetStep::Done;
}

SheetStep PropertySheet::Spin(const System& s, int id, int clicks) {
    if (!Usable())
        return SheetStep::NotOpen;
    return Shown().Spin(s, id, clicks);
}

SheetStep PropertySheet::Type(int id, std::string_view utf8) {
    if (!Usable())
        return SheetStep::NotOpen;
    return Shown().Type(id, utf8);
}

SheetStep PropertySheet::Select(int id, int item) {
    if (!Usable())
        return SheetStep::NotOpen;
    return Shown().Select(id, item);
}

SheetStep PropertySheet::Click(int id) {
    if (!Usable())
        return SheetStep::NotOpen;
    return Shown().Click(id, files_);
}

SheetStep PropertySheet::Browse(int id, FileDialog& answer) {
    if (!Usable())
        return SheetStep::NotOpen;
    return Shown().PressButton(id, answer);
}

SheetStep PropertySheet::Ok(System& s) {
    if (!Usable())
        return SheetStep::NotOpen;
    RegistryStore* registry = s.platform.registry;
    ValueWriter writer(registry);
    if (registry != nullptr)
        registry->BeginBatch();
    // With pages 0 and 3 shown, only those two are applied, 0 first; a null registry skips the
    // batch calls but not this loop.
    for (int i = 0; i < kSheetPageCount; ++i) {
        if (created_[Index(i)])
            pages_[Index(i)]->Apply(s, writer);
    }
    if (registry != nullptr)
        registry->EndBatch();
    Close();
    return SheetStep::Done;
}

SheetStep PropertySheet::Cancel() {
    if (!Usable())
        return SheetStep::NotOpen;
    Close();
    return SheetStep::Done;
}

}  // namespace kelvora
