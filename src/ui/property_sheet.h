#pragma once
#include <array>
#include <string_view>

#include "ui/about_page.h"
#include "ui/adjustment_page.h"
#include "ui/display_page.h"
#include "ui/fan_page.h"
#include "ui/info_page.h"
#include "ui/property_page.h"
#include "ui/tasks_page.h"
#include "ui/temperature_page.h"
#include "ui/voltage_page.h"

namespace kelvora {

struct System;
class FileDialog;

inline constexpr int kSheetPageCount = 8;
// What the sheet answers for its current page once OK or Cancel has closed it (and
// while it does not exist).
inline constexpr int kNoCurrentPage = -1;
// The sheet's caption, which the desktop turns into its properties title, and its
// icon.
inline constexpr const char* kSheetCaption = "Kelvora";
inline constexpr const char* kSheetTitle = "Kelvora Properties";
inline constexpr int kSheetIcon = 102;

// The modeless property sheet of eight pages, in this order: Voltage, Temperature,
// Fan, Tasks, Adjustment, Display, Info, About (positions 0 to 7). A page is created
// from the settings when it is first shown after the sheet opens and is not
// refreshed while the sheet stays open. OK stores the values of every page shown
// since the sheet opened, in page order; Cancel stores nothing. Either closes the
// sheet: it then answers no current page until the message loop destroys it.
//
// The user's steps below are what a view and a scripted replay both call; each acts
// on the page shown and says why it did nothing when it did nothing.
class PropertySheet {
  public:
    // `files` answers the Tasks page's browse buttons.
    explicit PropertySheet(FileDialog& files);

    // Opens the sheet at its start page (Voltage), every page to be built afresh
    // from the settings. False when the sheet exists already: a second sheet is
    // never created (the caller brings the open one to the front).
    bool Open(const System& s);
    // The sheet exists (opened and not yet destroyed).
    bool IsOpen() const { return open_; }
    // The position of the page shown; kNoCurrentPage once OK or Cancel closed the
    // sheet, or when there is none.
    int CurrentPage() const;
    // The message loop's end of a closed sheet.
    void Destroy();

    // The user's steps.
    SheetStep ShowPage(const System& s, int position);
    // `clicks` on the spinner's up arrow (negative: the down arrow), each one a
    // spinner message to the page.
    SheetStep Spin(const System& s, int id, int clicks);
    // Replaces an edit field's text by the user's, given in UTF-8.
    SheetStep Type(int id, std::string_view utf8);
    // Chooses list entry `item` (from 0).
    SheetStep Select(int id, int item);
    // A check box, radio button or push button of the page shown; a browse button's
    // file dialog is answered by the sheet's FileDialog.
    SheetStep Click(int id);
    // A browse button pressed with `answer` answering its file dialog (a scripted
    // step that chooses a file or cancels).
    SheetStep Browse(int id, FileDialog& answer);
    SheetStep Ok(System& s);
    SheetStep Cancel();

    // For views and dumps: the page at a position (its caption and template always;
    // its controls as shown once it has been created), and whether it has been
    // created since the sheet opened.
    const PropertyPage& Page(int position) const { return *pages_[Index(position)]; }
    bool Created(int position) const { return created_[Index(position)]; }

  private:
    static size_t Index(int position) { return static_cast<size_t>(position); }
    bool Usable() const { return open_ && !closed_; }
    PropertyPage& Shown() { return *pages_[Index(current_)]; }
    void Close();

    FileDialog& files_;
    VoltagePage voltage_;
    TemperaturePage temperature_;
    FanPage fan_;
    TasksPage tasks_;
    AdjustmentPage adjustment_;
    DisplayPage display_;
    InfoPage info_;
    AboutPage about_;
    std::array<PropertyPage*, kSheetPageCount> pages_;
    std::array<bool, kSheetPageCount> created_{};
    bool open_ = false;
    bool closed_ = false;  // OK or Cancel pressed, not yet destroyed
    int current_ = 0;
};

}  // namespace kelvora
