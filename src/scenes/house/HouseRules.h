#pragma once

class RuleBook;

/// The house's rules that no row can say: the old man's gifts, handed over in `House10`.
namespace HouseRules {

/// Registers oldManGifts: on each entry into the green door's room from section 2 on, the old
/// man gives, each at most once and in this order, the green key (once he has been met), the
/// liquid (section 4) and the watch (section 6). Several may be due at one entry.
void add(RuleBook& book);

}  // namespace HouseRules
