#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/net/HttpResponse.h"

namespace engine {

class HttpWorker;

/// HTTP requests answered on the game's thread. The game thread only hands requests over and
/// collects answers; one worker thread of the client does all the network work, so none of the
/// calls below ever waits on the network. Answers are held until deliver(), which the platform
/// calls once per frame tick, so a callback always runs at a tick on the thread that calls
/// deliver(), never on the worker.
///
/// Only http and https addresses are accepted; redirects are followed (a few at most) and TLS
/// certificates are always verified. Every failure is reported as an answer with ok = false, never
/// thrown and never reported synchronously.
///
/// The client is used from one thread (the game's).
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    /// `timeoutSeconds` bounds each whole transfer, connecting included.
    explicit HttpClient(double timeoutSeconds);
    explicit HttpClient(HttpLimits limits = {});
    /// Stops the worker and abandons the transfers in flight; callbacks of unanswered or
    /// undelivered requests are dropped without being called.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends a GET without variables.
    HttpRequestId get(std::string url, Callback onAnswer);
    /// Sends a POST of `form` as application/x-www-form-urlencoded, in the given order, names and
    /// values percent-escaped.
    HttpRequestId post(std::string url, Form form, Callback onAnswer);
    /// Abandons a request: its callback will never run. Unknown or delivered ids are ignored.
    void cancel(HttpRequestId id);
    /// Requests sent and neither delivered nor cancelled yet.
    std::size_t outstanding() const { return callbacks_.size(); }
    /// Runs the callbacks of the answers that arrived before this call, in the order they
    /// arrived. Callbacks may send and cancel requests; answers that arrive meanwhile, including
    /// immediate failures of requests sent by a callback, wait for the next call. A call made
    /// from inside a callback does nothing.
    void deliver();
    /// Blocks until an answer is there to deliver, or the limit of real time has passed; returns
    /// whether one is. Headless runs use it so that network latency costs no game time.
    bool waitForAnswer(std::chrono::milliseconds limit);

private:
    HttpRequestId send(std::string url, bool isPost, Form form, Callback onAnswer);

    std::unique_ptr<HttpWorker> worker_;
    // The callbacks of the requests still outstanding.
    std::unordered_map<HttpRequestId, Callback> callbacks_;
    // Answers taken from the worker and not yet delivered; kept here so that a callback that
    // throws loses none of the answers behind it.
    std::deque<HttpArrival> ready_;
    HttpRequestId lastId_ = 0;
    bool delivering_ = false;
};

}  // namespace engine
