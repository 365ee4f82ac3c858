// The step player replays the user's steps from the Qt loop; a player that is gone
// leaves no step behind in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qt_rig.h"
#include "ui/qt/step_player.h"

namespace kelvora {
namespace {

// A clock that stands still: the steps run as soon as the ones before them have.
class StillClock : public StepClock {
  public:
    int64_t NowMs() override { return 0; }
    bool RunTo(int64_t, std::string&) override { return true; }
};

std::vector<ActionStep> LeftClickOnTheTray() {
    ActionStep click;
    click.kind = StepKind::TrayLeftClick;
    click.number = 1;
    return {click};
}

// The first step waits in the Qt loop for the event in hand to end; taken then, it
// opens the main window.
TEST(StepPlayer, TakesTheFirstStepFromTheQtLoop) {
    test::QtRig rig;
    rig.Start();
    StillClock clock;
    StepPlayer player(rig.frontEnd, rig.link, rig.notifier, clock, [] { return false; });
    int finished = -1;
    player.Play(LeftClickOnTheTray(), 0, [&](int code) { finished = code; });
    EXPECT_EQ(rig.Window(), nullptr) << "not yet";
    test::QtRig::Settle();
    EXPECT_NE(rig.Window(), nullptr);
    EXPECT_EQ(finished, 0);
}

// A player destroyed before the Qt loop took its next step: the step is never taken
// (it ran on the freed player before).
TEST(StepPlayer, APlayerThatIsGoneTakesNoStep) {
    test::QtRig rig;
    rig.Start();
    StillClock clock;
    int finished = -1;
    auto player = std::make_unique<StepPlayer>(rig.frontEnd, rig.link, rig.notifier, clock,
                                               [] { return false; });
    player->Play(LeftClickOnTheTray(), 0, [&](int code) { finished = code; });
    player.reset();
    test::QtRig::Settle();
    EXPECT_EQ(rig.Window(), nullptr);
    EXPECT_EQ(finished, -1);
}

}  // namespace
}  // namespace kelvora
