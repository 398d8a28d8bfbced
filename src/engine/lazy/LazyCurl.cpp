// libcurl, opened when the network client first makes a request. The game calls these as it
// would call libcurl itself; they forward to the real functions.

// The checking macros of curl.h would rename the definitions below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "engine/lazy/LazyLibrary.h"

namespace {
// Creating this object opens nothing; it just keeps the name. The first forwarded call from any
// thread opens the library.
engine::LazyLibrary curl("libcurl.so.4");
}  // namespace

// The last argument is the answer given when the real function cannot be found. Here it is
// CURLE_FAILED_INIT, which makes curlReady() in the HTTP worker report false, so the worker
// creates no multi handle and starts no thread. The functions below that return handles or lists
// answer null in that case, and the multi calls answer CURLM_BAD_HANDLE.
CORVANE_LAZY_FUNCTION(curl, CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
CORVANE_LAZY_FUNCTION(curl, CURL*, curl_easy_init, (), (), nullptr)
CORVANE_LAZY_PROCEDURE(curl, curl_easy_cleanup, (CURL * handle), (handle))
CORVANE_LAZY_FUNCTION(curl, char*, curl_easy_escape, (CURL * handle, const char* text, int length),
                      (handle, text, length), nullptr)
CORVANE_LAZY_PROCEDURE(curl, curl_free, (void* p), (p))
CORVANE_LAZY_FUNCTION(curl, const char*, curl_easy_strerror, (CURLcode code), (code),
                      "the network library is missing")
CORVANE_LAZY_FUNCTION(curl, curl_slist*, curl_slist_append, (curl_slist * list, const char* data),
                      (list, data), nullptr)
CORVANE_LAZY_PROCEDURE(curl, curl_slist_free_all, (curl_slist * list), (list))
CORVANE_LAZY_FUNCTION(curl, CURLM*, curl_multi_init, (), (), nullptr)
CORVANE_LAZY_FUNCTION(curl, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi),
                      CURLM_BAD_HANDLE)
CORVANE_LAZY_FUNCTION(curl, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* handle),
                      (multi, handle), CURLM_BAD_HANDLE)
CORVANE_LAZY_FUNCTION(curl, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* handle),
                      (multi, handle), CURLM_BAD_HANDLE)
CORVANE_LAZY_FUNCTION(curl, CURLMcode, curl_multi_perform, (CURLM * multi, int* running),
                      (multi, running), CURLM_BAD_HANDLE)
CORVANE_LAZY_FUNCTION(curl, CURLMcode, curl_multi_poll,
                      (CURLM * multi, curl_waitfd* fds, unsigned int count, int ms, int* ready),
                      (multi, fds, count, ms, ready), CURLM_BAD_HANDLE)
CORVANE_LAZY_FUNCTION(curl, CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi),
                      CURLM_BAD_HANDLE)
CORVANE_LAZY_FUNCTION(curl, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left),
                      (multi, left), nullptr)

// The two variadic calls take exactly one argument after the option, whose type the option's
// number says, as libcurl itself reads it.
extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    // Looked up on the first call and kept for the life of the process, a null result included.
    static const auto real = curl.function<decltype(&::curl_easy_setopt)>("curl_easy_setopt");
    if (real == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    // libcurl numbers its options by argument type, in steps of 10000. CURLOPT_TIMEOUT_MS is 155,
    // below 10000, so its argument is read as a long. Reading the wrong type with va_arg is
    // undefined behaviour, which is why callers write 1L and not 1.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(handle, option, va_arg(args, long));
    } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
        // CURLOPT_POSTFIELDSIZE_LARGE is 30120 and so falls in this range, from 30000 up to but
        // not including 40000.
        result = real(handle, option, va_arg(args, curl_off_t));
    } else {
        // Object pointers, callbacks and blobs are all passed on as one pointer: CURLOPT_URL is
        // 10002 and CURLOPT_WRITEFUNCTION is 20011.
        result = real(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    static const auto real = curl.function<decltype(&::curl_easy_getinfo)>("curl_easy_getinfo");
    if (real == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    // One pointer type is enough here, because libcurl hands out every info value through a
    // pointer to the caller's variable, whether that is a long or a pointer.
    CURLcode result = real(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}
