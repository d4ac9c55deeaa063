#pragma once

#include "engine/app/Platform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nk {

/// One web request as the game sees it: started by WebRequests::Get and finished by the
/// engine on the main thread, between two frames' updates, so a routine that checks
/// IsDone each frame sees the answer at a repeatable point. Shared: it lives as long as
/// anyone holds it, and the answer still arrives when nobody does any more.
class WebRequest {
public:
    explicit WebRequest(std::string url) : _url(std::move(url)) {}

    const std::string& Url() const { return _url; }
    bool IsDone() const { return _done; }
    /// Finished without an answer: no connection, a time-out, no network device.
    bool Failed() const { return _done && !_response.error.empty(); }
    /// Why it failed; empty otherwise.
    const std::string& Error() const { return _response.error; }
    /// The answer's status code; 0 until done and when it failed.
    int Status() const { return _response.status; }
    /// The first header of that name (compared in capitals), or nothing.
    std::optional<std::string> Header(std::string_view name) const;
    const std::string& Body() const { return _response.body; }

private:
    friend class WebRequests;
    std::string _url;
    WebResponse _response;
    bool _done = false;
};

/// Starts web requests on the platform's web device and hands each its answer. The
/// engine owns it and polls it once a frame; without a device every request fails on
/// the next poll. Main thread only.
class WebRequests {
public:
    explicit WebRequests(WebClient* client) : _client(client) {}

    /// Starts a GET of `url`; the request is done on a later poll, never at once.
    std::shared_ptr<const WebRequest> Get(std::string url);
    /// Finishes the requests whose answers arrived. The engine calls it once a frame.
    void Poll();
    /// Requests started and not yet done.
    size_t PendingCount() const { return _pending.size(); }

private:
    WebClient* _client;
    uint64_t _nextId = 1;
    std::unordered_map<uint64_t, std::shared_ptr<WebRequest>> _pending;
    std::vector<uint64_t> _unsent;  // asked for without a device: failed on the next poll
    std::vector<WebResponse> _arrived;
};

}  // namespace nk
