#pragma once
#include <string>

namespace kelvora {

enum class MessageIcon { Warning, Question, Information };
enum class MessageButtons { Ok, OkCancel };

// Message boxes. The console and tool front ends print to stderr and answer OK;
// the desktop front end shows a real dialog.
class Notifier {
  public:
    virtual ~Notifier() = default;
    // Returns true when the user chose OK.
    virtual bool MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) = 0;
};

}  // namespace kelvora
