#pragma once
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialog_model.h"
#include "ui/render/action_steps.h"

class QWidget;

namespace kelvora {

class QtFrontEnd;
class HiddenWindowLink;
class QtNotifier;
class MainWindowView;
class SheetWindow;

// The clock of a scripted run: its time, and running the program on to a later one.
class StepClock {
  public:
    virtual ~StepClock() = default;
    virtual int64_t NowMs() = 0;
    // False, with the reason, when the run cannot go on to `ms` now.
    virtual bool RunTo(int64_t ms, std::string& why) = 0;
};

// Replays a user's steps on the desktop front end's real widgets, through the
// handlers the mouse and the keyboard reach: each step in the Qt loop once the work
// of the one before it (the messages it posted) is done, so that a step taken
// while a message box is open runs inside that box's wait, as a person's click
// would. A step with a time runs when the clock reaches it. After the last step the
// run goes on to its end. A step that cannot be carried out ends the replay with
// exit code 2 and one line on stderr naming it.
class StepPlayer {
  public:
    StepPlayer(QtFrontEnd& frontEnd, HiddenWindowLink& link, QtNotifier& boxes, StepClock& clock,
               std::function<bool()> programEnded);

    // Starts the replay; `finished` gets 0 at the end of the run, or 2.
    void Play(std::vector<ActionStep> steps, int64_t endMs, std::function<void(int)> finished);

  private:
    void Next();
    void Schedule();
    bool Carry(const ActionStep& step, std::string& why);
    bool ClickTray(const ActionStep& step, std::string& why);
    bool PostCommand(const ActionStep& step, std::string& why);
    bool ClickControl(const ActionStep& step, std::string& why);
    bool ClickMainWindow(MainWindowView& window, const ActionStep& step, std::string& why);
    bool ClickSheetControl(SheetWindow& window, const ActionStep& step, std::string& why);
    bool ShowPage(const ActionStep& step, std::string& why);
    bool Spin(const ActionStep& step, std::string& why);
    bool Type(const ActionStep& step, std::string& why);
    bool Select(const ActionStep& step, std::string& why);
    bool Browse(const ActionStep& step, std::string& why);
    bool PressSheetButton(const ActionStep& step, std::string& why);
    // The sheet's window and the widget of a control of the page in front, when the
    // control is there, of that kind and enabled; else null and the reason.
    SheetWindow* OpenSheet(std::string& why);
    QWidget* SheetControl(int id, ControlKind kind, std::string& why);
    bool PressKey(const ActionStep& step, std::string& why);
    bool Answer(const ActionStep& step, std::string& why);
    void Finish(int code);

    QtFrontEnd& frontEnd_;
    HiddenWindowLink& link_;
    QtNotifier& boxes_;
    StepClock& clock_;
    std::function<bool()> programEnded_;
    std::vector<ActionStep> steps_;
    size_t next_ = 0;
    int64_t endMs_ = 0;
    std::function<void(int)> finished_;
    bool done_ = false;
    // The context of the steps waiting in the Qt loop: the last member, it takes
    // them with it first.
    QObject alive_;
};

}  // namespace kelvora
