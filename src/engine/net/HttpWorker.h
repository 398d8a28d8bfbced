#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/HttpResponse.h"

namespace engine {

/// One request as the worker carries it out.
struct HttpRequest {
    HttpRequestId id = 0;
    std::string url;
    bool isPost = false;
    /// Form variables of a POST, sent in this order.
    std::vector<std::pair<std::string, std::string>> form;
};

/// The network side of HttpClient: one thread that runs every transfer through a libcurl multi
/// handle. All its public calls are safe from any thread and return without waiting on the
/// network; the thread sleeps in curl_multi_poll and is woken when there is something to do.
class HttpWorker {
public:
    explicit HttpWorker(HttpLimits limits);
    /// Stops the thread and abandons the transfers in flight and the answers not yet taken.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void start(HttpRequest request);
    /// Abandons a request; if it has already finished, its answer is still handed out.
    void cancel(HttpRequestId id);
    /// Records an answer that failed before any network work, in arrival order with the others.
    void fail(HttpRequestId id, std::string error);
    /// Blocks the calling thread until an answer has arrived or the limit has passed; returns
    /// whether one is there.
    bool waitForArrival(std::chrono::milliseconds limit);
    /// The answers finished since the last call, in the order they finished.
    std::deque<HttpArrival> takeArrivals();

private:
    void run();

    const long timeoutMs_;
    const long connectTimeoutMs_;
    const std::size_t maxBodyBytes_;
    // Made before the thread and cleaned up after it, so that wake-ups from other threads always
    // find it; null when libcurl could not be set up, and then every request fails at once.
    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::deque<HttpRequest> pending_;
    std::vector<HttpRequestId> cancelled_;
    std::deque<HttpArrival> arrived_;
    std::condition_variable arrivedSignal_;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace engine
