#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

/// How the score service is run, from its command line:
///   corvane-scores --listen HOST:PORT --key KEY --database FILE|postgresql://...
///                  [--info FILE] [--list-length N] [--public-url URL]
/// The key may come from the environment variable CORVANE_SCORE_KEY instead, which keeps it
/// out of the process list.
struct ServiceSettings {
    static constexpr const char* USAGE =
        "usage: corvane-scores [--listen HOST:PORT] [--key KEY] [--database FILE|postgresql://...]\n"
        "                      [--info FILE] [--list-length N] [--public-url URL]\n"
        "  --listen       address to listen on (default 127.0.0.1:8765; port 0 picks a free one)\n"
        "  --key          the 8-character key shared with the game (or CORVANE_SCORE_KEY)\n"
        "  --database     SQLite file (default corvane-scores.db) or a PostgreSQL URI\n"
        "  --info         XML file with the board's notice: <info><cn>...</cn><en>...</en></info>\n"
        "  --list-length  how many of the best scores the list holds (default 100)\n"
        "  --public-url   scheme, host and port the game reaches this service by (default\n"
        "                 http://HOST:PORT of --listen)\n";

    static engine::Result<ServiceSettings> parse(const std::vector<std::string>& arguments);

    bool usesPostgres() const { return database.rfind("postgresql://", 0) == 0 ||
                                       database.rfind("postgres://", 0) == 0; }

    std::string host = "127.0.0.1";
    int port = 8765;
    std::string key;
    std::string database = "corvane-scores.db";
    std::optional<std::string> infoFile;
    int listLength = 100;
    std::optional<std::string> publicUrl;
};
