#include "server/ScoreStore.h"

#include <algorithm>

int ScoreStore::stoneCount(const std::string& stones) {
    return static_cast<int>(std::count(stones.begin(), stones.end(), '1'));
}
