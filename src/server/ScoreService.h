#pragma once

#include <pugixml.hpp>
#include <string>

#include "engine/core/Result.h"

namespace httplib {
class Server;
}
class ScoreStore;

/// What the score service answers: the configuration document pointing at itself, the score
/// list, the sealed submission and the two tracking calls. Every answer is an XML document whose
/// root carries "status" ("OK" on success); every value in it is escaped by the XML writer.
class ScoreService {
public:
    static constexpr const char* LIST_PATH = "/corvane/index.php";
    static constexpr const char* SUBMIT_PATH = "/corvane/saveScore.php";
    static constexpr const char* TRACKING_PATH = "/corvane/tracking.php";
    static constexpr const char* TRACKING_OS_PATH = "/corvane/trackingOS.php";
    /// Form bodies larger than this are refused unread.
    static constexpr std::size_t MAX_REQUEST_BYTES = 16 * 1024;

    struct Answer {
        int httpStatus = 200;
        std::string xml;
    };

    ScoreService(ScoreStore& store, std::string key, int listLength);

    /// Reads the board's notice: an XML file whose root is <info> with a <cn> and an <en> child.
    engine::Result<bool> loadInfo(const std::string& file);
    /// The scheme, host and port by which the game reaches the service.
    void setPublicUrl(std::string url) { publicUrl_ = std::move(url); }
    /// Installs the routes on a server.
    void route(httplib::Server& server);
    /// Binds a server to a host and a port (0: any free one) and returns the port, or -1.
    /// Connections that come faster than the server accepts them wait in a queue of the longest
    /// length the system allows. The library's own queue holds five: past that the system drops
    /// new connections, or answers them with SYN cookies, which reset a request whose first
    /// segment was dropped, so in a burst of players some would see their submission fail.
    static int bind(httplib::Server& server, const std::string& host, int port);

    Answer configuration() const;
    Answer list();
    /// `data` as the form variable arrives, after the form decoding.
    Answer submit(const std::string& data);
    Answer track(const std::string& kind, const std::string& os);

private:
    static Answer status(int httpStatus, const char* status);
    static std::string written(const pugi::xml_document& document);

    ScoreStore& store_;
    std::string key_;
    int listLength_;
    std::string publicUrl_;
    pugi::xml_document info_;
};
