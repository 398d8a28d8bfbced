/*
 * Loads a whole script into memory, from standard input for "-" and otherwise from a regular file.
 * Both ways end in fromStream(), which applies the size limits while reading and drops a leading
 * byte order mark. Failures come back as an Error that names the source.
 */
#include "engine/automation/ScriptFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

Result<std::string> ScriptFile::read(const std::string& file) {
    if (file == "-") return fromStream(std::cin, "standard input");
    // Asked before opening, since opening a FIFO would wait for a writer.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(file.c_str(), &info) != 0) {
        return Error{"script " + file + " cannot be read: " + std::strerror(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return Error{"script " + file + " is not a regular file (" + kindOf(info.st_mode) + ")"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"script " + file + " cannot be read: " + std::strerror(errno)};
    return fromStream(in, "script " + file);
}

Result<std::string> ScriptFile::fromStream(std::istream& in, std::string_view name) {
    std::string text;
    std::size_t line = 1;
    std::size_t lineLength = 0;
    // Checking byte by byte stops an endless input at a limit instead of letting the text grow.
    for (char c; in.get(c);) {
        if (c == '\n') {
            ++line;
            lineLength = 0;
        } else if (++lineLength > LONGEST_LINE) {
            return Error{std::string(name) + ": line " + std::to_string(line) + " is longer than " +
                         std::to_string(LONGEST_LINE) + " bytes"};
        }
        // Tested before the append, so a script of exactly LARGEST_SCRIPT bytes still passes; a
        // byte order mark counts towards it.
        if (text.size() == LARGEST_SCRIPT) {
            return Error{std::string(name) + " is larger than " + std::to_string(LARGEST_SCRIPT) +
                         " bytes"};
        }
        text += c;
    }
    // Reaching the end of the input also fails the last get(), but only a real read error sets
    // bad().
    if (in.bad()) return Error{std::string(name) + " cannot be read"};
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

}  // namespace engine
