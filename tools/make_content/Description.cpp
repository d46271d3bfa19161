/*
 * Reads a text file into statements, each a first word, its arguments and a line number. Lines
 * ending in a backslash are joined to the next before being split into words; unreadable files and
 * broken syntax throw.
 */
#include "Description.h"

#include <fstream>
#include <stdexcept>

namespace content {

namespace {

// A quote counts only at the start of a word and may enclose nothing, which yields an empty word.
// Only inside quotes does \n become a line break.
std::vector<std::string> Words(const std::string& text, const std::string& where) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                    word += '\n';
                    i += 2;
                    continue;
                }
                word += text[i++];
            }
            if (!closed) throw std::runtime_error(where + ": a quote is not closed");
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        words.push_back(word);
    }
    return words;
}

} // namespace

Description ReadDescription(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    Description description{path, {}};
    std::string line, pending;
    int number = 0, start = 0;
    while (std::getline(in, line)) {
        ++number;
        // Must come before the backslash test, or a carriage return would hide a continuation.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (pending.empty()) start = number;
        const std::size_t first = line.find_first_not_of(" \t");
        // Inside a continued statement a # line is ordinary text.
        if (pending.empty() && (first == std::string::npos || line[first] == '#')) continue;
        if (!line.empty() && line.back() == '\\') {
            // The added space keeps pending non-empty even after a lone backslash, so start stays
            // at the first line.
            pending += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        pending += line;
        std::vector<std::string> words = Words(pending, path + ":" + std::to_string(start));
        pending.clear();
        // A lone backslash followed by a blank line gives no words, and front() needs one.
        if (words.empty()) continue;
        Statement statement{words.front(), {words.begin() + 1, words.end()}, start};
        description.statements.push_back(std::move(statement));
    }
    if (!pending.empty()) throw std::runtime_error(path + ": the last line goes on past the end");
    return description;
}

} // namespace content
