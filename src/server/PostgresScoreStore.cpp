/*
 * Keeps scores and visits in PostgreSQL over a single libpq connection. Opening connects and
 * creates the tables; afterwards the public operations take the mutex and send their SQL through
 * run, which reconnects if needed and turns a failed statement into an error. Values travel as
 * text parameters, apart from the SQL, and results come back as text. The store owns the
 * connection and closes it when destroyed.
 */
#include "server/PostgresScoreStore.h"

#include <cstdlib>
#include <string>

namespace {

// These statements run at each opening, so they must do no harm when the tables exist. IF NOT
// EXISTS also means that a changed column here does not alter an existing table. The index has the
// same order as the query in best, and the two should change together.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS scores ("
    " id BIGSERIAL PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " time BIGINT NOT NULL,"
    " stones TEXT NOT NULL,"
    " stone_count INTEGER NOT NULL,"
    " created TIMESTAMPTZ NOT NULL DEFAULT now())",
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (stone_count DESC, time ASC, id ASC)",
    "CREATE TABLE IF NOT EXISTS visits ("
    " id BIGSERIAL PRIMARY KEY,"
    " kind TEXT NOT NULL,"
    " os TEXT NOT NULL,"
    " created TIMESTAMPTZ NOT NULL DEFAULT now())",
};

// The error of a connection on one line, as libpq ends its messages with a line feed.
std::string messageOf(PGconn* connection) {
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

engine::Result<std::unique_ptr<ScoreStore>> PostgresScoreStore::open(const std::string& uri) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The URI may hold a password: it is not repeated in the message.
        std::string why = messageOf(connection);
        // A failed connection must be finished too, and only after its message has been read,
        // because the text belongs to the connection.
        PQfinish(connection);
        return engine::Error{"cannot connect to the PostgreSQL score database: " + why};
    }
    // From here the store owns the connection, so an early return from the loop closes it.
    std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(connection));
    for (const char* statement : kSchema) {
        auto done = store->run(statement, {});
        if (!done) return done.error();
    }
    return std::unique_ptr<ScoreStore>(std::move(store));
}

PostgresScoreStore::~PostgresScoreStore() { PQfinish(connection_); }

// Takes no lock itself: callers hold mutex_, except open, whose store nobody else has yet. This
// lets best run two statements under one lock.
engine::Result<std::shared_ptr<PGresult>> PostgresScoreStore::run(
    const char* sql, const std::vector<std::string>& values) {
    // A connection known to be lost is set up again first. If that fails, the statement below
    // fails too and the error is returned.
    if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
    std::vector<const char*> parameters;
    // The pointers borrow from values, which outlives the call.
    for (const std::string& v : values) parameters.push_back(v.c_str());
    // The null types leave the server to infer each parameter's type, and the final 0 asks for
    // text results. PQclear as the deleter frees the result with its last owner.
    std::shared_ptr<PGresult> result(
        PQexecParams(connection_, sql, static_cast<int>(parameters.size()), nullptr,
                     parameters.data(), nullptr, nullptr, 0),
        PQclear);
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return engine::Error{"score database: " + messageOf(connection_)};
    return result;
}

engine::Result<bool> PostgresScoreStore::add(const ScoreEntry& entry) {
    std::lock_guard lock(mutex_);
    // The stone count is stored beside the stones so that the ranking can sort by it through the
    // index.
    auto done = run("INSERT INTO scores (name, time, stones, stone_count) VALUES ($1, $2, $3, $4)",
                    {entry.name, std::to_string(entry.time), entry.stones,
                     std::to_string(stoneCount(entry.stones))});
    if (!done) return done.error();
    return true;
}

engine::Result<ScoreList> PostgresScoreStore::best(int limit) {
    std::lock_guard lock(mutex_);
    // One statement, so that the count and the rows come from the same snapshot.
    auto rows = run("SELECT name, time, stones, (SELECT COUNT(*) FROM scores) FROM scores "
                    "ORDER BY stone_count DESC, time ASC, id ASC LIMIT $1",
                    {std::to_string(limit)});
    if (!rows) return rows.error();
    // This pointer borrows from rows, which has to live as long as it is read.
    PGresult* r = rows.value().get();
    ScoreList list;
    for (int i = 0; i < PQntuples(r); ++i) {
        list.entries.push_back({PQgetvalue(r, i, 0), std::strtoll(PQgetvalue(r, i, 1), nullptr, 10),
                                PQgetvalue(r, i, 2)});
    }
    // The total stands in each row, so an empty result carries none. That happens with an empty
    // table, but also with a limit of 0: with 12 scores stored, only the second query finds the
    // 12.
    if (PQntuples(r) > 0) {
        list.total = std::strtoll(PQgetvalue(r, 0, 3), nullptr, 10);
    } else {
        auto count = run("SELECT COUNT(*) FROM scores", {});
        if (!count) return count.error();
        list.total = std::strtoll(PQgetvalue(count.value().get(), 0, 0), nullptr, 10);
    }
    return list;
}

engine::Result<bool> PostgresScoreStore::recordVisit(const std::string& kind,
                                                     const std::string& os) {
    std::lock_guard lock(mutex_);
    // The id and the time of the visit come from the column defaults.
    auto done = run("INSERT INTO visits (kind, os) VALUES ($1, $2)", {kind, os});
    if (!done) return done.error();
    return true;
}
