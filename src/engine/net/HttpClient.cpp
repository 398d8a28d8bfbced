/*
 * Pairs requests with their callbacks on the game thread and leaves the transfers to the worker. A
 * request gets an id under which its callback is stored; the worker returns answers marked with
 * that id, and deliver() looks the callback up and runs it. A missing map entry is what marks a
 * request as cancelled.
 */
#include "engine/net/HttpClient.h"

#include <string_view>

#include "engine/net/HttpWorker.h"
#include "engine/net/WebAddress.h"

namespace engine {

HttpClient::HttpClient(double timeoutSeconds)
    : HttpClient(HttpLimits{timeoutSeconds, timeoutSeconds}) {}

HttpClient::HttpClient(HttpLimits limits) : worker_(std::make_unique<HttpWorker>(limits)) {}

// The worker stops first, abandoning its transfers; the callbacks then go without being called.
HttpClient::~HttpClient() { worker_.reset(); }

HttpRequestId HttpClient::get(std::string url, Callback onAnswer) {
    return send(std::move(url), false, {}, std::move(onAnswer));
}

HttpRequestId HttpClient::post(std::string url, Form form, Callback onAnswer) {
    return send(std::move(url), true, std::move(form), std::move(onAnswer));
}

HttpRequestId HttpClient::send(std::string url, bool isPost, Form form, Callback onAnswer) {
    HttpRequestId id = ++lastId_;
    callbacks_.emplace(id, std::move(onAnswer));
    if (!WebAddress::isWeb(url)) {
        worker_->fail(id, "request to \"" + url + "\" refused: only http and https are allowed");
    } else {
        worker_->start(HttpRequest{id, std::move(url), isPost, std::move(form)});
    }
    return id;
}

void HttpClient::cancel(HttpRequestId id) {
    // Erasing the callback is what cancels: an answer already waiting in ready_ or in the worker
    // then finds no entry in deliver() and is skipped.
    if (callbacks_.erase(id) == 0) return;
    worker_->cancel(id);
}

void HttpClient::deliver() {
    if (delivering_) return;
    delivering_ = true;
    // Clears the flag even when a callback throws; otherwise later calls would return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering_};

    for (HttpArrival& arrival : worker_->takeArrivals()) ready_.push_back(std::move(arrival));
    // Only the answers present now: whatever a callback causes waits for the next call.
    for (std::size_t count = ready_.size(); count > 0 && !ready_.empty(); --count) {
        HttpArrival arrival = std::move(ready_.front());
        ready_.pop_front();
        auto found = callbacks_.find(arrival.id);
        if (found == callbacks_.end()) continue;  // cancelled
        // Moved out and erased before the call, so the callback may send or cancel requests,
        // changing the map, without destroying itself while it runs.
        Callback callback = std::move(found->second);
        callbacks_.erase(found);
        if (callback) callback(arrival.response);
    }
}

bool HttpClient::waitForAnswer(std::chrono::milliseconds limit) {
    if (!ready_.empty()) return true;
    return worker_->waitForArrival(limit);
}

}  // namespace engine
