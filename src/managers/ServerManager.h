#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Result.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Timer.h"

/// The game's one client of the score service. One object serves one operation: it fetches the
/// configuration document, then makes the operation's own request, and reports the outcome as
/// one COMPLETE or FAIL event on itself (a tracking call reports only failures). The object
/// keeps itself alive until its answer has come, so a caller may drop it at any time; callers
/// that wait compare `id` to tell their current request from a stale one.
///
/// With no score service set up (ScoreSettings) nothing is sent: the tracking calls do nothing
/// and the list and the submission fail.
class ServerManager : public engine::EventDispatcher,
                      public std::enable_shared_from_this<ServerManager> {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view FAIL = "fail";

    /// A new object with a random id in [0, 1).
    static std::shared_ptr<ServerManager> create();

    void requestScoreList();
    /// `time` is whole seconds as decimal text, `stones` the seven-character stones text.
    void submit(std::string name, std::string time, std::string stones);
    void tracking();
    void trackingOS();

    /// The parsed answer of the last successful list request or submission.
    const pugi::xml_document& result() const { return result_; }
    /// The form value "data" of a submission under the given key.
    static engine::Result<std::string> encrypt(const std::string& name, const std::string& time,
                                               const std::string& stones, std::string_view key);

    double id = 0;
    /// Replaced by the configuration's addresses before use.
    std::string requestUrl = "/corvane/index.php";
    std::string submitUrl = "/corvane/saveScore.php";

private:
    ServerManager() = default;
    void start(std::string action);
    void configurationArrived(const engine::HttpResponse& answer);
    void sendList();
    void sendSubmission();
    void serviceAnswered(const engine::HttpResponse& answer);
    void trackingAnswered(const engine::HttpResponse& answer);
    void fail(const std::string& why);
    void raise(std::string_view type);
    /// The configuration's address for the operation, or "" after reporting the failure.
    std::string addressFor(const char* attribute);

    std::string action_;
    std::string name_;
    std::string time_;
    std::string stones_;
    pugi::xml_document configuration_;
    pugi::xml_document result_;
    /// Reports a failure that needs no network at the next turn, never within the call.
    engine::Timer soonFailure_;
};
