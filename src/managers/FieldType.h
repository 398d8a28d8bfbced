#pragma once

#include <string_view>

/// The type of a field of the game state, as its field table gives it.
enum class FieldType { Flag, Number, Text, NumberList, TextList };

/// How the type reads in a message: "a flag", "a number", "a text", "a list of numbers", ...
constexpr std::string_view describe(FieldType type) {
    switch (type) {
        case FieldType::Flag:
            return "a flag";
        case FieldType::Number:
            return "a number";
        case FieldType::Text:
            return "a text";
        case FieldType::NumberList:
            return "a list of numbers";
        case FieldType::TextList:
            return "a list of texts";
    }
    return "";
}
