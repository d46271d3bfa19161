#include "data/modXML.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace game {

using platform::RuntimeError;

namespace {

constexpr std::string_view kCrLf = "\r\n";
const std::string kNothing;
// Reading stops once the report is this long: a file that is all errors says enough by then.
constexpr std::size_t kReportLimit = 1000;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Spaces only, as the tag names are trimmed; tabs and other blanks stay part of the name.
std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Chosen: Tag names in upper case. Only the ASCII letters are upper-cased, so a name in UTF-8
// keeps its bytes and still matches itself.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string::size_type at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::string::size_type done = 0;
    while (at != std::string::npos) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
        at = text.find(from, done);
    }
    out.append(text, done);
    text = std::move(out);
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The tag as written between its brackets, made ready to compare: line breaks taken out, then
// upper-cased and trimmed of spaces. (Trimming spaces and line breaks from the ends first comes
// to the same.)
void PrepareTag(std::string_view raw, std::string& tag) {
    std::size_t first = 0, last = raw.size();
    while (first < last && (raw[first] == ' ' || IsLineBreak(raw[first]))) ++first;
    while (last > first && (raw[last - 1] == ' ' || IsLineBreak(raw[last - 1]))) --last;
    tag.assign(raw.data() + first, last - first);
    bool breaks = false;
    for (char& c : tag) {
        c = UpperAscii(c);
        breaks = breaks || IsLineBreak(c);
    }
    if (breaks) std::erase_if(tag, IsLineBreak);
}

std::string_view TrimmedBlanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// An element's text as reported: trimmed, compacted, "&lt;" and "&gt;" decoded.
void ElementText(std::string_view raw, std::string& text) {
    const std::string_view trimmed = TrimmedBlanks(raw);
    bool plain = true; // no blanks inside and no entity: nothing to change
    for (const char c : trimmed)
        if (IsBlank(c) || c == '&') {
            plain = false;
            break;
        }
    if (plain) {
        text.assign(trimmed);
        return;
    }
    text = CollapseBlanks(trimmed);
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
}

// The file's lines: a line ends at CR or at CR LF (the LF is then dropped); a lone LF stays part
// of the line. Read in large blocks, and handed out a block at most at a time, so that a file of
// one long line is not held whole.
class LineSource {
public:
    enum class Piece { More, LineEnd, FileEnd };

    explicit LineSource(const std::string& path) : path_(path) {
        // Chosen: Files the tag reader cannot read raise "Cannot read '<file>': <reason>".
        // A pipe of that name is one of them, rather than a wait for a writer that never comes.
        platform::OpenedFile opened = platform::OpenRegularFile(path);
        if (!opened.file) Fail(opened.why);
        file_ = std::move(opened.file);
    }

    // Appends the next stretch of the current line to `out` and tells its length: More when the
    // line goes on, LineEnd when it ended, FileEnd when the file did (nothing appended).
    Piece Next(std::string& out, std::size_t& length) {
        length = 0;
        for (;;) {
            if (at_ == size_ && !Fill()) return Piece::FileEnd;
            if (dropLf_) {
                dropLf_ = false;
                if (block_[at_] == '\n') {
                    ++at_;
                    continue;
                }
            }
            const char* begin = block_.get() + at_;
            const void* cr = std::memchr(begin, '\r', size_ - at_);
            length = cr == nullptr ? size_ - at_ : static_cast<const char*>(cr) - begin;
            out.append(begin, length);
            at_ += length;
            if (cr == nullptr) return Piece::More;
            ++at_;
            dropLf_ = true;
            return Piece::LineEnd;
        }
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    bool Fill() {
        if (!block_) block_ = std::make_unique<char[]>(kBlock);
        size_ = std::fread(block_.get(), 1, kBlock, file_.get());
        at_ = 0;
        if (size_ == 0 && std::ferror(file_.get())) Fail(errno);
        return size_ > 0;
    }
    [[noreturn]] void Fail(int code) const { Fail(std::strerror(code)); }
    [[noreturn]] void Fail(const std::string& why) const {
        throw RuntimeError(platform::kPlatformError, "Cannot read '" + path_ + "': " + why);
    }

    std::string path_;
    platform::FilePtr file_;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0, at_ = 0;
    bool dropLf_ = false;
};

class TagReader {
public:
    TagReader(const std::string& startTag, XMLListener& listener) : listener_(listener) {
        for (const char c : startTag)
            if (c != '<' && c != '>') filter_ += c;
        filter_ = std::string(TrimSpaces(filter_));
        for (char& c : filter_) c = UpperAscii(c);
        inside_ = filter_.empty();
    }

    std::string Read(const std::string& path) {
        using Piece = LineSource::Piece;
        LineSource lines(path);
        bool inLine = false;
        std::size_t lineLength = 0, length = 0;
        for (;;) {
            // The text before `start_` has been consumed; it is cut away only once it is the
            // larger part, so that every byte is moved a bounded number of times.
            if (start_ > 4096 && start_ * 2 > buffer_.size()) {
                buffer_.erase(0, start_);
                scanned_ -= start_;
                if (lastLt_ != kNone) lastLt_ -= start_;
                start_ = 0;
            }
            const Piece piece = lines.Next(buffer_, length);
            if (piece == Piece::FileEnd && !inLine) break;
            if (!inLine) {
                ++line_;
                inLine = true;
                lineLength = 0;
            }
            lineLength += length;
            // The tags of a long line are handled as its text arrives: a tag is complete once its
            // ">" is there, and everything before it already is.
            if (length > 0) TagSteps();
            if (piece != Piece::More && !Stopped()) {
                // Empty lines are skipped but still counted.
                if (lineLength > 0) {
                    buffer_ += kCrLf;
                    TagSteps();
                }
                inLine = false;
            }
            if (Stopped() || piece == Piece::FileEnd) break;
        }
        if (report_.empty() && stack_.size() > 1) {
            std::string names;
            for (std::size_t i = 1; i < stack_.size(); ++i)
                names += (i > 1 ? ", <" : "<") + stack_[i] + ">";
            AddLine("At EOF: Missing closing tags for " + names + ".");
        }
        if (report_.empty()) return "";
        return "Errors encountered processing:" + std::string(kCrLf) + path + std::string(kCrLf) +
               report_;
    }

private:
    void AddLine(const std::string& message) {
        report_ += kCrLf;
        report_ += message;
    }
    // Reading ends after the filter's end tag, or once the report says enough.
    bool Stopped() const { return done_ || report_.size() >= kReportLimit; }
    std::string LinePrefix() const { return "Line " + std::to_string(line_) + ": "; }

