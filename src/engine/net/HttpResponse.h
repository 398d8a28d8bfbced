#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// The answer to one HTTP request, as the game thread receives it.
struct HttpResponse {
    /// True only for a completed transfer whose final HTTP status lies in 200 to 299.
    bool ok = false;
    /// The final HTTP status after redirects; 0 when no answer came (refused, timed out, bad URL).
    long status = 0;
    /// The body of the final answer, also kept for statuses outside 200 to 299.
    std::string body;
    /// Empty when ok; otherwise one line saying what went wrong and where.
    std::string error;
};

/// The bounds of every request of a client; a request that passes one of them fails.
struct HttpLimits {
    /// From the start of the request until the connection stands (TLS included).
    double connectSeconds = 5;
    /// The whole transfer, connecting included.
    double totalSeconds = 15;
    /// The largest answer body accepted.
    std::size_t maxBodyBytes = 1u << 20;
};

/// Names one request of an HttpClient for cancelling it. Never 0, never reused by a client.
using HttpRequestId = std::uint64_t;

/// An answer together with the request it belongs to.
struct HttpArrival {
    HttpRequestId id = 0;
    HttpResponse response;
};

}  // namespace engine
