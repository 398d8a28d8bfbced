#include "server/ScoreService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "scores/ScoreProtocol.h"
#include "scores/ScoreRules.h"
#include "scores/ScoreSeal.h"
#include "server/ScoreStore.h"

ScoreService::ScoreService(ScoreStore& store, std::string key, int listLength)
    : store_(store), key_(std::move(key)), listLength_(listLength) {}

engine::Result<bool> ScoreService::loadInfo(const std::string& file) {
    pugi::xml_document document;
    pugi::xml_parse_result parse = document.load_file(file.c_str());
    if (!parse) return engine::Error{file + ": " + parse.description()};
    pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "info" || !root.child("cn") || !root.child("en"))
        return engine::Error{file + ": the root must be <info> with a <cn> and an <en> child"};
    info_.reset();
    info_.append_copy(root);
    return true;
}

std::string ScoreService::written(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
}

ScoreService::Answer ScoreService::status(int httpStatus, const char* status) {
    pugi::xml_document document;
    document.append_child("result").append_attribute("status") = status;
    return {httpStatus, written(document)};
}

ScoreService::Answer ScoreService::configuration() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("configuration");
    root.append_attribute("status") = "OK";
    root.append_attribute("scoreList") = (publicUrl_ + LIST_PATH).c_str();
    root.append_attribute("saveUrl") = (publicUrl_ + SUBMIT_PATH).c_str();
    root.append_attribute("trackingUrl") = (publicUrl_ + TRACKING_PATH).c_str();
    root.append_attribute("trackingOSUrl") = (publicUrl_ + TRACKING_OS_PATH).c_str();
    if (info_.document_element()) root.append_copy(info_.document_element());
    return {200, written(document)};
}

ScoreService::Answer ScoreService::list() {
    auto best = store_.best(listLength_);
    if (!best) {
        std::fprintf(stderr, "%s\n", best.error().message.c_str());
        return status(500, "ERROR");
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("scores");
    root.append_attribute("status") = "OK";
    root.append_attribute("total") = static_cast<long long>(best.value().total);
    for (const ScoreEntry& entry : best.value().entries) {
        pugi::xml_node score = root.append_child("score");
        score.append_attribute("time") = static_cast<long long>(entry.time);
        score.append_attribute("stones") = entry.stones.c_str();
        score.append_child("name").text() = entry.name.c_str();
    }
    return {200, written(document)};
}

ScoreService::Answer ScoreService::submit(const std::string& data) {
    auto opened = ScoreSeal::open(data, key_);
    const char* refusal = nullptr;
    if (!opened) {
        std::fprintf(stderr, "score refused: %s\n", opened.error().message.c_str());
        return status(400, "BAD_SEAL");
    }
    const ScoreFields& fields = opened.value();
    if (!ScoreRules::isValidName(fields.name)) refusal = "BAD_NAME";
    else if (!ScoreRules::isWholeSeconds(fields.time)) refusal = "BAD_TIME";
    else if (!ScoreRules::isStonesText(fields.stones)) refusal = "BAD_STONES";
    if (refusal) {
        std::fprintf(stderr, "score refused: %s\n", refusal);
        return status(400, refusal);
    }
    auto stored = store_.add({fields.name, std::stoll(fields.time), fields.stones});
    if (!stored) {
        std::fprintf(stderr, "%s\n", stored.error().message.c_str());
        return status(500, "ERROR");
    }
    return status(200, "OK");
}

ScoreService::Answer ScoreService::track(const std::string& kind, const std::string& os) {
    auto recorded = store_.recordVisit(kind, os.substr(0, 200));
    if (!recorded) {
        std::fprintf(stderr, "%s\n", recorded.error().message.c_str());
        return status(500, "ERROR");
    }
    return status(200, "OK");
}

void ScoreService::route(httplib::Server& server) {
    auto send = [](httplib::Response& response, const Answer& answer) {
        response.status = answer.httpStatus;
        response.set_content(answer.xml, "text/xml; charset=utf-8");
    };
    server.set_payload_max_length(MAX_REQUEST_BYTES);
    server.Get(ScoreProtocol::CONFIGURATION_PATH, [this, send](const httplib::Request&, httplib::Response& r) {
        send(r, configuration());
    });
    server.Post(LIST_PATH, [this, send](const httplib::Request&, httplib::Response& r) {
        send(r, list());
    });
    server.Post(SUBMIT_PATH, [this, send](const httplib::Request& q, httplib::Response& r) {
        send(r, q.has_param("data") ? submit(q.get_param_value("data")) : status(400, "NO_DATA"));
    });
    server.Get(TRACKING_PATH, [this, send](const httplib::Request&, httplib::Response& r) {
        send(r, track("start", ""));
    });
    server.Post(TRACKING_OS_PATH, [this, send](const httplib::Request& q, httplib::Response& r) {
        send(r, track("os", q.get_param_value("os")));
    });
}

int ScoreService::bind(httplib::Server& server, const std::string& host, int port) {
    // The library listens with its fixed queue length as soon as it has bound; the socket it
    // bound is the last one it handed to the socket options, and listening again on it only
    // lengthens its queue.
    auto bound = std::make_shared<socket_t>(INVALID_SOCKET);
    server.set_socket_options([bound](socket_t socket) {
        httplib::default_socket_options(socket);
        *bound = socket;
    });
    int result = -1;
    if (port == 0) result = server.bind_to_any_port(host);
    else if (server.bind_to_port(host, port)) result = port;
    if (result <= 0 || *bound == INVALID_SOCKET) return -1;
    if (::listen(*bound, SOMAXCONN) != 0) {
        std::perror("score service: cannot lengthen the listen queue");
        return -1;
    }
    return result;
}
