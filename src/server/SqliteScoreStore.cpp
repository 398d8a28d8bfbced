#include "server/SqliteScoreStore.h"

namespace {

constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " time INTEGER NOT NULL,"
    " stones TEXT NOT NULL,"
    " stone_count INTEGER NOT NULL,"
    " created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (stone_count DESC, time ASC, id ASC);"
    "CREATE TABLE IF NOT EXISTS visits ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL,"
    " os TEXT NOT NULL,"
    " created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);";

/// A prepared statement, finalised when it goes.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

}  // namespace

engine::Result<std::unique_ptr<ScoreStore>> SqliteScoreStore::open(const std::string& file) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return engine::Error{"cannot open the score database " + file + ": " + why};
    }
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(db));
    // Several services on one file wait for each other's writes instead of failing.
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return store->failure(("cannot set up the score database " + file).c_str());
    return std::unique_ptr<ScoreStore>(std::move(store));
}

SqliteScoreStore::~SqliteScoreStore() { sqlite3_close(db_); }

engine::Error SqliteScoreStore::failure(const char* what) const {
    return engine::Error{std::string(what) + ": " + sqlite3_errmsg(db_)};
}

engine::Result<bool> SqliteScoreStore::add(const ScoreEntry& entry) {
    std::lock_guard lock(mutex_);
    Statement s;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO scores (name, time, stones, stone_count) "
                           "VALUES (?1, ?2, ?3, ?4)",
                           -1, &s.handle, nullptr) != SQLITE_OK)
        return failure("cannot store the score");
    bindText(s.handle, 1, entry.name);
    sqlite3_bind_int64(s.handle, 2, entry.time);
    bindText(s.handle, 3, entry.stones);
    sqlite3_bind_int(s.handle, 4, stoneCount(entry.stones));
    if (sqlite3_step(s.handle) != SQLITE_DONE) return failure("cannot store the score");
    return true;
}

engine::Result<ScoreList> SqliteScoreStore::best(int limit) {
    std::lock_guard lock(mutex_);
    ScoreList list;
    // One read transaction, so that the count and the rows agree.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    Statement rows;
    Statement count;
    bool ok = sqlite3_prepare_v2(db_,
                                 "SELECT name, time, stones FROM scores "
                                 "ORDER BY stone_count DESC, time ASC, id ASC LIMIT ?1",
                                 -1, &rows.handle, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM scores", -1, &count.handle,
                                 nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int(rows.handle, 1, limit);
        int step;
        while ((step = sqlite3_step(rows.handle)) == SQLITE_ROW) {
            list.entries.push_back({columnText(rows.handle, 0), sqlite3_column_int64(rows.handle, 1),
                                    columnText(rows.handle, 2)});
        }
        ok = step == SQLITE_DONE && sqlite3_step(count.handle) == SQLITE_ROW;
        if (ok) list.total = sqlite3_column_int64(count.handle, 0);
    }
    engine::Result<ScoreList> result =
        ok ? engine::Result<ScoreList>(std::move(list)) : failure("cannot read the scores");
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return result;
}

engine::Result<bool> SqliteScoreStore::recordVisit(const std::string& kind,
                                                   const std::string& os) {
    std::lock_guard lock(mutex_);
    Statement s;
    if (sqlite3_prepare_v2(db_, "INSERT INTO visits (kind, os) VALUES (?1, ?2)", -1, &s.handle,
                           nullptr) != SQLITE_OK)
        return failure("cannot record the visit");
    bindText(s.handle, 1, kind);
    bindText(s.handle, 2, os);
    if (sqlite3_step(s.handle) != SQLITE_DONE) return failure("cannot record the visit");
    return true;
}
