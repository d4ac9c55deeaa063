#include "engine/app/NullPlatform.h"

#include <algorithm>
#include <cmath>

namespace nk {

NullWindow::NullWindow(DisplayMode size, std::vector<DisplayMode> modes)
    : _size(size), _modes(modes.empty() ? std::vector<DisplayMode>{size} : std::move(modes)) {}

void NullWindow::Push(InputEvent event) {
    if (event.type == InputEvent::Type::Minimized)
        _minimized = true;
    if (event.type == InputEvent::Type::Restored)
        _minimized = false;
    _pending.push_back(std::move(event));
}

void NullWindow::PollEvents(std::vector<InputEvent>& events) {
    events.insert(events.end(), std::make_move_iterator(_pending.begin()),
                  std::make_move_iterator(_pending.end()));
    _pending.clear();
}

void NullWindow::SetMode(DisplayMode size, bool fullscreen) {
    _fullscreen = fullscreen;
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
        auto [id, url] = std::move(_waiting.front());
        _waiting.pop_front();
        WebResponse response;
        if (_responder) {
            response = _responder(url);
        } else {
            response.error = "the null platform has no network";
        }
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
    return _unixStart + int64_t(std::floor(_seconds - _start));
}

}  // namespace nk