    void Notify(const std::string& tag, const std::string& text, const std::string& name) {
        err_.clear();
        listener_.XMLCallBack(tag, text, stack_, err_);
        if (!err_.empty()) AddLine(LinePrefix() + "'" + name + "' Tag. " + err_ + ".");
    }

    // Handles the tags in the buffer until it needs more input, the filter's end tag was read
    // or the report is full.
    void TagSteps() {
        const char* text = buffer_.data();
        const std::size_t size = buffer_.size();
        for (;;) {
            // One pass finds the first ">" and, on the way, the last "<" before it.
            std::size_t gt = std::max(start_, scanned_);
            while (gt < size && text[gt] != '>') {
                if (text[gt] == '<') lastLt_ = gt;
                ++gt;
            }
            if (gt == size) {
                scanned_ = size;
                return;
            }
            if (lastLt_ == kNone) {
                const std::size_t nearFrom = gt >= start_ + 5 ? gt - 5 : start_;
                AddLine(LinePrefix() + "Found a corrupt tag near '" +
                        buffer_.substr(nearFrom, gt - nearFrom + 1) + "'. No BigBegining '<'.");
            } else {
                Tag(lastLt_, gt);
            }
            start_ = gt + 1;
            scanned_ = start_;
            lastLt_ = kNone;
            // Chosen: The report's limit is checked after every tag too, so one long line of bad
            // tags cannot grow the report without bound.
            if (Stopped()) return;
        }
    }

    void Tag(std::size_t lt, std::size_t gt) {
        const std::string_view raw = std::string_view(buffer_).substr(lt + 1, gt - lt - 1);
        PrepareTag(raw, tag_);
        if (tag_ != filter_ && !inside_) return;
        inside_ = true;
        if (tag_.empty()) {
            AddLine(LinePrefix() + "Found an empty tag '<>'.");
            return;
        }
        if (tag_[0] != '/') {
            if (tag_ == "!") {
                ++commentDepth_;
            } else if (commentDepth_ == 0) {
                call_.assign(1, '<').append(tag_);
                Notify(call_, kNothing, tag_);
                hasChildren_.back() = true;
                stack_.push_back(tag_);
                hasChildren_.push_back(false);
            }
            return;
        }
        name_.assign(TrimSpaces(std::string_view(tag_).substr(1)));
        const std::string& name = name_;
        if (name == "!") {
            --commentDepth_;
            return;
        }
        if (commentDepth_ != 0) return;
        if (name == stack_.back()) {
            if (!hasChildren_.back()) {
                ElementText(std::string_view(buffer_).substr(start_, lt - start_), text_);
                Notify(name, text_, name);
            }
            call_.assign(name).append(1, '>');
            Notify(call_, kNothing, name);
            if (stack_.size() > 1) {
                stack_.pop_back();
                hasChildren_.pop_back();
            }
        } else {
            AddLine(LinePrefix() + "End tag '" + std::string(raw) +
                    "' appears before required end tag for '" + stack_.back() + "'.");
            for (std::size_t j = stack_.size() - 1; j >= 1; --j)
                if (stack_[j] == name) {
                    stack_.resize(j);
                    hasChildren_.resize(j);
                    break;
                }
        }
        if (name == filter_) {
            done_ = true;
            inside_ = false;
        }
    }

    XMLListener& listener_;
    std::string filter_;
    bool inside_ = true;
    std::vector<std::string> stack_{""};
    std::vector<bool> hasChildren_{false};
    std::int64_t commentDepth_ = 0;
    bool done_ = false;
    std::string report_;
    std::int64_t line_ = 0;
    std::string buffer_;
    std::size_t start_ = 0;   // the buffer before it has been consumed
    std::size_t scanned_ = 0; // no ">" in [start_, scanned_)
    static constexpr std::size_t kNone = std::string::npos;
    std::size_t lastLt_ = kNone; // the last "<" in [start_, scanned_)
    // Scratch texts of the tag being handled, kept to spare an allocation a tag.
    std::string tag_, name_, call_, text_, err_;
};

} // namespace

std::string ParseXMLFile(const std::string& pFilePath, const std::string& pStartTag,
                         XMLListener& pListener) {
    return TagReader(pStartTag, pListener).Read(pFilePath);
}

std::string TrimBlanks(std::string_view pText) {
    return std::string(TrimmedBlanks(pText));
}

std::string CollapseBlanks(std::string_view pText) {
    std::string out;
    out.reserve(pText.size());
    std::string pending;
    for (const char c : pText) {
        if (!IsBlank(c)) {
            out += pending;
            pending.clear();
            out += c;
        } else if (c == '\r' || c == '\n') {
            if (pending != "\r\n\r\n") pending += kCrLf;
        } else if (pending.empty()) {
            pending.push_back(' ');
        }
    }
    return out;
}

} // namespace game
