/*
 * Runs each operation as a chain of callbacks: `start()` fetches the configuration,
 * `configurationArrived()` picks the next request by `action_`, and `serviceAnswered()` or
 * `trackingAnswered()` judges the reply. Failures on the way meet in `fail()`, which logs and
 * raises FAIL; an accepted list or submission raises COMPLETE. `action_`, the submission fields
 * and the configuration document are members because they must last from one callback to the next,
 * so a second operation started on the same object would overwrite them.
 */
#include "managers/ServerManager.h"

#include <cstdio>

#include "engine/net/HttpClient.h"
#include "engine/net/WebAddress.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/SystemInfo.h"
#include "managers/GameStatus.h"
#include "managers/ScoreSettings.h"
#include "scores/ScoreProtocol.h"
#include "scores/ScoreSeal.h"

namespace {

// Parses an answer; fails for a network failure, a body that is not XML, or one with no root.
engine::Result<pugi::xml_node> parsed(pugi::xml_document& into,
                                      const engine::HttpResponse& answer) {
    // The transport error is checked first, since the body is worth parsing only after a
    // successful transfer. The returned node is a handle into `into`, so that document must
    // outlive it.
    if (!answer.ok) return engine::Error{answer.error};
    pugi::xml_parse_result parse = into.load_buffer(answer.body.data(), answer.body.size());
    if (!parse) return engine::Error{std::string("answer is not XML: ") + parse.description()};
    pugi::xml_node root = into.document_element();
    if (!root) return engine::Error{"answer has no root element"};
    return root;
}

}  // namespace

std::shared_ptr<ServerManager> ServerManager::create() {
    // The constructor is private, so `make_shared` cannot reach it. The object has to be owned by
    // a `shared_ptr` because `start()` and `raise()` call `shared_from_this()`.
    std::shared_ptr<ServerManager> made(new ServerManager());
    made->id = engine::Platform::get().random().next();
    return made;
}

void ServerManager::requestScoreList() { start("list"); }

void ServerManager::submit(std::string name, std::string time, std::string stones) {
    // The fields are stored because they are sealed only after the configuration has arrived.
    name_ = std::move(name);
    time_ = std::move(time);
    stones_ = std::move(stones);
    start("submit");
}

void ServerManager::tracking() { start("tracking"); }

void ServerManager::trackingOS() { start("trackingOS"); }

void ServerManager::start(std::string action) {
    action_ = std::move(action);
    const ScoreSettings& settings = ScoreSettings::current();
    if (!settings.configured()) {
        // A player who never set up a score service is never reported on.
        if (action_ == "list" || action_ == "submit") {
            // The zero delay lets a caller add its FAIL listener after making the request and
            // still hear the event.
            soonFailure_.start(0, [this] { fail("no score service is set up"); });
        }
        return;
    }
    // The callback owns this copy, which keeps the object alive while the request is pending. The
    // later requests do the same.
    auto self = shared_from_this();
    engine::Platform::get().http().get(
        settings.configurationUrl(),
        [self](const engine::HttpResponse& answer) { self->configurationArrived(answer); });
}

void ServerManager::configurationArrived(const engine::HttpResponse& answer) {
    // Parsed into the member, not a local, because `addressFor()` reads the same document
    // afterwards.
    auto root = parsed(configuration_, answer);
    if (!root) return fail("score configuration: " + root.error().message);
    // The `info` element is optional: without it the operation carries on and the game status is
    // left as it was.
    if (pugi::xml_node info = root.value().child("info")) GameStatus::getInstance().setInfo(info);
    if (action_ == "list") return sendList();
    if (action_ == "submit") return sendSubmission();
    auto self = shared_from_this();
    auto answered = [self](const engine::HttpResponse& a) { self->trackingAnswered(a); };
    if (action_ == "tracking") {
        std::string url = addressFor("trackingUrl");
        // An empty address means that `addressFor()` has already raised FAIL, so there is nothing
        // more to report here.
        if (!url.empty()) engine::Platform::get().http().get(url, answered);
    } else {
        std::string url = addressFor("trackingOSUrl");
        if (!url.empty()) {
            engine::Platform::get().http().post(
                url, {{"os", engine::SystemInfo::description()}, {"v", ScoreProtocol::VERSION}}, answered);
        }
    }
}

std::string ServerManager::addressFor(const char* attribute) {
    // A missing attribute reads as "", so it takes the same `isWeb` test as a malformed address.
    std::string url = configuration_.document_element().attribute(attribute).as_string();
    if (!engine::WebAddress::isWeb(url)) {
        fail(std::string("score configuration has no web address in \"") + attribute + "\"");
        return "";
    }
    return url;
}

void ServerManager::sendList() {
    requestUrl = addressFor("scoreList");
    if (requestUrl.empty()) return;
    auto self = shared_from_this();
    engine::Platform::get().http().post(
        requestUrl, {{"v", ScoreProtocol::VERSION}},
        [self](const engine::HttpResponse& answer) { self->serviceAnswered(answer); });
}

void ServerManager::sendSubmission() {
    submitUrl = addressFor("saveUrl");
    if (submitUrl.empty()) return;
    // Sealing comes before the request, so a submission that cannot be sealed is not posted. The
    // key is looked up now, not when `submit()` was called.
    auto data = encrypt(name_, time_, stones_, ScoreSettings::current().key);
    if (!data) return fail("score not sealed: " + data.error().message);
    auto self = shared_from_this();
    engine::Platform::get().http().post(
        submitUrl, {{"v", ScoreProtocol::VERSION}, {"data", data.value()}},
        [self](const engine::HttpResponse& answer) { self->serviceAnswered(answer); });
}

void ServerManager::serviceAnswered(const engine::HttpResponse& answer) {
    // Parsed into a local first: `result_` is replaced only once the status is "OK", so a failed
    // answer leaves the previous result in place.
    pugi::xml_document answerDocument;
    auto root = parsed(answerDocument, answer);
    if (!root) return fail("score service: " + root.error().message);
    std::string status = root.value().attribute("status").as_string();
    if (status != "OK") return fail("score service answered status \"" + status + "\"");
    // Copies the tree, since the local document ends with this call. It must precede COMPLETE,
    // whose listeners may read `result()`.
    result_.reset(answerDocument);
    raise(COMPLETE);
}

void ServerManager::trackingAnswered(const engine::HttpResponse& answer) {
    // The body is not looked at: any answer that arrived counts as success, and success raises no
    // event.
    if (!answer.ok) fail("tracking: " + answer.error);
}

void ServerManager::fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", action_.c_str(), why.c_str());
    raise(FAIL);
}

void ServerManager::raise(std::string_view type) {
    // A listener may drop its last hold on this object.
    auto keep = shared_from_this();
    dispatch(type);
}

engine::Result<std::string> ServerManager::encrypt(const std::string& name,
                                                   const std::string& time,
                                                   const std::string& stones,
                                                   std::string_view key) {
    // The fields go in the order name, time, stones, all as text.
    return ScoreSeal::seal(ScoreFields{name, time, stones}, key);
}
