#pragma once
#include <QWidget>
#include <functional>

class QToolButton;

namespace kelvora {

// An up-down control: two small arrow buttons stacked in its rectangle, the upper
// one pointing up. Each click (and each repeat while an arrow is held down) is one
// step: +1 from the up arrow, -1 from the down arrow. It shows no value of its own;
// the number field it belongs to does.
class UpDownControl : public QWidget {
  public:
    using StepHandler = std::function<void(int step)>;

    explicit UpDownControl(QWidget& parent);

    void SetStepHandler(StepHandler handler) { stepped_ = std::move(handler); }
    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* MakeArrow(Qt::ArrowType arrow, int step);

    QToolButton* up_;
    QToolButton* down_;
    StepHandler stepped_;
};

}  // namespace kelvora
