#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "engine/core/Result.h"

/// The program's options, as one table: each row names an option, whether it takes a value, its
/// help line and what it sets. Parsing and the usage text both come from the table.
class CommandLine {
public:
    /// Reads the arguments after the program name. Options may give their value as the next
    /// argument or after "=". The error is the one-line reason, without the usage.
    static engine::Result<Options> parse(const std::vector<std::string>& args, Options defaults);
    /// Every option, one line each, and where the script language is described.
    static std::string usage();

private:
    /// Sets what the option asks for; returns the reason when the value is not acceptable.
    using Apply = std::string (*)(Options&, std::string_view value);
    struct Row {
        std::string_view name;
        /// Empty for an option without a value, else the value's name in the usage.
        std::string_view value;
        std::string_view help;
        Apply apply;
    };
    static const std::vector<Row>& rows();
    static const Row* find(std::string_view name);
    static std::string checkCombination(const Options& options);
};
