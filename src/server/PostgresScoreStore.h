#pragma once

#include <libpq-fe.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ScoreStore.h"

/// Scores in a PostgreSQL database, so that several service instances behind a load balancer
/// share one board. One connection serves every thread, one statement at a time; a connection
/// that broke is re-established before the next statement.
class PostgresScoreStore : public ScoreStore {
public:
    /// Connects with a libpq connection URI ("postgresql://user:password@host:port/db") and
    /// creates the tables if they are missing.
    static engine::Result<std::unique_ptr<ScoreStore>> open(const std::string& uri);
    ~PostgresScoreStore() override;

    engine::Result<bool> add(const ScoreEntry& entry) override;
    engine::Result<ScoreList> best(int limit) override;
    engine::Result<bool> recordVisit(const std::string& kind, const std::string& os) override;

private:
    explicit PostgresScoreStore(PGconn* connection) : connection_(connection) {}
    /// Runs one statement with its values bound as text parameters.
    engine::Result<std::shared_ptr<PGresult>> run(const char* sql,
                                                  const std::vector<std::string>& values);

    PGconn* connection_;
    std::mutex mutex_;
};
