#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "managers/FieldType.h"

/// One named value of the game state: a flag, a number, a text or a list of values. Knows its
/// written form in the saved game and how a written form is read back.
class GameValue {
public:
    using List = std::vector<GameValue>;

    GameValue() : value_(std::string()) {}
    GameValue(bool flag) : value_(flag) {}
    GameValue(double number) : value_(number) {}
    GameValue(int number) : value_(static_cast<double>(number)) {}
    GameValue(std::string text) : value_(std::move(text)) {}
    GameValue(const char* text) : value_(std::string(text)) {}
    GameValue(List list) : value_(std::move(list)) {}

    bool isFlag() const { return std::holds_alternative<bool>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isList() const { return std::holds_alternative<List>(value_); }

    /// The flag, or false for any other kind.
    bool flag() const;
    /// The number, or 0 for any other kind.
    double number() const;
    /// The value as text: a text as it is, a number in its written form (so a code read back as
    /// a number gives the same digits), a flag as "true"/"false", a list joined by commas.
    std::string text() const;
    /// The elements of a list; any other value is a list of itself.
    List list() const;

    /// The form in which the saved game writes the value.
    std::string written() const { return text(); }
    /// Reads a written value: a comma makes a list, then "true"/"false", then a number whose
    /// written form is exactly the text, else the text itself.
    static GameValue read(std::string_view written);
    /// Reads a written value as a field of that type reads it: "true"/"false" for a flag, the
    /// written form of a number for a number, any text for a text, and for a list its elements
    /// split at the commas (the empty text is the empty list). None if the text is not one.
    static std::optional<GameValue> readAs(FieldType type, std::string_view written);
    /// Whether the value is of that type; the empty list is a list of either kind.
    bool fits(FieldType type) const;
    /// The shortest decimal text that reads back as the same number; "NaN" for not-a-number.
    static std::string formatNumber(double number);

    bool operator==(const GameValue&) const;

private:
    static GameValue readScalar(std::string_view written);
    static GameValue readText(std::string_view written);
    static GameValue readList(std::string_view written, GameValue (*element)(std::string_view));
    std::variant<bool, double, std::string, List> value_;
};
