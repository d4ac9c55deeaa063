/*
 * Checks that web requests finish only inside Poll, never within Get, with a scripted client in
 * place of the network. One test covers answers being matched to their requests, the other the two
 * ways of getting no answer.
 */
#include "engine/app/WebRequests.h"

#include "engine/app/NullPlatform.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

// Only a URL ending in "/a" gets a 302 with headers; others get a bare 200. The header names are
// upper case so that the lookup of "location" proves that case is ignored.
WebResponse Redirect(const std::string& url) {
    WebResponse response;
    response.status = url.ends_with("/a") ? 302 : 200;
    if (response.status == 302)
        response.headers = {{"CONTENT-TYPE", "text/html"}, {"LOCATION", "https://example.org/x"}};
    return response;
}

TEST(WebRequestsTest, AnswersArriveOnALaterPollAndReachTheirOwnRequests) {
    NullWebClient client;
    client.SetResponder(Redirect);
    WebRequests requests(&client);
    auto a = requests.Get("http://host/a");
    auto b = requests.Get("http://host/b");
    EXPECT_FALSE(a->IsDone());
    EXPECT_EQ(requests.PendingCount(), 2u);

    // While the client holds its answers, a poll must leave the request pending and not fail it.
    client.SetHeld(true);
    requests.Poll();
    EXPECT_FALSE(a->IsDone());

    client.SetHeld(false);
    requests.Poll();
    ASSERT_TRUE(a->IsDone() && b->IsDone());
    EXPECT_EQ(requests.PendingCount(), 0u);
    EXPECT_FALSE(a->Failed());
    EXPECT_EQ(a->Status(), 302);
    EXPECT_EQ(a->Header("location"), "https://example.org/x");
    EXPECT_EQ(b->Status(), 200);
    EXPECT_EQ(b->Header("LOCATION"), std::nullopt);
    EXPECT_EQ(client.RequestedUrls(), (std::vector<std::string>{"http://host/a", "http://host/b"}));
}

TEST(WebRequestsTest, WithoutAnAnswerOrADeviceARequestFailsOnTheNextPoll) {
    NullWebClient client;
    WebRequests unanswered(&client);
    WebRequests noDevice(nullptr);
    // A client with no responder and a null client must look alike to the caller: pending at
    // first, then failed with a message and status 0.
    for (WebRequests* requests : {&unanswered, &noDevice}) {
        auto request = requests->Get("http://host/");
        EXPECT_FALSE(request->IsDone());
        requests->Poll();
        EXPECT_TRUE(request->Failed());
        EXPECT_FALSE(request->Error().empty());
        EXPECT_EQ(request->Status(), 0);
    }
}

}  // namespace
}  // namespace nk
