#pragma once

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>

#include "server/ScoreStore.h"

/// Scores in one SQLite file, in WAL mode so that readers never wait for the writer. One
/// connection serves every thread, one statement at a time.
class SqliteScoreStore : public ScoreStore {
public:
    /// Opens or creates the file and its tables.
    static engine::Result<std::unique_ptr<ScoreStore>> open(const std::string& file);
    ~SqliteScoreStore() override;

    engine::Result<bool> add(const ScoreEntry& entry) override;
    engine::Result<ScoreList> best(int limit) override;
    engine::Result<bool> recordVisit(const std::string& kind, const std::string& os) override;

private:
    explicit SqliteScoreStore(sqlite3* db) : db_(db) {}
    engine::Error failure(const char* what) const;

    sqlite3* db_;
    std::mutex mutex_;
};
