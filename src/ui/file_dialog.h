#pragma once
#include <string>
#include <string_view>

namespace kelvora {

// The open-file dialog behind the Tasks page's browse buttons: modal to the sheet,
// titled as the page asks, every file listed, only an existing file can be chosen,
// the working directory left as it is. The front end answers it.
class FileDialog {
  public:
    virtual ~FileDialog() = default;
    // True and the chosen file's full path in `path`, as the file system spells it
    // (UTF-8 on this desktop), when the user chose a file; false when the user
    // cancelled or the dialog failed. `title` is code page 1252.
    virtual bool ChooseFile(const char* title, std::string& path) = 0;
};

// A dialog answered before it opens: a scripted browse step chooses a path or
// cancels, and the title asked for is kept.
class PresetFileDialog : public FileDialog {
  public:
    void Choose(std::string_view path) {
        chosen_ = true;
        path_ = path;
    }
    void Cancel() { chosen_ = false; }
    bool ChooseFile(const char* title, std::string& path) override {
        lastTitle_ = title != nullptr ? title : "";
        ++shown_;
        if (chosen_)
            path = path_;
        return chosen_;
    }
    const std::string& LastTitle() const { return lastTitle_; }
    int TimesShown() const { return shown_; }

  private:
    bool chosen_ = false;
    std::string path_;
    std::string lastTitle_;
    int shown_ = 0;
};

}  // namespace kelvora
