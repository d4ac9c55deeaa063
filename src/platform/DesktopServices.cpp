/*
 * Answers game-service questions with failure before the call returns; an empty callback is
 * skipped, since calling one would throw.
 */
#include "platform/DesktopServices.h"

namespace nk {

void DesktopGameServices::Authenticate(std::function<void(bool, const std::string&)> answer) {
    if (answer)
        answer(false, "This system has no game services.");
}

void DesktopGameServices::ReportProgress(const std::string&, double, std::function<void(bool)> answer) {
    if (answer)
        answer(false);
}

}  // namespace nk
