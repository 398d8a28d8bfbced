// The reference score service: answers the game's score list, sealed submissions and tracking
// calls over HTTP, keeping the scores in SQLite or PostgreSQL.

#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresScoreStore.h"
#include "server/ScoreService.h"
#include "server/ServiceSettings.h"
#include "server/SqliteScoreStore.h"

namespace {

engine::Result<std::unique_ptr<ScoreStore>> openStore(const ServiceSettings& settings) {
    if (settings.usesPostgres()) return PostgresScoreStore::open(settings.database);
    return SqliteScoreStore::open(settings.database);
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "corvane-scores: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    auto settings = ServiceSettings::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!settings) {
        std::fprintf(stderr, "corvane-scores: %s\n%s", settings.error().message.c_str(),
                     ServiceSettings::USAGE);
        return 2;
    }
    const ServiceSettings& s = settings.value();

    // SIGTERM and SIGINT are taken by one thread of their own, which stops the server; every
    // other thread, the server's included, has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto store = openStore(s);
    if (!store) return fail(store.error().message, 1);
    ScoreService service(*store.value(), s.key, s.listLength);
    if (s.infoFile) {
        if (auto loaded = service.loadInfo(*s.infoFile); !loaded)
            return fail(loaded.error().message, 2);
    }

    httplib::Server server;
    server.set_tcp_nodelay(true);
    service.route(server);
    int port = ScoreService::bind(server, s.host, s.port);
    if (port <= 0) return fail("cannot listen on " + s.host + ":" + std::to_string(s.port), 1);
    service.setPublicUrl(s.publicUrl.value_or("http://" + s.host + ":" + std::to_string(port)));

    std::thread stopper([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    std::printf("listening on %s:%d\n", s.host.c_str(), port);
    std::fflush(stdout);
    bool served = server.listen_after_bind();
    if (stopper.joinable()) {
        // The server may have ended by itself; the stopper then still waits for its signal.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    return served ? 0 : 1;
}
