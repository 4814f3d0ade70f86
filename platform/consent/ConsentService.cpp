/*
 * Acts out consent requests from a script: a request queues its result through Finish and Post,
 * and BeginFrame runs what has come due. Delay and outcome are read when the request is made, so
 * later script edits leave queued results alone.
 */
#include "platform/consent/ConsentService.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace cordon::consent {

void ConsentService::Post(std::function<void()> fn) {
    queue_.push_back({world_.time().unscaledTime() + std::max(0.0f, script_.latency), ++seq_, std::move(fn)});
}

// `what` is kept as a bare pointer until the callback runs, so it must outlive the call; the
// callers pass literals. Exceptions are logged and swallowed so that the other due callbacks still
// run.
void ConsentService::Finish(Outcome outcome, ConsentCallback cb, const char* what) {
    if (outcome == Outcome::NeverCallsBack) return;
    const std::optional<FormError> error =
        outcome == Outcome::Error ? std::optional<FormError>(script_.error) : std::nullopt;
    Post([cb = std::move(cb), error, what] {
        if (!cb) return;
        try {
            cb(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("consent: exception in the ") + what + " callback: " + e.what());
        } catch (...) { Log::Error(std::string("consent: exception in the ") + what + " callback"); }
    });
}

void ConsentService::Update(const ConsentRequestParameters& parameters, ConsentCallback onDone) {
    ++updates_;
    lastParameters_ = parameters;
    if (script_.update == Outcome::Success) {
        // the status is known once the answer arrives, not when it is asked
        const auto status = script_.privacyStatus;
        // Queued before Finish queues onDone, so at equal due times its lower seq makes status_
        // current when onDone runs.
        Post([this, status] { status_ = status; });
    }
    Finish(script_.update, std::move(onDone), "consent update");
}

// When no form is required this succeeds whatever script_.form says, and no form is counted.
void ConsentService::LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) {
    if (!script_.formRequired) {
        Finish(Outcome::Success, std::move(onDismissed), "consent form");
        return;
    }
    ++consentForms_;
    Finish(script_.form, std::move(onDismissed), "consent form");
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCallback onDismissed) {
    ++privacyForms_;
    Finish(script_.privacyForm, std::move(onDismissed), "privacy options form");
}

void ConsentService::BeginFrame(World&) {
    const double now = world_.time().unscaledTime();
    const std::uint64_t lastSeq = seq_;
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= now + 1e-9 && it->seq <= lastSeq) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // Due time can differ from request order: latency 1 asked at 0 s is due after latency 0.2
    // asked at 0.5 s.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Due entries have already left queue_, so a callback may post more; those wait for a later
    // BeginFrame, even at zero latency.
    for (auto& p : due) p.fn();
}

}  // namespace cordon::consent
