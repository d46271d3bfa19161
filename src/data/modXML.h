// A small, forgiving reader for a simple tag format in the spirit of XML. It reads a text file
// line by line, finds the tags, keeps a stack of the open elements and tells a listener what it
// finds through one callback; it builds no document. Problems in the file do not stop it: they
// are collected, with line numbers, into the report it returns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Whoever wants to hear what the reader finds. pContext is the tag stack: index 0 always holds
// "", indexes 1 upward the open elements from the outermost in. A listener reports a problem of
// its own by setting pErr; the reader adds it to its report and goes on.
class XMLListener {
public:
    virtual ~XMLListener() = default;
    virtual void XMLCallBack(const std::string& pTag, const std::string& pText,
                             const std::vector<std::string>& pContext, std::string& pErr) = 0;
};

// Reads the file (from the start tag pStartTag to its end tag, or all of it when pStartTag is
// empty) and tells pListener, in file order: "<" + NAME at a start tag, NAME with the compacted
// text of an element that has no child elements, NAME + ">" at an end tag. Returns "" when all
// went well, otherwise "Errors encountered processing:", the path and one line per problem.
// Throws RuntimeError naming the file when it cannot be read.
std::string ParseXMLFile(const std::string& pFilePath, const std::string& pStartTag,
                         XMLListener& pListener);

// The text from its first to its last character above code 32; "" when there is none.
std::string TrimBlanks(std::string_view pText);

// Runs of blanks become one space, and line breaks become a blank line (CR LF CR LF).
std::string CollapseBlanks(std::string_view pText);

} // namespace game
