/*
 * Writes the message to stderr and returns true, whatever icon or buttons the caller asked for.
 */
#include "platform/linux/stderr_notifier.h"

#include <cstdio>

namespace kelvora::linux_platform {

bool StderrNotifier::MessageBox(const std::string& text, const std::string& caption, MessageIcon,
                                MessageButtons) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return true;
}

}  // namespace kelvora::linux_platform
