#pragma once

#include <string_view>

/// Language codes; also the names of the text elements in the text documents and the frame labels
/// of language-dependent pictures.
class Language {
public:
    static constexpr std::string_view CN = "cn";
    static constexpr std::string_view EN = "en";
};
