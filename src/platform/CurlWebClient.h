#pragma once

#include "engine/app/Platform.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nk {

/// Time limits of a request, in milliseconds.
struct WebTimeouts {
    long connectMs = 4000;
    long totalMs = 8000;
};

/// Web requests through libcurl on one worker thread of its own, which runs every
/// request at once. Redirects are not followed and only http and https are spoken.
/// A request that gets no answer in time fails with curl's description of why.
/// Get and Collect may be called from any thread; destroying the client abandons the
/// requests still running.
class CurlWebClient : public WebClient {
public:
    explicit CurlWebClient(WebTimeouts timeouts = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Get(uint64_t id, const std::string& url) override;
    void Collect(std::vector<WebResponse>& finished) override;

private:
    struct Transfer;
    void Run();

    WebTimeouts _timeouts;
    void* _multi = nullptr;  // the curl multi handle, used by the worker only after start
    std::mutex _mutex;
    std::deque<std::pair<uint64_t, std::string>> _incoming;
    std::vector<WebResponse> _finished;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace nk
