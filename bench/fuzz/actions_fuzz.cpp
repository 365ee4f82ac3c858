// libFuzzer target for the reader of the --actions steps: any text gives steps or a
// one-line refusal naming the fault, never anything thrown; steps read are numbered
// in order, and their times never go back.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "ui/render/action_steps.h"

namespace {

using kelvora::ActionStep;
using kelvora::StepKind;
using kelvora::fuzz::Check;

// One pass in step order, with latest carrying the newest time from step to step; the first broken
// rule ends the process through Check, so later steps are not looked at.
void CheckSteps(const std::vector<ActionStep>& steps) {
    // Starting at 0 also refuses a negative time on the first timed step.
    int64_t latest = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const ActionStep& s = steps[i];
        Check(s.number == static_cast<int>(i) + 1, "a step is numbered out of its place");
        Check(!s.text.empty() && s.text.find('\n') == std::string::npos,
              "a step's text is not one line: " + s.text);
        // A step without a time leaves latest alone: times 500, none, 400 still fail at the third
        // step, since 400 is below 500.
        if (s.atMs) {
            Check(*s.atMs >= latest, "a step's time goes back: " + s.text);
            latest = *s.atMs;
        }
        // An empty value passes, and testing for it first keeps front() from being called on an
        // empty string.
        if (s.kind == StepKind::Browse)
            Check(s.value.empty() || s.value.front() == '/', "a browse file is no path");
        if (s.kind == StepKind::Spin)
            Check(s.count != 0, "a spin of no steps was read");
        if (s.kind == StepKind::Select)
            Check(s.count >= 0, "a select of a negative entry was read");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The input has no closing NUL of its own, so the length must travel with the pointer.
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::vector<ActionStep> steps;
    std::string error;
    try {
        if (kelvora::ReadActionSteps(text, steps, error)) {
            Check(error.empty(), "steps read with an error: " + error);
            CheckSteps(steps);
        } else {
            kelvora::fuzz::CheckOneLineMessage(error, "the steps reader");
            Check(steps.empty(), "refused steps were kept");
        }
    } catch (const std::exception& e) {
        kelvora::fuzz::Broken(std::string("the steps reader threw: ") + e.what());
    }
    return 0;
}
