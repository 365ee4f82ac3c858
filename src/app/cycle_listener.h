#pragma once

namespace kelvora {

struct System;

// Told after every evaluation of the channels the hidden window runs: each
// timer-driven monitor cycle (`cycle` true) and the evaluation against new settings
// when the property sheet closes (false). It runs on the cycle's own thread and must
// allocate nothing.
class CycleListener {
  public:
    virtual ~CycleListener() = default;
    virtual void Evaluated(const System& s, bool cycle) = 0;
};

}  // namespace kelvora
