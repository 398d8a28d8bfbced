/*
 * Runs HTTP transfers on one thread with libcurl's multi interface. The game thread puts requests
 * and cancellations into queues under mutex_ and wakes the worker; run() takes both queues, starts
 * and drops transfers, lets libcurl advance them, and puts finished answers into arrived_ for the
 * game thread to collect. Apart from wakeups, the multi handle is used by the worker thread while
 * that thread runs, and the destructor frees it after joining. Failures of any kind become answers
 * carrying an error text.
 */
#include "engine/net/HttpWorker.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// A few redirects are normal (http to https, a moved page); more means a loop.
constexpr long kMaxRedirects = 5;

// libcurl must be set up once per process before any handle is made. It is never torn down:
// curl_global_cleanup would race with other clients still alive, and its memory stays reachable.
bool curlReady() {
    static std::once_flag once;
    static bool ready = false;
    // Several clients may be created at once, and call_once lets one of them do the setup while
    // the others wait. A failure is kept, so later workers do not try again.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

/// One transfer in flight: the easy handle and everything it points to.
struct Transfer {
    HttpRequestId id = 0;
    std::string url;
    // The handle holds the addresses of this object, its body collector's argument and errorText,
    // so a Transfer must stay at one address while the handle lives.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list and to errorText.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // Counts the bytes after decompression, as libcurl passes them on here. With a limit of
    // 1048576, a body of exactly that size is accepted and one more byte aborts the transfer.
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::string escaped(CURL* easy, const std::string& text) {
    char* raw = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!raw) return {};
    std::string result(raw);
    curl_free(raw);
    return result;
}

// Builds the form body in the given order: the pairs name = "a b" and n = "1&2" become
// name=a%20b&n=1%262. Escaping keeps an & or = inside a value from being read as a separator.
std::string encodeForm(CURL* easy, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string encoded;
    for (const auto& [name, value] : form) {
        if (!encoded.empty()) encoded += '&';
        encoded += escaped(easy, name);
        encoded += '=';
        encoded += escaped(easy, value);
    }
    return encoded;
}

/// Keeps an error on one line, whatever libcurl or the server put in it.
std::string oneLine(std::string text) {
    // Each line-break character becomes one space and spaces at the end are cut, so "a\r\nb\n"
    // becomes "a  b", with two spaces.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

/// Sets up the easy handle of `transfer`; false if libcurl refused an option.
bool prepare(Transfer& transfer, const HttpRequest& request, long timeoutMs,
             long connectTimeoutMs) {
    CURL* easy = transfer.easy;
    bool ok = true;
    // Remembers any refusal, so the options can be set in a row and checked once at the end.
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
    // Signals cannot be used for timeouts in a program with threads.
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectTimeoutMs, timeoutMs)));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects));
    // Neither the address nor any redirect may lead to another protocol (file:, ftp: ...).
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    // Certificates are always checked; these are libcurl's defaults, stated so nobody drops them.
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    if (request.isPost) {
        // This string ends with the block, so libcurl is told to copy it. The size is set before
        // the copy because libcurl uses it to know how much to copy.
        std::string encoded = encodeForm(easy, request.form);
        transfer.headers =
            curl_slist_append(transfer.headers, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip for larger forms.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        if (!transfer.headers) return false;
        set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers));
        set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(encoded.size())));
        set(curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, encoded.c_str()));
    }
    return ok;
}

HttpResponse responseOf(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    // Tested first, since collectBody() stops an oversized answer by causing a write error, and
    // the general branch below would then hide the real reason. The status may still be 200 here
    // while ok stays false.
    if (transfer.tooLarge) {
        response.error = "answer from " + transfer.url + " is larger than " +
                         std::to_string(transfer.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        std::string detail = transfer.errorText[0] ? transfer.errorText : "";
        response.error = "request to " + transfer.url + " failed: " + curl_easy_strerror(result);
        if (!detail.empty()) response.error += " (" + detail + ")";
    } else if (response.status < 200 || response.status > 299) {
        response.error =
            "request to " + transfer.url + " answered HTTP " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    response.error = oneLine(std::move(response.error));
    return response;
}

}  // namespace

// Limits are turned into whole milliseconds and are at least 1: 15 seconds give 15000, while
// 0.0002 seconds would round to 0, which libcurl takes as no limit on the whole transfer.
HttpWorker::HttpWorker(HttpLimits limits)
    : timeoutMs_(std::max(1L, std::lround(limits.totalSeconds * 1000.0))),
      connectTimeoutMs_(std::max(1L, std::lround(limits.connectSeconds * 1000.0))),
      maxBodyBytes_(limits.maxBodyBytes) {
    // Leaving early means there is no thread and multi_ stays null; start() then answers requests
    // with a failure.
    if (!curlReady()) return;
    multi_ = curl_multi_init();
    if (!multi_) return;
    thread_ = std::thread([this] { run(); });
}

// The order matters: set the flag under the lock, wake the worker from its poll, join it, and free
// the multi handle last, because run() uses it until it returns.
HttpWorker::~HttpWorker() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
    }
    if (multi_) curl_multi_cleanup(multi_);
}

