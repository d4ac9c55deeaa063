/*
 * Runs web requests on one worker thread through curl's multi interface. Get queues a request and
 * wakes the worker, which starts it, gathers the answer in a Transfer and moves the finished
 * response to the list that Collect empties. The mutex guards both queues and the stop flag, while
 * the transfers belong to the worker alone.
 */
#include "platform/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace nk {
namespace {

// An answer's body is read up to this size; the rest is dropped.
constexpr size_t kMaxBodyBytes = 1 << 20;
// How long the worker sleeps at most when nothing happens; new requests wake it at once.
constexpr int kIdleWaitMs = 1000;

// Curl's global set-up is shared by the whole process, so all clients go through this one flag.
std::once_flag curlInitialised;

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// Curl keeps raw pointers to this object and its error buffer. It therefore lives on the heap,
// where growth of the running list does not move it, and must stay until its handle is finished.
struct CurlWebClient::Transfer {
    CURL* easy = nullptr;
    WebResponse response;
    std::string url;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        std::string& body = transfer->response.body;
        const size_t bytes = size * count;
        // The inner min keeps the unsigned subtraction from wrapping. With 1048000 bytes held, a
        // chunk of 1000 adds only the 576 that still fit.
        body.append(data, std::min(bytes, kMaxBodyBytes - std::min(body.size(), kMaxBodyBytes)));
        // The full size is reported even when bytes were dropped; a smaller number would make curl
        // fail the transfer.
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            // A new status line (after "100 Continue"): the headers before it were not the answer's.
            transfer->response.headers.clear();
            return bytes;
        }
        const size_t colon = line.find(':');
        // The blank line that closes the headers has no colon and is passed over here.
        if (colon == std::string_view::npos)
            return bytes;
        std::string name = Trimmed(line.substr(0, colon));
        // Upper case makes names comparable however the server spells them: "content-type" is
        // stored as "CONTENT-TYPE". A repeated header keeps an entry for each occurrence.
        for (char& c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        transfer->response.headers.emplace_back(std::move(name), Trimmed(line.substr(colon + 1)));
        return bytes;
    }
};

CurlWebClient::CurlWebClient(WebTimeouts timeouts) : _timeouts(timeouts) {
    std::call_once(curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (!_multi)
        throw std::runtime_error("the web client could not be set up");
    // The thread starts last because Run uses the multi handle at once.
    _worker = std::thread([this] { Run(); });
}

CurlWebClient::~CurlWebClient() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // The wake-up ends the worker's poll early; without it the join could wait up to a second. The
    // multi handle may only go once the worker has ended.
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
    _worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void CurlWebClient::Get(uint64_t id, const std::string& url) {
    {
        std::lock_guard lock(_mutex);
        _incoming.emplace_back(id, url);
    }
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void CurlWebClient::Collect(std::vector<WebResponse>& finished) {
    std::lock_guard lock(_mutex);
    for (WebResponse& response : _finished)
        finished.push_back(std::move(response));
    _finished.clear();
}

void CurlWebClient::Run() {
    CURLM* multi = static_cast<CURLM*>(_multi);
    std::vector<std::unique_ptr<Transfer>> running;
    std::vector<WebResponse> done;
    while (true) {
        std::deque<std::pair<uint64_t, std::string>> incoming;
        {
            std::lock_guard lock(_mutex);
            if (_stopping)
                break;
            // Taking the whole queue by swap keeps the lock short, so Get is not held up while
            // handles are set up.
            incoming.swap(_incoming);
        }
        for (auto& [id, url] : incoming) {
            auto transfer = std::make_unique<Transfer>();
            transfer->response.id = id;
            transfer->url = url;
            transfer->easy = curl_easy_init();
            if (!transfer->easy) {
                // A request that can't start still yields a response with its id, so the caller is
                // not left waiting.
                transfer->response.error = "the request could not be set up";
                done.push_back(std::move(transfer->response));
                continue;
            }
            CURL* easy = transfer->easy;
            curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            // Curl must not use signals for its timeouts in a process with several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // Certificates are checked against the system's authorities, and must name the host.
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _timeouts.connectMs);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, _timeouts.totalMs);
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
            // This pointer leads from a completion message back to its Transfer.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
            curl_multi_add_handle(multi, easy);
            running.push_back(std::move(transfer));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            curl_multi_remove_handle(multi, message->easy_handle);
            if (message->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
                transfer->response.status = int(status);
            } else {
                transfer->response.error = transfer->errorText[0] != '\0'
                                               ? std::string(transfer->errorText)
                                               : std::string(curl_easy_strerror(message->data.result));
                // Whatever part of the answer had arrived is dropped, so a failed response carries
                // just its id and error.
                transfer->response.status = 0;
                transfer->response.headers.clear();
                transfer->response.body.clear();
            }
            done.push_back(std::move(transfer->response));
            // Erasing destroys the Transfer and its easy handle, so the response has to be moved
            // out before.
            std::erase_if(running, [&](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; });
        }
        if (!done.empty()) {
            std::lock_guard lock(_mutex);
            for (WebResponse& response : done)
                _finished.push_back(std::move(response));
            done.clear();
        }
        // A wake-up sent before this call still makes it return at once, so a request queued since
        // the swap does not wait out the second.
        curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
    // Handles must leave the multi handle before the Transfer destructors clean them up.
    for (const std::unique_ptr<Transfer>& transfer : running)
        curl_multi_remove_handle(multi, transfer->easy);
}

}  // namespace nk
