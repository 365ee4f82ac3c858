// The Qt application every test of this program draws in: the desktop front end's
// own, on the offscreen platform, so that no display is needed.
#include <gtest/gtest.h>

#include <memory>

#include "app/qt/desktop_application.h"

namespace kelvora {
namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        DesktopApplication::QuietOffscreenNotices();
        app_ = std::make_unique<DesktopApplication>();
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<DesktopApplication> app_;
};

const ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace kelvora
