/*
 * Turns the four kinds of value into their written form and back. A text counts as a number only
 * if formatNumber() writes that number in exactly the same way, so reading and then writing never
 * alters what was there. read() works the kind out from the text, while readAs() is told the type
 * and checks the result with fits().
 */
#include "managers/GameValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

// The kind is tested first, because std::get throws when the variant holds another one.
bool GameValue::flag() const { return isFlag() && std::get<bool>(value_); }

double GameValue::number() const { return isNumber() ? std::get<double>(value_) : 0.0; }

std::string GameValue::text() const {
    if (isText()) return std::get<std::string>(value_);
    if (isFlag()) return std::get<bool>(value_) ? "true" : "false";
    if (isNumber()) return formatNumber(std::get<double>(value_));
    std::string out;
    const List& items = std::get<List>(value_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // No comma goes before the first element, so an empty list is written as the empty text.
        if (i) out += ',';
        out += items[i].text();
    }
    return out;
}

GameValue::List GameValue::list() const {
    if (isList()) return std::get<List>(value_);
    return List{*this};
}

std::string GameValue::formatNumber(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0) return "0";  // also for -0
    // Ample for both formats: below 1e21 there are at most 21 digits before the point, and small
    // plain numbers add only a few zeros to their digits.
    char buf[64];
    double magnitude = std::fabs(n);
    // Plain decimals in the usual range, exponents only for the very large and very small.
    bool plain = magnitude >= 1e-6 && magnitude < 1e21;
    auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific);
    // to_chars writes no closing zero byte, so the end it returns gives the length.
    std::string s(buf, ec == std::errc() ? end : buf);
    if (!plain) {
        // "1e+07" and "1e-07" are written "1e+7" and "1e-7".
        std::size_t e = s.find('e');
        // Past the 'e' and its sign stands the first exponent digit. In "1e-07" that is index 3,
        // and erasing it gives "1e-7"; "1e-10" has no zero there and stays.
        if (e != std::string::npos && e + 2 < s.size() && s[e + 2] == '0') s.erase(e + 2, 1);
    }
    return s;
}

GameValue GameValue::readScalar(std::string_view w) {
    if (w == "true") return GameValue(true);
    if (w == "false") return GameValue(false);
    if (w == "NaN") return GameValue(std::nan(""));
    if (w == "Infinity") return GameValue(HUGE_VAL);
    if (w == "-Infinity") return GameValue(-HUGE_VAL);
    double n = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    // "12abc" fails because parsing stops before the end. "007" parses as 7 but would be written
    // "7", so it stays a text and keeps its digits.
    if (!w.empty() && ec == std::errc() && end == w.data() + w.size() && formatNumber(n) == w) {
        return GameValue(n);
    }
    return GameValue(std::string(w));
}

GameValue GameValue::read(std::string_view w) {
    // The empty text has no comma, so it reads as an empty text here, not as an empty list.
    if (w.find(',') == std::string_view::npos) return readScalar(w);
    return readList(w, &GameValue::readScalar);
}

// The element reader for text lists: "12" stays a text, where readScalar() would make it a number.
GameValue GameValue::readText(std::string_view w) { return GameValue(std::string(w)); }

// Each comma splits, so "a,,b" gives three elements with an empty one in the middle. The empty
// text gives one empty element, which is why readAs() handles it before calling.
GameValue GameValue::readList(std::string_view w, GameValue (*element)(std::string_view)) {
    List items;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = w.find(',', start);
        items.push_back(element(w.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return GameValue(std::move(items));
}

std::optional<GameValue> GameValue::readAs(FieldType type, std::string_view w) {
    GameValue value;
    switch (type) {
        case FieldType::Text:
            return readText(w);
        case FieldType::NumberList:
            value = w.empty() ? GameValue(List{}) : readList(w, &readScalar);
            break;
        case FieldType::TextList:
            // Needs no check by fits(), since readText() makes nothing but texts.
            return w.empty() ? GameValue(List{}) : readList(w, &readText);
        case FieldType::Flag:
        case FieldType::Number:
            value = readScalar(w);
            break;
    }
    // Turns down what was read as another kind: "1" for a flag, or "1,x" for a number list, where
    // x stays a text.
    if (!value.fits(type)) return std::nullopt;
    return value;
}

bool GameValue::fits(FieldType type) const {
    // Reads the value as a list, so the callers below test isList() first. With no elements it is
    // true, which lets the empty list fit both list types.
    auto all = [this](bool (GameValue::*is)() const) {
        const List& items = std::get<List>(value_);
        return std::all_of(items.begin(), items.end(),
                           [is](const GameValue& v) { return (v.*is)(); });
    };
    switch (type) {
        case FieldType::Flag:
            return isFlag();
        case FieldType::Number:
            return isNumber();
        case FieldType::Text:
            return isText();
        case FieldType::NumberList:
            return isList() && all(&GameValue::isNumber);
        case FieldType::TextList:
            return isList() && all(&GameValue::isText);
    }
    return false;
}

bool GameValue::operator==(const GameValue& o) const {
    if (isNumber() && o.isNumber()) {
        double a = number(), b = o.number();
        // Not-a-number counts as equal to itself here, so a value read back from its written form
        // equals the one written. Lists compare their elements by this same rule.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    // Different kinds are never equal: the number 1 is not the text "1".
    return value_ == o.value_;
}
