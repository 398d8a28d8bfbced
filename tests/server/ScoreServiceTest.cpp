/*
 * Tests the score service over real HTTP on the loopback address, once with an SQLite store and
 * once with a PostgreSQL one. SetUp opens an empty store, builds the service on it, binds a port
 * and starts a serving thread. The tests then post sealed forms as the game would and read the XML
 * answers, or ask the store directly how many scores it holds. TearDown takes everything down in
 * the opposite order, beginning with the server.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCipher.h"
#include "engine/net/UrlEscape.h"
#include "scores/ScoreSeal.h"
#include "server/PostgresScoreStore.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"

namespace {

// Given to the service in SetUp and used for sealing here, so both sides agree; DES needs exactly
// eight bytes.
constexpr const char* kKey = "s3rv1ce!";
// Set by tests/scripts/postgres_scores.sh, which runs a PostgreSQL server of its own.
constexpr const char* kPostgresVariable = "CORVANE_TEST_POSTGRES";

// Does the last steps of sealing on bytes of the caller's choice. ScoreSeal::seal() writes the
// fields and length itself, so it could not produce the wrong ones that the rejection test sends.
std::string sealedBytes(const std::string& bytes) {
    return engine::UrlEscape::escape(
        engine::Base64::encode(engine::DesCipher::encryptEcb(kKey, bytes).value()));
}

// The claimed length is separate from the real one so that it can be wrong: 36 claimed for a text
// of 33 characters gives the bytes 0x00 and 0x24.
std::string withLength(const std::string& plain, std::size_t claimed) {
    return std::string{static_cast<char>(claimed >> 8), static_cast<char>(claimed & 0xFF)} + plain;
}

// The service on a free loopback port, over the store of the test's kind.
class ScoreServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    // The order matters: the store before the service that works on it, the routes and the port
    // before the thread that serves them.
    void SetUp() override {
        if (GetParam() == "postgres") {
            const char* uri = std::getenv(kPostgresVariable);
            // Skipping returns from SetUp at once and the test body does not run, but TearDown
            // still does, with no store, service or thread there.
            if (!uri) GTEST_SKIP() << "runs through tests/scripts/postgres_scores.sh";
            PGconn* c = PQconnectdb(uri);
            // Dropped before the store is opened, so every test begins without scores from an
            // earlier one.
            PQclear(PQexec(c, "DROP TABLE IF EXISTS scores, visits"));
            PQfinish(c);
            auto opened = PostgresScoreStore::open(uri);
            ASSERT_TRUE(opened) << opened.error().message;
            store_ = std::move(opened).value();
        } else {
            // The process number keeps test programs that run at the same time out of each other's
            // database.
            file_ = std::filesystem::temp_directory_path() /
                    ("corvane-scores-" + std::to_string(::getpid()) + ".db");
            // SQLite may keep recent writes in the -wal and -shm files beside the database, so the
            // three are removed together. A file that does not exist is no error for remove().
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(file_.string() + suffix);
            auto opened = SqliteScoreStore::open(file_.string());
            ASSERT_TRUE(opened) << opened.error().message;
            store_ = std::move(opened).value();
        }
        service_ = std::make_unique<ScoreService>(*store_, kKey, 100);
        server_.set_tcp_nodelay(true);
        service_->route(server_);
        // Port 0 lets the system pick a free port, and bind() returns the one chosen. Binding is
        // separate from serving so that the public address can be set before the first request.
        port_ = ScoreService::bind(server_, "127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        service_->setPublicUrl("http://127.0.0.1:" + std::to_string(port_));
        // A request sent before this thread gets going is not lost: the port is already bound, so
        // the connection waits until the server takes it.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // Also runs after a skipped or failed SetUp, hence the checks for a thread and a file. The
    // thread is joined before the service is destroyed, since it may still be answering, and the
    // store goes after the service built on it.
    void TearDown() override {
        server_.stop();
        if (thread_.joinable()) thread_.join();
        service_.reset();
        store_.reset();
        if (!file_.empty()) {
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(file_.string() + suffix);
        }
    }

    httplib::Client client() const { return httplib::Client("127.0.0.1", port_); }
    // A request that gets no answer gives an empty text, so a check for an OK status fails there
    // instead of reading a missing answer.
    std::string post(const char* path, const httplib::Params& form) const {
        auto answer = client().Post(path, form);
        return answer ? answer->body : "";
    }
    // For a text that is not XML there is no root element; pugixml then gives an empty attribute,
    // and the status is an empty text.
    std::string status(const std::string& xml) const {
        pugi::xml_document d;
        d.load_string(xml.c_str());
        return d.document_element().attribute("status").as_string();
    }
    std::string submit(const std::string& data) const {
        return status(post(ScoreService::SUBMIT_PATH, {{"v", "1.4"}, {"data", data}}));
    }
    // Sealing does not judge the fields, as the rejection test relies on to send names and times
    // that break the rules; refusing them is left to the service.
    std::string submit(const ScoreFields& fields) const {
        return submit(ScoreSeal::seal(fields, kKey).value());
    }
    // Goes past HTTP to the store. The total counts all scores and not just the one row asked for:
    // after the concurrent test it is 200.
    std::int64_t stored() const { return store_->best(1).value().total; }

    std::filesystem::path file_;
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<ScoreService> service_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// The addresses in the configuration come from the public URL given in SetUp, so a client that
// follows them reaches this same server and port.
TEST_P(ScoreServiceTest, ConfigurationPointsAtTheServiceItself) {
    auto answer = client().Get("/corvane/configuration_6stones.xml");
    ASSERT_TRUE(answer);
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(answer->body.c_str()));
    std::string base = "http://127.0.0.1:" + std::to_string(port_);
    EXPECT_EQ(d.document_element().attribute("scoreList").as_string(), base + "/corvane/index.php");
    EXPECT_EQ(d.document_element().attribute("saveUrl").as_string(),
              base + "/corvane/saveScore.php");
    EXPECT_EQ(status(client().Get("/corvane/tracking.php")->body), "OK");
    EXPECT_EQ(status(post("/corvane/trackingOS.php", {{"os", "Linux"}, {"v", "1.4"}})), "OK");
}

TEST_P(ScoreServiceTest, RejectsEveryBrokenSubmissionAndStoresNothing) {
    std::string plain = ScoreSeal::plainText({"Tom", "3723", "0111111"});
    // ECB enciphers blocks one by one: dropping the last block leaves a text whose end is not
    // padding. Its length prefix and text make 35 bytes; with five more the cut shows them.
    std::string padded = withLength(plain, plain.size()) + std::string(5, '\x09');
    // The 40 bytes are whole blocks, so a further block of padding makes 48. Without it the text
    // ends in bytes of value 9, which cannot be padding because a block has only eight bytes.
    std::string cipher = engine::DesCipher::encryptEcb(kKey, padded).value();
    std::string badPadding =
        engine::UrlEscape::escape(engine::Base64::encode(cipher.substr(0, cipher.size() - 8)));
    // The cases break one layer each: escaping, Base64, key, padding, length, then the fields and
    // their values. In the last one the added field has 14 characters and the length is raised to
    // match, so only the doubled field is wrong.
    const std::pair<const char*, std::string> cases[] = {
        {"wrong key", ScoreSeal::seal({"Tom", "3723", "0111111"}, "otherkey").value()},
        {"bad Base64", "abc%3D"},
        {"not Base64 at all", "%%%%"},
        {"bad padding", badPadding},
        {"wrong length prefix", sealedBytes(withLength(plain, plain.size() + 3))},
        {"no fields", sealedBytes(withLength("hello", 5))},
        {"21-character name", ScoreSeal::seal({std::string(21, 'x'), "1", "0000000"}, kKey).value()},
        {"empty name", ScoreSeal::seal({"", "1", "0000000"}, kKey).value()},
        {"name ending in a blank", ScoreSeal::seal({"Tom ", "1", "0000000"}, kKey).value()},
        {"non-numeric time", ScoreSeal::seal({"Tom", "12a", "0000000"}, kKey).value()},
        {"negative time", ScoreSeal::seal({"Tom", "-1", "0000000"}, kKey).value()},
        {"eight-character stones", ScoreSeal::seal({"Tom", "1", "01010101"}, kKey).value()},
        {"field given twice",
         sealedBytes(withLength(plain + "&stone=1111111", plain.size() + 14))},
    };
    for (const auto& [what, data] : cases) EXPECT_NE(submit(data), "OK") << what;
    // A form without the data field has a status of its own, unlike data that cannot be read.
    EXPECT_EQ(status(post(ScoreService::SUBMIT_PATH, {{"v", "1.4"}})), "NO_DATA");
    EXPECT_EQ(stored(), 0);
}

// The names hold quotes, markup, SQL and escapes, and must survive sealing, storing and the XML
// list unchanged. The last would come back as "a+b/c d" if it were unescaped once too often.
TEST_P(ScoreServiceTest, NamesAreStoredAndListedExactlyAsTyped) {
    const std::string names[] = {"<i>\"O'Neil\"</i>;--", "');DROP TABLE scores", "汤姆 & <b>",
                                 "a+b/c%20d"};
    for (const std::string& name : names) ASSERT_EQ(submit({name, "100", "1000000"}), "OK") << name;
    std::string xml = post(ScoreService::LIST_PATH, {{"v", "1.4"}});
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str())) << xml;
    std::vector<std::string> listed;
    for (pugi::xml_node score : d.document_element().children()) {
        pugi::xml_node name = score.child("name");
        EXPECT_EQ(name.first_child().type(), pugi::node_pcdata) << "a name is text, not markup";
        // First and last child being the same means that the name is one piece of text, not broken
        // up by elements.
        EXPECT_EQ(name.first_child(), name.last_child());
        listed.push_back(name.text().get());
    }
    EXPECT_EQ(listed, std::vector<std::string>(std::begin(names), std::end(names)))
        << "equal stones and times keep the order of arrival";
    EXPECT_EQ(d.document_element().attribute("total").as_int(), 4);
}

// Stones outrank time: few needed only 10 seconds but has one stone and comes last. Between the
// two with seven stones, 300 seconds goes before 900.
TEST_P(ScoreServiceTest, ListsMoreStonesFirstThenTheShorterTime) {
    ASSERT_EQ(submit({"slow", "900", "1111111"}), "OK");
    ASSERT_EQ(submit({"few", "10", "0000001"}), "OK");
    ASSERT_EQ(submit({"fast", "300", "1111111"}), "OK");
    pugi::xml_document d;
    d.load_string(post(ScoreService::LIST_PATH, {{"v", "1.4"}}).c_str());
    std::vector<std::string> order;
    for (pugi::xml_node score : d.document_element().children()) {
        order.push_back(score.child("name").text().get());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow", "few"}));
    EXPECT_STREQ(d.document_element().first_child().attribute("time").as_string(), "300");
    EXPECT_STREQ(d.document_element().first_child().attribute("stones").as_string(), "1111111");
}

TEST_P(ScoreServiceTest, ManyConcurrentSubmissionsAreAllStored) {
    constexpr int kThreads = 20;
    constexpr int kEach = 10;
    // Atomic because all the sending threads count on it.
    std::atomic<int> accepted{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            // Each thread has a client, and so a connection, of its own, which lets the
            // submissions overlap instead of queueing for a shared one.
            httplib::Client c("127.0.0.1", port_);
            for (int i = 0; i < kEach; ++i) {
                std::string name = "p" + std::to_string(t) + "-" + std::to_string(i);
                std::string data = ScoreSeal::seal({name, std::to_string(i), "0101010"}, kKey).value();
                auto answer = c.Post(ScoreService::SUBMIT_PATH,
                                     httplib::Params{{"v", "1.4"}, {"data", data}});
                if (answer && answer->status == 200 && answer->body.find("\"OK\"") != std::string::npos)
                    ++accepted;
            }
        });
    }
    for (auto& s : senders) s.join();
    // Both counts are needed. The first shows that all 200 submissions were answered with OK, the
    // second that none of those was lost on its way into the store.
    EXPECT_EQ(accepted.load(), kThreads * kEach);
    EXPECT_EQ(stored(), kThreads * kEach);
}

TEST_P(ScoreServiceTest, ABurstOfConnectionsWaitsUntilTheServerTakesThem) {
    // A second server of the same service that does not accept yet: every connection made
    // before it does must complete and wait in its queue, not be dropped or reset.
    constexpr int kConnections = 64;
    httplib::Server waiting;
    service_->route(waiting);
    int port = ScoreService::bind(waiting, "127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // Plain sockets are used because connecting, sending and reading must be separate steps here:
    // all connections are made before the first request goes out.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> sockets;
    for (int i = 0; i < kConnections; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockets.push_back(s);
        // A dropped handshake is tried again only after a second: half of one is plenty.
        timeval timeout{0, 500000};
        // On Linux the send timeout also limits connect(), so a connection that finds no room in
        // the queue fails after half a second instead of being tried again unnoticed.
        setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        timeval answerTimeout{10, 0};
        // Ends the reading loop below with an error after ten seconds if an answer does not come,
        // so the test cannot hang.
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &answerTimeout, sizeof answerTimeout);
        EXPECT_EQ(::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << "connection " << i << " was not taken into the queue";
    }
    for (int i = 0; i < kConnections; ++i) {
        std::string form = httplib::detail::params_to_query_str(
            {{"v", "1.4"},
             {"data", ScoreSeal::seal({"q" + std::to_string(i), "5", "1100000"}, kKey).value()}});
        // Asks the server to close the connection after its answer, because the reading loop below
        // takes the close as the end of the answer. The content length is that of the escaped
        // form, the bytes really sent.
        std::string request = std::string("POST ") + ScoreService::SUBMIT_PATH +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form;
        ::send(sockets[i], request.data(), request.size(), MSG_NOSIGNAL);
    }
    // The server begins to accept only now, when all 64 connections are open and their requests
    // are already sent.
    std::thread serving([&waiting] { waiting.listen_after_bind(); });
    int answered = 0;
    for (int i = 0; i < kConnections; ++i) {
        std::string answer;
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(sockets[i], buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
        ::close(sockets[i]);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the answer begins with status 200.
        if (answer.rfind("HTTP/1.1 200", 0) == 0 && answer.find("\"OK\"") != std::string::npos)
            ++answered;
        else
            ADD_FAILURE() << "connection " << i << " answered: " << answer;
    }
    // Stopping before the server runs would leave it running.
    while (!waiting.is_running()) std::this_thread::yield();
    // Lets listen_after_bind() return, so that the join ends; the thread has to be finished before
    // the local server it uses is destroyed.
    waiting.stop();
    serving.join();
    EXPECT_EQ(answered, kConnections);
    // Both servers work on the same service and store, so the scores sent to the second one are
    // counted here.
    EXPECT_EQ(stored(), kConnections);
}

// The same texts choose the store in SetUp and end the names of the tests, so they may hold only
// characters allowed there. SetUp opens SQLite for any value other than postgres.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreServiceTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });
