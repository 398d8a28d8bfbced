/*
 * Tests the HTTP client against a real httplib server on a loopback port, run by a listener thread
 * for each test. The client hands answers to callbacks only inside deliver(), so the tests keep
 * calling it until a condition holds or a limit passes. Requests under /gate/ block in their
 * handler until the test opens the named gate, which fixes the order of events across threads
 * without guessing at delays. Addresses with a scheme the client refuses, such as "bad:first",
 * fail without the network and so give answers that are ready at the next deliver().
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

/// Requests to /gate/NAME are held on the server until the test opens gate NAME, so a test
/// controls when, and in which order, answers leave the server.
class Gates {
public:
    /// Called by the handler: waits until the gate is opened; false if it had to give up.
    bool pass(const std::string& name) {
        std::unique_lock lock(mutex_);
        // Announced before the wait, so that waitReached can see a request that is still being
        // held.
        reached_.insert(name);
        changed_.notify_all();
        // The condition is checked before sleeping, so a gate opened early lets the request
        // straight through, and the mutex is released while waiting, so open() can get in. After
        // 10 s the result is false, which keeps a gate nobody opens from holding its handler for
        // ever.
        bool opened =
            changed_.wait_for(lock, 10s, [&] { return everything_ || open_.count(name) > 0; });
        outcomes_[name] = opened;
        changed_.notify_all();
        return opened;
    }
    void open(const std::string& name) {
        std::lock_guard lock(mutex_);
        // The name stays in the set, so the gate remains open for later requests of the same name.
        open_.insert(name);
        changed_.notify_all();
    }
    /// Lets every held request through, and every later one pass at once.
    void openAll() {
        std::lock_guard lock(mutex_);
        everything_ = true;
        changed_.notify_all();
    }
    /// Waits (bounded) until a request has reached the gate on the server.
    bool waitReached(const std::string& name) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return reached_.count(name) > 0; });
    }
    /// Waits (bounded) until the handler of the gate has finished; true if it was let through.
    std::optional<bool> waitOutcome(const std::string& name) {
        std::unique_lock lock(mutex_);
        // The 15 s outlast the 10 s that pass() waits, so a handler that gave up is still seen
        // here, as false. An empty result means that no handler of that name finished in time.
        if (!changed_.wait_for(lock, 15s, [&] { return outcomes_.count(name) > 0; })) return {};
        return outcomes_[name];
    }

private:
    // Guards the sets, the map and the flag below, which the test thread and the server's handler
    // threads share.
    std::mutex mutex_;
    // Serves every kind of change, so each waiter tests its own condition and changes go out with
    // notify_all; notify_one could wake a thread that waits for something else.
    std::condition_variable changed_;
    std::set<std::string> reached_;
    std::set<std::string> open_;
    std::map<std::string, bool> outcomes_;
    bool everything_ = false;
};

/// Runs deliver() with short pauses until `done` holds or a generous limit has passed.
template <typename Done>
bool deliverUntil(HttpClient& client, Done done, std::chrono::milliseconds limit = 5s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Callbacks run in here, on the thread that then asks `done`, so tests can let them write
        // to plain local variables without a lock.
        client.deliver();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

/// A port on 127.0.0.1 that nobody listens on: bound by us, then closed.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below writes its number back into the
    // same structure.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The tests run left to right and stop at the first failure, so neither call sees a bad
    // descriptor. The result is then -1, which callers must check.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

/// Waits (bounded) until a server started on another thread runs: stopping it before then would
/// leave its thread waiting for connections for ever.
bool untilRunning(const httplib::Server& server) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return server.is_running();
}

// Sets up the routes and must run before the server listens. The gate handler keeps a reference to
// `gates`, which therefore has to outlive the server.
void serve(httplib::Server& server, Gates& gates) {
    server.set_tcp_nodelay(true);
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello from the test server", "text/plain");
    });
    // Echoes what a form reader sees: the content type, the raw body, then each variable as
    // "name<TAB>value" on a line of its own.
    server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        // Shows the body twice: raw, to check how the client escaped it, and through httplib's
        // decoded params, to check what a server reads out of it.
        std::string echo = "type:" + req.get_header_value("Content-Type") + "\n";
        echo += "raw:" + req.body + "\n";
        for (const auto& [name, value] : req.params) echo += name + "\t" + value + "\n";
        res.set_content(echo, "text/plain");
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // matches[0] is the whole path and matches[1] the digits, so /status/404 answers with
        // status 404 and the text "status page 404".
        res.status = std::stoi(req.matches[1]);
        res.set_content("status page " + std::string(req.matches[1]), "text/plain");
    });
    server.Get("/redirect",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.Get(R"(/gate/(\w+))", [&gates](const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        // Blocks only the server thread that handles this request; httplib serves other
        // connections from a pool, so /hello still answers meanwhile.
        bool opened = gates.pass(name);
        res.set_content((opened ? "through " : "gave up ") + name, "text/plain");
    });
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        serve(server_, gates_);
        // Binding here, before the listener thread starts, makes the port known by the time SetUp
        // returns, so url() can be used at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        ASSERT_TRUE(untilRunning(server_));
    }
    void TearDown() override {
        // Must come before stop and join: a handler still held at a gate would delay the end of
        // the listener by up to 10 s.
        gates_.openAll();
        server_.stop();
        // GoogleTest runs TearDown even when SetUp failed, and then the thread may never have been
        // started.
        if (listener_.joinable()) listener_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Declared before the server, whose handlers refer to it, so it is destroyed after it.
    Gates gates_;
    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
};

// Reads the /form echo back into a map. Only lines with a tab count, which skips the "type:" and
// "raw:" lines, and the first tab splits name from value. A name that comes twice keeps its last
// value.
std::map<std::string, std::string> echoedVariables(const std::string& echo) {
    std::map<std::string, std::string> variables;
    std::size_t start = 0;
    while (start < echo.size()) {
        std::size_t end = echo.find('\n', start);
        std::string line = echo.substr(start, end - start);
        // Without a final newline `end` is npos, and npos + 1 wraps to 0, which would start the
        // loop over; going to the end of the text stops it.
        start = end == std::string::npos ? echo.size() : end + 1;
        std::size_t tab = line.find('\t');
        if (tab != std::string::npos) variables[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return variables;
}

// Finds the prefix only at the start of a line and returns the rest of that line. In
// "type:x\nraw:v=1\n" the search for "raw:" hits the newline at 6, so `at` is 7, `end` is 14 and
// the result has 14 - 7 - 4 = 3 characters, "v=1".
std::string echoedLine(const std::string& echo, const std::string& prefix) {
    std::size_t at = echo.find("\n" + prefix);
    at = echo.starts_with(prefix) ? 0 : (at == std::string::npos ? at : at + 1);
    // Returned as text so that a failed comparison says which line was absent.
    if (at == std::string::npos) return "<missing " + prefix + ">";
    std::size_t end = echo.find('\n', at);
    return echo.substr(at + prefix.size(), end - at - prefix.size());
}

}  // namespace

TEST_F(HttpClientTest, GetAnswersOnlyInsideDeliverOnTheCallingThread) {
    HttpClient client;
    std::optional<HttpResponse> answer;
    std::thread::id answeredOn;
    client.get(url("/hello"), [&](const HttpResponse& response) {
        answer = response;
        answeredOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(answer) << "answered inside get()";

    // Between two calls of deliver() the answer must never appear by itself.
    bool arrivedOutsideDeliver = false;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
        // Placed between the sleep and deliver(): an answer seen here for the first time was set
        // while this thread slept.
        if (answer) arrivedOutsideDeliver = true;
        client.deliver();
    }
    // ASSERT, because the lines below read through the optional; an empty one has to end the test
    // here.
    ASSERT_TRUE(answer) << "no answer within the limit";
    EXPECT_FALSE(arrivedOutsideDeliver);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "hello from the test server");
    EXPECT_EQ(answer->error, "");
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    HttpClient client;
    std::optional<HttpResponse> answer;
    client.get(url("/redirect"), [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->status, 200);
    // The text of /hello together with status 200 shows that the target was fetched, not the
    // redirect itself.
    EXPECT_EQ(answer->body, "hello from the test server");
}

TEST_F(HttpClientTest, PostedFormValuesArriveIntact) {
    HttpClient client;
    // Each value would change under a missed or doubled escape: a bare + reads as a blank, a bare
    // & or = splits the pair, and 100%25 decoded once too often loses its 25.
    const HttpClient::Form form = {
        {"plus", "a+b"},
        {"equals", "="},
        {"ampersand", "&"},
        {"blanks", " two  blanks and ends "},
        {"chinese", "六颗石头，中文"},
        {"percent", "100%25 %"},
        {"name with & and =", "x=1&y=2"},
        {"empty", ""},
    };
    std::optional<HttpResponse> answer;
    client.post(url("/form"), form, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok) << answer->error;

    std::map<std::string, std::string> received = echoedVariables(answer->body);
    for (const auto& [name, value] : form) {
        SCOPED_TRACE(name);
        ASSERT_EQ(received.count(name), 1u) << answer->body;
        EXPECT_EQ(received[name], value);
    }
    // Equal counts show that nothing split off, such as a variable y out of "x=1&y=2".
    EXPECT_EQ(received.size(), form.size());
    EXPECT_EQ(echoedLine(answer->body, "type:"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, PostedFormKeepsItsOrderAndEscapesEverythingReserved) {
    HttpClient client;
    std::optional<HttpResponse> answer;
    client.post(url("/form"), {{"v", "1.4"}, {"data", "a+b c/d"}},
                [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok) << answer->error;
    // The blank becomes %20 and not +, while + and / become %2B and %2F. v comes before data
    // although data sorts first, so the order is the caller's.
    EXPECT_EQ(echoedLine(answer->body, "raw:"), "v=1.4&data=a%2Bb%20c%2Fd");
}

TEST_F(HttpClientTest, ErrorStatusesFailWithTheStatus) {
    HttpClient client;
    // 200, 299 and 300 (a redirect without a location) pin both edges of the success range.
    for (int status : {200, 299, 300, 404, 500}) {
        SCOPED_TRACE(status);
        // Made anew for each status; an answer left from the last round would end deliverUntil at
        // once.
        std::optional<HttpResponse> answer;
        client.get(url("/status/" + std::to_string(status)),
                   [&](const HttpResponse& r) { answer = r; });
        ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->status, status);
        // A 300 with nowhere to go arrives as an ordinary answer and counts as a failure, like 404
        // and 500.
        if (status < 300) {
            EXPECT_TRUE(answer->ok) << answer->error;
            EXPECT_EQ(answer->error, "");
        } else {
            EXPECT_FALSE(answer->ok);
            EXPECT_NE(answer->error.find(std::to_string(status)), std::string::npos)
                << answer->error;
            // The message must fit on one line. The body is passed on even for a failure, so a
            // caller can still read the server's error page.
            EXPECT_EQ(answer->error.find('\n'), std::string::npos);
            EXPECT_EQ(answer->body, "status page " + std::to_string(status));
        }
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithAnError) {
    int port = closedPort();
    ASSERT_GT(port, 0);
    HttpClient client;
    std::optional<HttpResponse> answer;
    client.post("http://127.0.0.1:" + std::to_string(port) + "/form", {{"v", "1"}},
                [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    // Status 0 means that no HTTP answer came at all, unlike a 404, where the status is the
    // server's own.
    EXPECT_EQ(answer->status, 0);
    EXPECT_FALSE(answer->error.empty());
    EXPECT_EQ(answer->error.find('\n'), std::string::npos);
}

TEST_F(HttpClientTest, SlowServerFailsWithATimeout) {
    // The limit is 0.3 s. The gate opens only in TearDown and its handler would hold on for 10 s,
    // longer than the 5 s of deliverUntil, so only the client's own timeout can end this request
    // in time.
    HttpClient client(0.3);
    std::optional<HttpResponse> answer;
    client.get(url("/gate/never"), [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 0);
    // Leaves out the first letter so that "Timeout" and "timeout" both match.
    EXPECT_NE(answer->error.find("imeout"), std::string::npos) << answer->error;
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    // A TLS server with a freshly made self-signed certificate: verification must reject it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from a minute ago until an hour from now, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same and the key below signs its own certificate, which makes it
    // self-signed.
    X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
    X509_set_pubkey(certificate, key);
    // Comes last because the signature covers the fields set above. X509_sign returns the
    // signature's size, or 0 on failure.
    ASSERT_GT(X509_sign(certificate, key, EVP_sha256()), 0);

    httplib::SSLServer tls(certificate, key);
    // OpenSSL counts references and the server's context holds its own, so these two can be
    // released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("should not be read", "text/plain");
    });
    int port = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { tls.listen_after_bind(); });
    // EXPECT and not ASSERT: returning here would destroy a thread that is still joinable, which
    // ends the whole program.
    EXPECT_TRUE(untilRunning(tls));

    HttpClient client;
    std::optional<HttpResponse> answer;
    client.get("https://127.0.0.1:" + std::to_string(port) + "/hello",
               [&](const HttpResponse& r) { answer = r; });
    // Only noted here and asserted after the join, so that the listener is stopped even when no
    // answer came.
    bool answered = deliverUntil(client, [&] { return answer.has_value(); });
    tls.stop();
    listener.join();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(answer->body, "");
    EXPECT_FALSE(answer->error.empty());
}

TEST_F(HttpClientTest, AddressesOtherThanWebOnesFailAtTheNextDeliver) {
    HttpClient client;
    const std::string local = "127.0.0.1:" + std::to_string(port_) + "/hello";
    const std::vector<std::string> refused = {
        "ftp://" + local,      "file:///etc/hostname", "", local, "gopher://" + local,
        "javascript:alert(1)", "httpx://" + local};
    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        std::optional<HttpResponse> answer;
        client.get(address, [&](const HttpResponse& r) { answer = r; });
        // The failure must wait for deliver() like any other answer, so a callback never runs
        // before get() has returned its id.
        EXPECT_FALSE(answer) << "failed synchronously";
        EXPECT_EQ(client.outstanding(), 1u);
        client.deliver();
        ASSERT_TRUE(answer) << "not failed at the next deliver";
        EXPECT_FALSE(answer->ok);
        EXPECT_EQ(answer->status, 0);
        EXPECT_FALSE(answer->error.empty());
        EXPECT_EQ(client.outstanding(), 0u);
    }
}

TEST_F(HttpClientTest, UpperCaseSchemeIsAccepted) {
    HttpClient client;
    std::optional<HttpResponse> answer;
    client.get("HTTP://127.0.0.1:" + std::to_string(port_) + "/hello",
               [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok) << answer->error;
}

TEST_F(HttpClientTest, CancelledRequestsNeverAnswer) {
    HttpClient client;
    bool anyCancelledRan = false;
    auto mustNotRun = [&](const HttpResponse&) { anyCancelledRan = true; };

    // Cancelled while its answer waits to be delivered.
    HttpRequestId arrived = client.get("nope://x", mustNotRun);
    client.cancel(arrived);
    EXPECT_EQ(client.outstanding(), 0u);
    client.deliver();

    // Cancelled right after sending, and cancelled while the server holds it.
    client.cancel(client.get(url("/hello"), mustNotRun));
    HttpRequestId held = client.get(url("/gate/held"), mustNotRun);
    // Makes sure that the next cancel hits a request the server is holding and not one still on
    // its way.
    ASSERT_TRUE(gates_.waitReached("held"));
    client.cancel(held);
    client.cancel(held);         // twice is harmless
    client.cancel(held + 1000);  // unknown ids are ignored
    EXPECT_EQ(client.outstanding(), 0u);
    gates_.open("held");

    // A request sent afterwards still works, and by its answer the others have had their time.
    std::optional<HttpResponse> later;
    client.get(url("/hello"), [&](const HttpResponse& r) { later = r; });
    ASSERT_TRUE(deliverUntil(client, [&] { return later.has_value(); }));
    EXPECT_TRUE(later->ok) << later->error;
    // The gate was opened only a moment ago, so this gives a late answer to the held request some
    // 20 ms more to show up.
    for (int i = 0; i < 20; ++i) {
        client.deliver();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(anyCancelledRan);
    EXPECT_EQ(client.outstanding(), 0u);
}

TEST_F(HttpClientTest, OutstandingCountsUntilDelivered) {
    HttpClient client;
    EXPECT_EQ(client.outstanding(), 0u);
    std::vector<std::size_t> seenInside;
    // Records the count as a callback sees it: 1 in the first, where the held request remains, and
    // 0 in the second.
    auto note = [&](const HttpResponse&) { seenInside.push_back(client.outstanding()); };
    client.get(url("/hello"), note);
    client.get(url("/gate/late"), note);
    EXPECT_EQ(client.outstanding(), 2u);
    ASSERT_TRUE(deliverUntil(client, [&] { return seenInside.size() == 1; }));
    EXPECT_EQ(client.outstanding(), 1u) << "the held request is still out";
    gates_.open("late");
    ASSERT_TRUE(deliverUntil(client, [&] { return seenInside.size() == 2; }));
    // Inside its own callback a request no longer counts.
    EXPECT_EQ(seenInside, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(client.outstanding(), 0u);
}

TEST_F(HttpClientTest, AnswersComeInTheOrderTheyArrived) {
    HttpClient client;
    std::vector<std::string> order;
    client.get(url("/gate/first"), [&](const HttpResponse&) { order.push_back("sent first"); });
    client.get(url("/hello"), [&](const HttpResponse&) { order.push_back("sent second"); });
    // Only /hello can answer while the gate is shut, so the request sent second is bound to arrive
    // first.
    ASSERT_TRUE(deliverUntil(client, [&] { return !order.empty(); }));
    gates_.open("first");
    ASSERT_TRUE(deliverUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"sent second", "sent first"}));

    // Several answers waiting at once come out in one deliver, in arrival order.
    order.clear();
    for (const char* name : {"a", "b", "c", "d"}) {
        // `name` is captured by value because the loop variable is gone by the time the callbacks
        // run; it points at a string literal, which lasts.
        client.get(std::string("bad:") + name,
                   [&order, name](const HttpResponse&) { order.push_back(name); });
    }
    client.deliver();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(HttpClientTest, CallbacksMaySendAndCancelWhileDelivering) {
    HttpClient client;
    std::vector<std::string> ran;
    // Captured by reference, since the id exists only once the second get() returns; the first
    // callback reads it later, inside deliver().
    HttpRequestId victim = 0;
    client.get("bad:first", [&](const HttpResponse&) {
        ran.push_back("first");
        client.cancel(victim);
        client.get("bad:started", [&](const HttpResponse&) { ran.push_back("started"); });
    });
    victim = client.get("bad:victim", [&](const HttpResponse&) { ran.push_back("victim"); });

    // Two answers are waiting when this pass starts. The first callback cancels the second, which
    // is already due, and sends a new request that must wait for the next pass, so only "first"
    // runs and one request stays outstanding.
    client.deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}))
        << "a cancelled answer ran, or a new one was delivered in the same pass";
    EXPECT_EQ(client.outstanding(), 1u);
    client.deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "started"}));

    // A chain over the network: the answer to a GET sends a POST.
    std::optional<HttpResponse> second;
    client.get(url("/hello"), [&](const HttpResponse& first) {
        client.post(url("/form"), {{"after", first.body}},
                    [&](const HttpResponse& r) { second = r; });
    });
    ASSERT_TRUE(deliverUntil(client, [&] { return second.has_value(); }));
    ASSERT_TRUE(second->ok) << second->error;
    EXPECT_EQ(echoedVariables(second->body)["after"], "hello from the test server");
}

TEST_F(HttpClientTest, DeliverInsideACallbackDoesNothing) {
    HttpClient client;
    std::vector<std::string> ran;
    client.get("bad:outer", [&](const HttpResponse&) {
        client.get("bad:inner", [&](const HttpResponse&) { ran.push_back("inner"); });
        // Must return without running anything: neither "next", which is already due, nor "inner",
        // sent just above, may run in the middle of "outer".
        client.deliver();
        ran.push_back("outer");
    });
    client.get("bad:next", [&](const HttpResponse&) { ran.push_back("next"); });
    // The first pass runs "outer" and "next"; "inner" was added during it and comes in the second.
    client.deliver();
    client.deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "next", "inner"}));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsEverythingUnanswered) {
    bool ran = false;
    {
        HttpClient client;
        client.get(url("/gate/abandoned"), [&](const HttpResponse&) { ran = true; });
        client.post(url("/form"), {{"v", "1"}}, [&](const HttpResponse&) { ran = true; });
        client.get("bad:undelivered", [&](const HttpResponse&) { ran = true; });
        // Makes sure that the server is holding the first request when the client is destroyed at
        // the end of this block.
        ASSERT_TRUE(gates_.waitReached("abandoned"));
    }
    EXPECT_FALSE(ran);
    // The destructor returned without waiting for the held answer.
    gates_.open("abandoned");
    // Had the destructor waited for the answer, the gate would have stayed shut until pass() gave
    // up after 10 s and recorded false. True means that the gate was opened in time, after the
    // client had gone.
    std::optional<bool> letThrough = gates_.waitOutcome("abandoned");
    ASSERT_TRUE(letThrough.has_value());
    EXPECT_TRUE(*letThrough) << "the destructor waited until the server gave up";
}

TEST_F(HttpClientTest, ClientsComeAndGoWhileOthersWork) {
    // Two clients side by side, made and destroyed in turn, must not disturb each other.
    HttpClient keeper;
    std::optional<HttpResponse> kept;
    keeper.get(url("/gate/keeper"), [&](const HttpResponse& r) { kept = r; });
    for (int i = 0; i < 5; ++i) {
        // Built and destroyed in each round while the other client's request hangs at its gate, so
        // ending one client must leave the pending work of another alone.
        HttpClient passing;
        std::optional<HttpResponse> answer;
        passing.get(url("/hello"), [&](const HttpResponse& r) { answer = r; });
        ASSERT_TRUE(deliverUntil(passing, [&] { return answer.has_value(); }));
        EXPECT_TRUE(answer->ok) << answer->error;
    }
    gates_.open("keeper");
    ASSERT_TRUE(deliverUntil(keeper, [&] { return kept.has_value(); }));
    EXPECT_TRUE(kept->ok) << kept->error;
    EXPECT_EQ(kept->body, "through keeper");
}

TEST_F(HttpClientTest, WaitingForAnAnswerBlocksUntilOneIsThereToDeliver) {
    HttpClient client;
    EXPECT_FALSE(client.waitForAnswer(std::chrono::milliseconds(1)))
        << "nothing asked, nothing to wait for";
    std::optional<HttpResponse> answer;
    client.get(url("/hello"), [&](const HttpResponse& r) { answer = r; });
    // The 10 s are only an upper bound. True promises that an answer is ready, which is why the
    // single deliver() below is enough.
    ASSERT_TRUE(client.waitForAnswer(std::chrono::seconds(10)));
    EXPECT_FALSE(answer) << "waiting does not deliver";
    client.deliver();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(client.outstanding(), 0u);
}