void HttpWorker::start(HttpRequest request) {
    if (!multi_) {
        fail(request.id,
             "request to " + request.url + " failed: the network library is unavailable");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(request));
    }
    // If the worker is not polling yet, the wakeup makes its next poll return at once, so a
    // request queued just before the poll is not left waiting.
    curl_multi_wakeup(multi_);
}

void HttpWorker::cancel(HttpRequestId id) {
    {
        std::lock_guard lock(mutex_);
        auto waiting = std::find_if(pending_.begin(), pending_.end(),
                                    [id](const HttpRequest& r) { return r.id == id; });
        // A request the worker has not taken yet is removed here and never reaches the network.
        if (waiting != pending_.end()) {
            pending_.erase(waiting);
            return;
        }
        // The request may be in flight or already finished; the worker ignores an id it does not
        // hold.
        cancelled_.push_back(id);
    }
    if (multi_) curl_multi_wakeup(multi_);
}

// Called from the game thread and from run(), so it takes mutex_ itself and must not be called
// with the lock held.
void HttpWorker::fail(HttpRequestId id, std::string error) {
    HttpArrival arrival{id, {}};
    arrival.response.error = oneLine(std::move(error));
    {
        std::lock_guard lock(mutex_);
        arrived_.push_back(std::move(arrival));
    }
    arrivedSignal_.notify_all();
}

bool HttpWorker::waitForArrival(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Returns at once if an answer is already there. The second test of arrived_ makes a stop
    // without answers count as false.
    return arrivedSignal_.wait_for(lock, limit, [this] {
        return !arrived_.empty() || stopping_;
    }) && !arrived_.empty();
}

std::deque<HttpArrival> HttpWorker::takeArrivals() {
    std::lock_guard lock(mutex_);
    // Takes the whole queue in one step, so the lock is held briefly and the callbacks run without
    // it.
    return std::exchange(arrived_, {});
}

void HttpWorker::run() {
    // Signals belong to the game thread. Blocking them here also turns a SIGPIPE from a write to
    // a closed connection into an ordinary error of that transfer.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
    // The handle leaves the multi handle before erase() destroys the Transfer and cleans the
    // handle up. Unknown ids are ignored, which covers cancelling a finished request.
    auto drop = [&](HttpRequestId id) {
        auto found = active.find(id);
        if (found == active.end()) return;
        curl_multi_remove_handle(multi_, found->second->easy);
        active.erase(found);
    };

    for (;;) {
        std::deque<HttpRequest> starting;
        std::vector<HttpRequestId> cancelling;
        {
            // Both queues are taken under one lock. A cancellation that comes after this point
            // waits for the next pass, when its request is already in active and can be found.
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            starting.swap(pending_);
            cancelling.swap(cancelled_);
        }
        for (HttpRequestId id : cancelling) drop(id);
        for (HttpRequest& request : starting) {
            auto transfer = std::make_unique<Transfer>();
            transfer->id = request.id;
            transfer->url = request.url;
            transfer->maxBodyBytes = maxBodyBytes_;
            transfer->easy = curl_easy_init();
            // On failure the Transfer is destroyed at the end of this pass, and the game thread
            // still gets an answer for the request.
            if (!transfer->easy || !prepare(*transfer, request, timeoutMs_, connectTimeoutMs_) ||
                curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
                fail(request.id, "request to " + request.url + " could not be set up");
                continue;
            }
            active.emplace(request.id, std::move(transfer));
        }

        int running = 0;
        // Advances the transfers as far as they can go without waiting; the loop below collects
        // those that have finished.
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            // Gets back the Transfer that prepare() stored with CURLOPT_PRIVATE.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The answer is built before drop(), because responseOf() still needs the easy handle,
            // the body and the error text that drop() destroys.
            HttpArrival arrival{transfer->id, responseOf(*transfer, message->data.result)};
            drop(transfer->id);  // message is invalid from here on
            {
                std::lock_guard lock(mutex_);
                arrived_.push_back(std::move(arrival));
            }
            arrivedSignal_.notify_all();
        }
        // Sleeps until there is network activity, a libcurl timer is due, a wakeup comes or a
        // second has passed; without it the loop would spin.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }

    // Transfers cut off by stopping get no answer. They are detached here and freed when active
    // goes out of scope, before the destructor frees the multi handle.
    for (auto& [id, transfer] : active) curl_multi_remove_handle(multi_, transfer->easy);
}

}  // namespace engine
