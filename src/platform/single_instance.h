#pragma once

namespace kelvora {

// The system-wide "one monitoring instance" token. Held until the process ends.
class SingleInstance {
  public:
    virtual ~SingleInstance() = default;
    // False when another monitoring instance already holds it.
    [[nodiscard]] virtual bool Acquire() = 0;
};

}  // namespace kelvora
