/*
 * Parses a written condition into terms and tests them against a context. parse splits the text at
 * whitespace and hands each word to parseTerm, which settles its kind, operator and operands once,
 * so that holds only has to look up values and compare them. The first bad word ends parsing with
 * an error that quotes it. All terms must hold, and a condition without terms holds.
 */
#include "world/Condition.h"

#include <charconv>
#include <cmath>

namespace {

bool validName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

struct Comparison {
    std::string_view text;
    Condition::Op op;
};

// Longest operators first, so that "<=" is not read as "<" followed by "=".
constexpr Comparison comparisons[] = {
    {"!=", Condition::Op::Ne}, {"<=", Condition::Op::Le}, {">=", Condition::Op::Ge},
    {"=", Condition::Op::Eq},  {"<", Condition::Op::Lt},  {">", Condition::Op::Gt},
};

// Accepts a number only if it spans the whole text and is finite: "12" and "-1.5" pass, "12a",
// "+5" and "inf" do not.
bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

template <typename T>
bool compare(const T& a, Condition::Op op, const T& b) {
    switch (op) {
        case Condition::Op::Eq: return a == b;
        case Condition::Op::Ne: return !(a == b);
        case Condition::Op::Lt: return a < b;
        case Condition::Op::Le: return a <= b;
        case Condition::Op::Gt: return a > b;
        case Condition::Op::Ge: return a >= b;
    }
    return false;
}

}  // namespace

engine::Result<Condition> Condition::parse(std::string_view written) {
    Condition condition;
    std::size_t at = 0;
    // Whitespace always ends a term, so a comparison is written without spaces: "a = 1" splits
    // into three words and fails at "=", which has no field name before it.
    while (at < written.size()) {
        std::size_t start = written.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) break;
        std::size_t end = written.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = written.size();
        auto term = parseTerm(written.substr(start, end - start));
        if (!term) return term.error();
        condition.terms_.push_back(std::move(term).value());
        at = end;
    }
    return condition;
}

engine::Result<Condition::Term> Condition::parseTerm(std::string_view word) {
    Term term;
    auto wrong = [&](std::string_view why) {
        return engine::Error{"condition term \"" + std::string(word) + "\": " + std::string(why)};
    };
    std::string_view rest = word;
    // A word starting with "!=" is left to the comparison loop, which rejects it for its missing
    // field name.
    if (rest.starts_with('!') && !rest.starts_with("!=")) {
        term.negated = true;
        rest.remove_prefix(1);
    }
    // Tested before the operators, so "has:key=1" is refused as a bad item id and not read as a
    // comparison.
    if (rest.starts_with("has:")) {
        term.kind = Kind::HasItem;
        term.name = std::string(rest.substr(4));
        if (!validName(term.name)) return wrong("an item id of letters, digits and _ after has:");
        return term;
    }
    // The table's order decides, not the position in the word: "a=b!=c" splits at "!=", and "a=b"
    // then fails as a field name.
    for (const Comparison& c : comparisons) {
        std::size_t at = rest.find(c.text);
        if (at == std::string_view::npos) continue;
        if (term.negated) return wrong("\"!\" goes only before a flag or has:");
        std::string_view name = rest.substr(0, at);
        term.value = std::string(rest.substr(at + c.text.size()));
        term.op = c.op;
        term.numeric = parseNumber(term.value, term.number);
        // The name "room" is reserved in comparisons and its value stays text, even when it looks
        // like a number; a bare "room" is still a flag.
        if (name == "room") {
            term.kind = Kind::Room;
            if (c.op != Op::Eq && c.op != Op::Ne) return wrong("a room is compared by = or !=");
            if (term.value.empty()) return wrong("no room after the operator");
            return term;
        }
        term.kind = Kind::Compare;
        term.name = std::string(name);
        if (!validName(term.name)) return wrong("a field name before the operator");
        if (term.value.empty()) return wrong("no value after the operator");
        // "hp>=@max" compares two fields through number(), so it returns before the check that
        // ordering needs a numeric literal.
        if (term.value.starts_with('@')) {
            term.otherField = term.value.substr(1);
            if (!validName(term.otherField)) return wrong("a field name after @");
            return term;
        }
        bool ordering = c.op != Op::Eq && c.op != Op::Ne;
        if (ordering && !term.numeric) return wrong("<, <=, > and >= compare with a number");
        return term;
    }
    term.kind = Kind::Flag;
    term.name = std::string(rest);
    if (!validName(term.name)) return wrong("a flag name, !flag, field=value, has:item or room=X");
    return term;
}

bool Condition::holds(const ConditionContext& context) const {
    // Stops at the first term that fails.
    for (const Term& term : terms_) {
        if (!holds(term, context)) return false;
    }
    return true;
}

bool Condition::holds(const Term& term, const ConditionContext& context) {
    bool result = false;
    switch (term.kind) {
        case Kind::Flag: result = context.flag(term.name); break;
        case Kind::HasItem: result = context.hasItem(term.name); break;
        case Kind::Room: result = compare(context.room(), term.op, term.value); break;
        case Kind::Compare:
            // Another field comes first, then a numeric literal if the field holds a number, and
            // otherwise text. So "level=1.0" matches a stored number 1 but not the text "1".
            result = !term.otherField.empty()
                         ? compare(context.number(term.name), term.op, context.number(term.otherField))
                     : term.numeric && context.holdsNumber(term.name)
                         ? compare(context.number(term.name), term.op, term.number)
                                  : compare(context.text(term.name), term.op, term.value);
            break;
    }
    // Flips the result of a negated term; parseTerm allows negation only on flags and has:, so
    // comparisons pass through unchanged.
    return result != term.negated;
}
