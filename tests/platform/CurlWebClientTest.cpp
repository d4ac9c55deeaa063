/*
 * Runs the web client against a small server on the loopback address, so no outside network is
 * needed. A test starts a request with Get under an id of its choice and polls with AwaitAnswer
 * until Collect delivers the answer with that id. One test covers an answer that must be handed
 * over unchanged, the other the ways in which a request ends without one.
 */
#include "platform/CurlWebClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace nk {
namespace {

/// A one-thread web server on the loopback address that gives every request the same
/// answer, or none at all, and counts the requests it reads.
class CurlTestServer {
public:
    /// `answer` is sent as it is; empty: the connection is held open without a word.
    explicit CurlTestServer(std::string answer) : _answer(std::move(answer)) {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0, so the system picks a free one; getsockname below tells which.
        // Servers can thus run side by side without agreeing on a port.
        bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_socket, 8);
        socklen_t length = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, when the socket is listening and all other members are set, since Serve
        // uses them from its own thread.
        _thread = std::thread([this] { Serve(); });
    }
    // The flag is set before the shutdown, which wakes a thread waiting in accept. The join comes
    // last, so the thread has ended before the members it uses are destroyed.
    ~CurlTestServer() {
        _stopping = true;
        shutdown(_socket, SHUT_RDWR);
        close(_socket);
        _thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int Requests() const { return _requests; }

private:
    // Handles one connection at a time and ends when accept fails, which is how the destructor
    // stops it.
    void Serve() {
        while (!_stopping) {
            int connection = accept(_socket, nullptr, nullptr);
            if (connection < 0)
                return;
            std::string request;
            char buffer[1024];
            // A request may arrive in several pieces, so it is read up to the blank line that ends
            // its headers.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
            }
            // Counts a connection that closed before its headers were complete as well.
            ++_requests;
            if (_answer.empty()) {
                // Held until the client gives up.
                while (!_stopping && recv(connection, buffer, sizeof buffer, 0) > 0) {
                }
            } else {
                // MSG_NOSIGNAL turns a connection already closed by the client into an error
                // result; otherwise SIGPIPE could end the test process.
                send(connection, _answer.data(), _answer.size(), MSG_NOSIGNAL);
            }
            close(connection);
        }
    }

    std::string _answer;
    int _socket = -1;
    int _port = 0;
    // Atomic, because the server thread writes it while the test reads it.
    std::atomic<int> _requests = 0;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

/// Collects until the answer with `id` arrives, for at most `limit`.
std::optional<WebResponse> AwaitAnswer(CurlWebClient& client, uint64_t id,
                                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    std::vector<WebResponse> answers;
    while (std::chrono::steady_clock::now() < end) {
        client.Collect(answers);
        // Answers with other ids are passed over.
        for (WebResponse& answer : answers) {
            if (answer.id == id)
                return std::move(answer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reached when the limit has passed, so a missing answer fails the test instead of blocking
    // it.
    return std::nullopt;
}

TEST(CurlWebClientTest, HandsBackARedirectWithItsLocationInsteadOfFollowingIt) {
    CurlTestServer server(
        "HTTP/1.1 302 Found\r\nLocation: https://example.org/page\r\nContent-Length: 2\r\n"
        "Connection: close\r\n\r\nok");
    CurlWebClient client;
    client.Get(7, server.Url("/redirect?ac=up"));
    std::optional<WebResponse> answer = AwaitAnswer(client, 7);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error, "");
    EXPECT_EQ(answer->status, 302);
    bool found = false;
    // The header name is expected in capitals, although the server sends "Location".
    for (const auto& [name, value] : answer->headers)
        found |= name == "LOCATION" && value == "https://example.org/page";
    EXPECT_TRUE(found);
    EXPECT_EQ(answer->body, "ok");
    // A single request shows that the client neither repeated it nor came back to this server.
    EXPECT_EQ(server.Requests(), 1);
}

TEST(CurlWebClientTest, FailsWithAReasonWhenNoAnswerCanCome) {
    // Declared before the client and so destroyed after it: the held connection must be closed by
    // then for the server's thread to end.
    CurlTestServer silent("");
    int closedPort = 0;
    {
        // Lives for this block alone. Its port was free to bind and has no listener afterwards, so
        // a connection to it is refused.
        CurlTestServer gone("x");
        closedPort = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
    }
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/"},
        {"another scheme", "file:///etc/hostname"},
        {"no answer in time", silent.Url("/")},
    };
    // Half a second keeps the silent case short; the client has to give up by itself, since that
    // server sends nothing.
    CurlWebClient client(WebTimeouts{.connectMs = 500, .totalMs = 500});
    uint64_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto start = std::chrono::steady_clock::now();
        client.Get(id, c.url);
        // The increment yields the old value, so this waits for the request just sent and leaves a
        // new id for the next row.
        std::optional<WebResponse> answer = AwaitAnswer(client, id++);
        ASSERT_TRUE(answer);
        EXPECT_NE(answer->error, "");
        EXPECT_EQ(answer->status, 0);
        // Above the half-second timeout with room for a slow machine, yet far below the ten
        // seconds that AwaitAnswer would wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
}

}  // namespace
}  // namespace nk
