#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

/// Finds the line of a byte offset in a text, for messages that say where a fault lies.
class LineIndex {
public:
    LineIndex() = default;
    explicit LineIndex(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }

    /// The line, counted from 1, that holds the offset; 0 for a negative offset.
    int lineAt(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(),
                                      static_cast<std::size_t>(offset));
        return static_cast<int>(after - lineStarts_.begin()) + 1;
    }

private:
    /// Offsets at which lines after the first begin.
    std::vector<std::size_t> lineStarts_;
};

}  // namespace engine
