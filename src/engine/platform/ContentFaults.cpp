/*
 * Prints content faults to standard error: the installed platform's sink prints each distinct text
 * once, while without a platform every report is printed.
 */
#include "engine/platform/ContentFaults.h"

#include <cstdio>

#include "engine/platform/Platform.h"

namespace engine {

void ContentFaults::report(std::string_view fault) {
    if (Platform::installed()) {
        Platform::get().faults().add(fault);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(fault.size()), fault.data());
}

void ContentFaults::add(std::string_view fault) {
    // A failed insert means the text was seen before, so reported_ keeps first occurrences in
    // order.
    if (!seen_.insert(std::string(fault)).second) return;
    reported_.emplace_back(fault);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(fault.size()), fault.data());
}

}  // namespace engine
