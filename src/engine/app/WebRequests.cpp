/*
 * Tracks web requests by id from Get until Poll matches a response to them. Without a client, Get
 * queues the id and Poll makes up a failed response for it, so both cases finish along the same
 * path.
 */
#include "engine/app/WebRequests.h"

#include <cctype>

namespace nk {
namespace {

std::string Capitals(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

// Only `name` is converted here; the match relies on the response's keys being in capitals
// already.
std::optional<std::string> WebRequest::Header(std::string_view name) const {
    const std::string wanted = Capitals(name);
    for (const auto& [key, value] : _response.headers) {
        if (key == wanted)
            return value;
    }
    return std::nullopt;
}

std::shared_ptr<const WebRequest> WebRequests::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    const uint64_t id = _nextId++;
    _pending.emplace(id, request);
    if (_client) {
        _client->Get(id, request->Url());
    } else {
        _unsent.push_back(id);
    }
    return request;
}

void WebRequests::Poll() {
    _arrived.clear();
    if (_client)
        _client->Collect(_arrived);
    for (uint64_t id : _unsent) {
        WebResponse failed;
        failed.id = id;
        failed.error = "there is no network device";
        _arrived.push_back(std::move(failed));
    }
    _unsent.clear();
    for (WebResponse& response : _arrived) {
        auto found = _pending.find(response.id);
        // A response whose id is no longer pending is dropped.
        if (found == _pending.end())
            continue;
        // The pointer is moved out first because erase destroys the map's entry.
        std::shared_ptr<WebRequest> request = std::move(found->second);
        _pending.erase(found);
        request->_response = std::move(response);
        request->_done = true;
    }
    _arrived.clear();
}

}  // namespace nk
