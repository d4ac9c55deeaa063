#pragma once

#include "engine/app/Platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace nk {

/// A window that never reaches a screen. Its size changes only through SetMode, and
/// its events are the ones the engine (or a test) pushes; every setting it is given
/// can be read back.
class NullWindow : public Window {
public:
    explicit NullWindow(DisplayMode size = {1280, 800}, std::vector<DisplayMode> modes = {});

    /// Queues an event for the next PollEvents. Minimized and Restored events also set
    /// the minimised state, as a real window's would.
    void Push(InputEvent event);

    void PollEvents(std::vector<InputEvent>& events) override;
    DisplayMode Size() const override { return _size; }
    DisplayMode PixelSize() const override { return _size; }
    bool IsMinimized() const override { return _minimized; }
    bool IsFullscreen() const override { return _fullscreen; }
    /// Takes the size at once and queues a Resized event when it changed.
    void SetMode(DisplayMode size, bool fullscreen) override;
    std::vector<DisplayMode> DisplayModes() const override { return _modes; }
    void SetScreenSaverAllowed(bool allowed) override { _screenSaverAllowed = allowed; }
    void SetTitle(const std::string& title) override { _title = title; }
    /// Records the link and reports success.
    bool OpenUrl(const std::string& url) override;
    /// None until a test sets them.
    std::vector<std::string> PreferredLanguages() const override { return _languages; }
    void SetPreferredLanguages(std::vector<std::string> languages) { _languages = std::move(languages); }

    bool ScreenSaverAllowed() const { return _screenSaverAllowed; }
    const std::string& Title() const { return _title; }
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

private:
    DisplayMode _size;
    std::vector<DisplayMode> _modes;
    std::deque<InputEvent> _pending;
    std::vector<std::string> _openedUrls;
    std::vector<std::string> _languages;
    std::string _title;
    bool _minimized = false;
    bool _fullscreen = false;
    bool _screenSaverAllowed = true;
};

/// Web requests answered from a table the test gives, never from the network. Every
/// request is answered on the first Collect after it, in request order, so runs repeat;
/// a request the table does not know fails with an error.
class NullWebClient : public WebClient {
public:
    /// Makes the answer to a request for `url` (its id is filled in).
    using Responder = std::function<WebResponse(const std::string& url)>;

    void SetResponder(Responder responder) { _responder = std::move(responder); }
    /// While held, requests stay unanswered; releasing answers them on the next Collect.
    void SetHeld(bool held) { _held = held; }

    void Get(uint64_t id, const std::string& url) override;
    void Collect(std::vector<WebResponse>& finished) override;

    /// Every address asked for, in order.
    const std::vector<std::string>& RequestedUrls() const { return _requested; }

private:
    Responder _responder;
    std::deque<std::pair<uint64_t, std::string>> _waiting;
    std::vector<std::string> _requested;
    bool _held = false;
};

/// The calls made to the null platform's outside services, one line each in the order
/// made ("attribution event level_started difficulty=Easy level=1"), shared by the three
/// recorders below so that a test reads one story. A recorder told to fail records the
/// call and then throws std::runtime_error, as a broken service would.
class ServiceJournal {
public:
    void Add(std::string line) { _lines.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
};

/// Records what the game hands the attribution service. The developer key is recorded by
/// its length only.
class RecordingAttribution : public AttributionClient {
public:
    explicit RecordingAttribution(ServiceJournal& journal) : _journal(journal) {}
    void SetFailing(bool failing) { _failing = failing; }

    void SetDeveloperKey(const std::string& key) override;
    void SetDebugLogging(bool enabled) override;
    void SetAppId(const std::string& appId) override;
    void Initialize(const std::string& developerKey) override;
    void SendEvent(const std::string& name, const Values& values) override;

private:
    void Record(std::string line);
    ServiceJournal& _journal;
    bool _failing = false;
};

/// Records what the game asks of the game services. Sign-in succeeds as player
/// "local-player" unless told otherwise; every answer comes during the call.
class RecordingGameServices : public GameServicesClient {
public:
    explicit RecordingGameServices(ServiceJournal& journal) : _journal(journal) {}
    void SetFailing(bool failing) { _failing = failing; }
    void SetSignInWorks(bool works) { _signInWorks = works; }

    void SetDebugLogging(bool enabled) override;
    void Activate() override;
    void Authenticate(std::function<void(bool, const std::string&)> answer) override;
    std::string LocalUserId() const override { return _signedIn ? "local-player" : ""; }
    bool IsSignedIn() const override { return _signedIn; }
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool)> answer) override;

private:
    void Record(std::string line);
    ServiceJournal& _journal;
    bool _failing = false;
    bool _signInWorks = true;
    bool _signedIn = false;
};

/// Records launch requests; only the packages it is told of are installed.
class RecordingAppLauncher : public AppLauncher {
public:
    explicit RecordingAppLauncher(ServiceJournal& journal) : _journal(journal) {}
    void Install(std::string package) { _installed.push_back(std::move(package)); }

    bool Launch(const std::string& package) override;

private:
    ServiceJournal& _journal;
    std::vector<std::string> _installed;
};

/// A clock that moves only when told to, so that runs repeat exactly at any speed.
class ManualClock : public Clock {
public:
    /// 2026-01-01 00:00 UTC.
    static constexpr int64_t kDefaultUnixStart = 1767225600;

    explicit ManualClock(double start = 0) : _seconds(start), _start(start) {}

    double Seconds() const override { return _seconds; }
    /// The calendar start plus the whole seconds the clock has moved since it was made.
    int64_t UnixSeconds() const override;
    void SetUnixStart(int64_t seconds) { _unixStart = seconds; }
    /// Jumps to `seconds` when that lies ahead; never goes back.
    void SleepUntil(double seconds) override;
    /// Moves on by `seconds` (negative amounts are ignored).
    void Advance(double seconds);

private:
    double _seconds;
    double _start;
    int64_t _unixStart = kDefaultUnixStart;
};

}  // namespace nk
