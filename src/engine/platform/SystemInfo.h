#pragma once

#include <string>
#include <string_view>

namespace engine {

/// What the game can say about the machine's operating system.
class SystemInfo {
public:
    /// A short one-line description of the operating system, the same throughout a run: the
    /// kernel's name, release and machine, followed by the distribution's name when the system
    /// states it, e.g. "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))". Never
    /// fails: "unknown" when nothing can be found out.
    static std::string description();

    /// The description made from the given kernel names and text of an os-release file; the
    /// seam that description() uses with the real ones. Empty parts are left out.
    static std::string describe(std::string_view sysname, std::string_view release,
                                std::string_view machine, std::string_view osRelease);
};

}  // namespace engine
