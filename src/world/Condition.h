#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

/// What a condition is evaluated against: the game state, the items held and the room argument
/// of the scene asking. Kept apart from the managers so that a condition can be tested alone.
class ConditionContext {
public:
    virtual ~ConditionContext() = default;
    virtual bool flag(std::string_view field) const = 0;
    virtual double number(std::string_view field) const = 0;
    virtual std::string text(std::string_view field) const = 0;
    /// Whether the field holds a number (else it is compared by its written text).
    virtual bool holdsNumber(std::string_view field) const = 0;
    virtual bool hasItem(std::string_view item) const = 0;
    virtual const std::string& room() const = 0;
};

/// A list of terms that must all hold, written as one line of the world description:
/// `isDogShown !isDogStep1 section>=2 has:green_key room=house`. The empty list always holds.
/// Alternatives are separated by `|`, and the condition holds when any one of them holds:
/// `section<4 | isShoot`.
///
/// Terms: `flag` and `!flag`; `field=V`, `field!=V` (a number or, for a text field, a text);
/// `field<N`, `field<=N`, `field>N`, `field>=N`, where N may also be `@other`, the number in
/// another field (`medicineFeedTimes<=@maxFeedTimes`); `has:item` and `!has:item`; `room=X` and
/// `room!=X` (the scene's room argument). Anything more is a named rule, not a longer condition.
class Condition {
public:
    enum class Kind { Flag, Compare, HasItem, Room };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    struct Term {
        Kind kind = Kind::Flag;
        bool negated = false;
        /// The field, item or (for Room) empty.
        std::string name;
        Op op = Op::Eq;
        /// The written value compared with: a number's or a text's written form, or the room.
        std::string value;
        /// The value as a number, when it is one.
        bool numeric = false;
        double number = 0;
        /// The field whose number is compared with, for a value written `@field`.
        std::string otherField;
    };

    Condition() = default;
    /// Reads a written condition; an Error says which term is wrong and why.
    static engine::Result<Condition> parse(std::string_view written);

    bool holds(const ConditionContext& context) const;
    /// The alternatives as written, each a list of terms that must all hold.
    const std::vector<std::vector<Term>>& alternatives() const { return alternatives_; }
    /// Every term of every alternative, for checks that look at each term alone.
    std::vector<Term> terms() const;

private:
    static engine::Result<std::vector<Term>> parseTerms(std::string_view written);
    static engine::Result<Term> parseTerm(std::string_view word);
    static bool holds(const Term& term, const ConditionContext& context);
    std::vector<std::vector<Term>> alternatives_;
};
