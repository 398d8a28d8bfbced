#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The one sink for faults of the program's own content: a hotspot, label, class, key or row
/// that the data names and that is not there. Each distinct fault is said once, as a bare line
/// on standard error, and the program goes on; a strict run and the test suite fail on any.
class ContentFaults {
public:
    /// Reports to the installed platform's sink, or straight to standard error without one.
    static void report(std::string_view fault);

    void add(std::string_view fault);
    const std::vector<std::string>& reported() const { return reported_; }

private:
    std::vector<std::string> reported_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace engine
