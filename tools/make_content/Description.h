// A picture description: a text file of statements, one per line, each a verb and its words.
//
//     # a comment
//     picture "Monsters/01 Mossback 0.gif"
//     size 68 34
//     colour moss 148 190 57 grip
//     oval 13 17 47 31 flesh fleshDark
//     shape moss 2,14 9,19 9,28 7,34 1,34
//
// Words are separated by blanks; a word in double quotes may hold blanks and \n for a new line;
// a line ending in a backslash goes on on the next line, so long lists of points can wrap.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Statement {
    std::string verb;
    std::vector<std::string> words;
    int line = 0;
};

struct Description {
    std::string path; // the description file, for messages
    std::vector<Statement> statements;
};

// Throws std::runtime_error naming the file and line for an unreadable file or an unclosed
// quote.
Description ReadDescription(const std::string& path);

} // namespace content
