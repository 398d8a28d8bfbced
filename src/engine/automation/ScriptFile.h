#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Reads an automation script before it is played: the whole text, or why it is no script. A
/// leading UTF-8 byte-order mark is dropped, so that an editor's mark does not make the first
/// line an unknown step.
class ScriptFile {
public:
    /// No step needs a longer line; a longer one is an input that is no script (/dev/zero).
    static constexpr std::size_t LONGEST_LINE = 4096;
    /// A script is text typed by a person; an endless input stops here.
    static constexpr std::size_t LARGEST_SCRIPT = 16 * 1024 * 1024;

    /// The script in `file`, or standard input for "-". A file must be a regular file (not a
    /// directory, a device or a FIFO); the error names the file and says why.
    static Result<std::string> read(const std::string& file);
    /// The script read from `in`, named `name` in errors.
    static Result<std::string> fromStream(std::istream& in, std::string_view name);
};

}  // namespace engine
