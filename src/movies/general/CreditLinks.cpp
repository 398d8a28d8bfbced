#include "movies/general/CreditLinks.h"

// The settings of the build are read here once they exist; until then no link has an address.
std::string creditLinkAddress(std::string_view) { return ""; }
