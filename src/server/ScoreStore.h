#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

/// One stored score.
struct ScoreEntry {
    std::string name;
    /// Whole seconds of play.
    std::int64_t time = 0;
    /// Seven "0"/"1" characters.
    std::string stones;
};

/// The best scores and how many there are in all.
struct ScoreList {
    std::vector<ScoreEntry> entries;
    std::int64_t total = 0;
};

/// Where the service keeps its scores and its tracking calls. Every value reaches the database
/// as a bound parameter, never as part of a statement's text. Implementations are safe to call
/// from the service's many request threads at once.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    virtual engine::Result<bool> add(const ScoreEntry& entry) = 0;
    /// At most `limit` entries, best first: more stones first, then the shorter time, then the
    /// earlier submission.
    virtual engine::Result<ScoreList> best(int limit) = 0;
    /// Records a tracking call: "start" or "os", with the reported system for "os".
    virtual engine::Result<bool> recordVisit(const std::string& kind, const std::string& os) = 0;

    /// The number of "1" characters of a stones text.
    static int stoneCount(const std::string& stones);
};
