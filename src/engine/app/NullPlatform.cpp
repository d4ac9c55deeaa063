/*
 * Stands in for the window, web, clock and outside services using plain memory, so the engine can
 * run without a screen or network. Input flows through queues that the engine drains when it
 * polls, while calls to the outside services become lines in a shared journal. Time moves only
 * through SleepUntil and Advance.
 */
#include "engine/app/NullPlatform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace nk {

// An empty mode list is replaced by the window's own size, so DisplayModes always has at least one
// entry.
NullWindow::NullWindow(DisplayMode size, std::vector<DisplayMode> modes)
    : _size(size), _modes(modes.empty() ? std::vector<DisplayMode>{size} : std::move(modes)) {}

void NullWindow::Push(InputEvent event) {
    // The state changes when the event is pushed, so IsMinimized can already be true before the
    // engine has polled the event.
    if (event.type == InputEvent::Type::Minimized)
        _minimized = true;
    if (event.type == InputEvent::Type::Restored)
        _minimized = false;
    _pending.push_back(std::move(event));
}

void NullWindow::PollEvents(std::vector<InputEvent>& events) {
    events.insert(events.end(), std::make_move_iterator(_pending.begin()),
                  std::make_move_iterator(_pending.end()));
    // Moving the elements out leaves emptied events in the queue, which would be delivered again
    // without this.
    _pending.clear();
}

void NullWindow::SetMode(DisplayMode size, bool fullscreen) {
    _fullscreen = fullscreen;
    // The fullscreen flag is already updated here, so switching it at the same size takes effect
    // without a Resized event.
    if (size == _size)
        return;
    _size = size;
    InputEvent resized;
    resized.type = InputEvent::Type::Resized;
    resized.width = size.width;
    resized.height = size.height;
    _pending.push_back(resized);
}

bool NullWindow::OpenUrl(const std::string& url) {
    _openedUrls.push_back(url);
    return true;
}

void NullWebClient::Get(uint64_t id, const std::string& url) {
    _requested.push_back(url);
    _waiting.emplace_back(id, url);
}

void NullWebClient::Collect(std::vector<WebResponse>& finished) {
    if (_held)
        return;
    while (!_waiting.empty()) {
        // The request is moved into locals before the pop destroys its entry. If the responder
        // itself calls Get, the loop answers that request in this same Collect.
        auto [id, url] = std::move(_waiting.front());
        _waiting.pop_front();
        WebResponse response;
        if (_responder) {
            response = _responder(url);
        } else {
            response.error = "the null platform has no network";
        }
        // Set after the responder has run, so whatever id it filled in is overwritten.
        response.id = id;
        finished.push_back(std::move(response));
    }
}

void ManualClock::SleepUntil(double seconds) {
    _seconds = std::max(_seconds, seconds);
}

void ManualClock::Advance(double seconds) {
    _seconds += std::max(seconds, 0.0);
}

int64_t ManualClock::UnixSeconds() const {
    // Subtracting the start makes only elapsed time count: a clock made at 100 and now at 102.7
    // adds 2 seconds.
    return _unixStart + int64_t(std::floor(_seconds - _start));
}

void RecordingAttribution::Record(std::string line) {
    // The line is added before the throw, so a failing service still shows what was asked of it.
    _journal.Add("attribution " + std::move(line));
    if (_failing)
        throw std::runtime_error("the attribution service failed");
}

void RecordingAttribution::SetDeveloperKey(const std::string& key) {
    Record("developer key of " + std::to_string(key.size()) + " characters");
}

void RecordingAttribution::SetDebugLogging(bool enabled) {
    Record(std::string("debug logging ") + (enabled ? "on" : "off"));
}

void RecordingAttribution::SetAppId(const std::string& appId) {
    Record("app id " + appId);
}

void RecordingAttribution::Initialize(const std::string& developerKey) {
    Record("initialize with a key of " + std::to_string(developerKey.size()) + " characters");
}

void RecordingAttribution::SendEvent(const std::string& name, const Values& values) {
    std::string line = "event " + name;
    for (const auto& [key, value] : values)
        line += " " + key + "=" + value;
    Record(std::move(line));
}

void RecordingGameServices::Record(std::string line) {
    _journal.Add("game services " + std::move(line));
    if (_failing)
        throw std::runtime_error("the game services failed");
}

void RecordingGameServices::SetDebugLogging(bool enabled) {
    Record(std::string("debug logging ") + (enabled ? "on" : "off"));
}

void RecordingGameServices::Activate() {
    Record("activate");
}

void RecordingGameServices::Authenticate(std::function<void(bool, const std::string&)> answer) {
    Record("sign in");
    // Updated before the callback, which can therefore already query the new state. A refused
    // attempt also clears an earlier sign-in, and when Record throws, neither the state nor the
    // callback is touched.
    _signedIn = _signInWorks;
    if (answer)
        answer(_signInWorks, _signInWorks ? "signed in" : "sign-in refused");
}

void RecordingGameServices::ReportProgress(const std::string& achievementId, double percent,
                                           std::function<void(bool)> answer) {
    Record(fmt::format("progress {} {}", achievementId.empty() ? "(no id)" : achievementId, percent));
    // Progress is journaled even with nobody signed in, but the answer is then false.
    if (answer)
        answer(_signedIn);
}

bool RecordingAppLauncher::Launch(const std::string& package) {
    bool installed = std::find(_installed.begin(), _installed.end(), package) != _installed.end();
    _journal.Add("launch " + package + (installed ? "" : " (not installed)"));
    return installed;
}

}  // namespace nk
