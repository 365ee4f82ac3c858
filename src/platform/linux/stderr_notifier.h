#pragma once
#include <string>

#include "platform/notifier.h"

namespace kelvora::linux_platform {

// Message boxes for the tool and console front ends: the text goes to stderr as
// "caption: text" and the answer is OK.
class StderrNotifier : public Notifier {
  public:
    bool MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override;
};

}  // namespace kelvora::linux_platform
