// The tag reader: what it tells its listener and in which order, the text it reports, the report
// lines for broken files byte for byte, the start-tag filter, line ends and the report's limit.
#include "data/modXML.h"

#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using game::CollapseBlanks;
using game::ParseXMLFile;
using game::TrimBlanks;

namespace {

// One notification as the listener got it. The defaulted comparison covers tag, text and context,
// so comparing two vectors of events checks content and order at once.
struct Event {
    std::string tag, text;
    std::vector<std::string> context;
    bool operator==(const Event&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. PrintToString quotes
// and escapes the strings, which makes a stray CR or LF visible in the message.
void PrintTo(const Event& e, std::ostream* os) {
    *os << "{" << testing::PrintToString(e.tag) << ", " << testing::PrintToString(e.text) << ", "
        << testing::PrintToString(e.context) << "}";
}

// Records every notification; answers `complaint` for the tag `complainAbout`.
class Recorder : public game::XMLListener {
public:
    void XMLCallBack(const std::string& pTag, const std::string& pText,
                     const std::vector<std::string>& pContext, std::string& pErr) override {
        // The recorder writes its complaint into this string, so a string carried over from an
        // earlier notification would report the same complaint again for a later tag.
        EXPECT_TRUE(pErr.empty()) << "a fresh pErr for every notification";
        events.push_back({pTag, pText, pContext});
        // The comparison is exact: "B" picks the text notification of B and leaves its start "<B"
        // and its end "B>" without a complaint.
        if (pTag == complainAbout) pErr = complaint;
    }
    std::vector<Event> events;
    std::string complainAbout, complaint;

    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const Event& e : events) tags.push_back(e.tag);
        return tags;
    }
};

// GoogleTest builds a new fixture for each test, so a test starts with an empty recorder and its
// own folder. Within one test the recorder keeps collecting over several reads, which is why loops
// that look at the events clear them first.
class TagReader : public testing::Test {
protected:
    TagReader() {
        // Process id and test name together keep test processes that run side by side out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("xml-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // Cleaning up in the destructor also covers a test body that a failed ASSERT leaves early.
    ~TagReader() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& content) {
        // The counter gives each file of a test a new name, f1.txt, f2.txt and so on, so no case
        // reads what an earlier one wrote.
        const std::string path = (folder / ("f" + std::to_string(++files) + ".txt")).string();
        // Binary mode keeps CR and LF bytes as given, which the line counting cases depend on. The
        // temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Reads `content` from a file and returns the report with the standard heading cut off, so
    // that the cases show only their own lines ("" when there was nothing to report).
    std::string Report(const std::string& content, const std::string& startTag = "") {
        const std::string path = Write(content);
        const std::string result = ParseXMLFile(path, startTag, recorder);
        // A clean read yields no heading either, so the empty result has to be passed on before
        // the heading is checked and cut.
        if (result.empty()) return result;
        const std::string heading = "Errors encountered processing:\r\n" + path + "\r\n";
        EXPECT_EQ(result.substr(0, heading.size()), heading);
        return result.substr(heading.size());
    }

    std::filesystem::path folder;
    int files = 0;
    Recorder recorder;
};

using Stack = std::vector<std::string>;

TEST_F(TagReader, ThreeLinesGiveTheNotificationsInFileOrderWithTheirStacks) {
    const std::string path = Write("<A>\r\n<B>x</B>\r\n</A>\r\n");
    EXPECT_EQ(ParseXMLFile(path, "", recorder), "");
    // "<A" announces the start, plain "A" the text and "A>" the end. The context begins with an
    // empty string for the level outside the elements. An element is missing from its own start's
    // context but is the last entry for its text and its end.
    const std::vector<Event> expected = {
        {"<A", "", Stack{""}},           {"<B", "", Stack{"", "A"}},
        {"B", "x", Stack{"", "A", "B"}}, {"B>", "", Stack{"", "A", "B"}},
        {"A>", "", Stack{"", "A"}},
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(TagReader, NamesMatchWhateverTheirCaseSpacesAndLineBreaksInsideTheBrackets) {
    EXPECT_EQ(Report("< data >v</DaTa  >\r\n<Long\r\nName>w</LONGNAME\r\n>"), "");
    // Names arrive in capitals with the blanks and line breaks taken out: "Long", CR LF, "Name"
    // becomes LONGNAME, and so does the end tag that breaks before its bracket.
    const std::vector<std::string> tags = {"<DATA",     "DATA",     "DATA>",
                                           "<LONGNAME", "LONGNAME", "LONGNAME>"};
    EXPECT_EQ(recorder.Tags(), tags);
}

TEST_F(TagReader, TextIsReportedOnlyForElementsWithoutChildElements) {
    EXPECT_EQ(Report("<A>before<B>y</B>after</A>"), "");
    // There is no plain "A" here: once A has had the child B, both "before" and "after" are
    // dropped without a report line.
    const std::vector<std::string> tags = {"<A", "<B", "B", "B>", "A>"};
    EXPECT_EQ(recorder.Tags(), tags);
}

// An &lt without its semicolon stays as written, and &amp;lt; is not decoded in a second pass. A
// run of three line breaks comes out as two CR LF, the same as a single one.
TEST_F(TagReader, ElementTextIsTrimmedCompactedAndDecodesOnlyLtAndGt) {
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"<A>  \t x \t </A>", "x"},
        {"<A>&lt;b&gt; &amp; &quot;&lt</A>", "<b> &amp; &quot;&lt"},
        {"<A>&amp;lt;</A>", "&amp;lt;"},
        {"<A>one   two</A>", "one two"},
        {"<A>one\r\ntwo\r\n\r\n\r\nthree</A>", "one\r\n\r\ntwo\r\n\r\nthree"},
        {"<A></A>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        recorder.events.clear();
        EXPECT_EQ(Report(c.file), "");
        // Start, text and end make three events, even for <A></A>, whose text is empty. The ASSERT
        // has to stop a wrong count here because the next line reads the second event.
        ASSERT_EQ(recorder.events.size(), 3u);
        EXPECT_EQ(recorder.events[1].text, c.text);
    }
}

// Since the report must be empty as well, these cases also show that a block still open at the end
// of the file, and a tag opened inside it, are not listed as missing closing tags.
TEST_F(TagReader, CommentBlocksHideTheirTagsAndNest) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> tags;
    } cases[] = {
        {"a block", "<A><!><B>z</B><C></!></A>", {"<A", "A", "A>"}},
        {"nested blocks", "<!><!></!><X></!><Y>q</Y>", {"<Y", "Y", "Y>"}},
        {"an unopened end ignores the rest", "</!><A>x</A><B></C>", {}},
        {"unclosed at the end", "<A>x</A><!><B>", {"<A", "A", "A>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.events.clear();
        EXPECT_EQ(Report(c.file), "");
        EXPECT_EQ(recorder.Tags(), c.tags);
    }
}

// The quoted end tag keeps its blanks, while the required name is the cleaned one. Missing closing
// tags are listed from the outermost inwards. The excerpt for a corrupt tag holds at most six
// characters including the bracket, so "abcdefgh>" is shown as 'defgh>'.
TEST_F(TagReader, ProblemsBecomeReportLinesWordForWord) {
    struct Case {
        const char* what;
        const char* file;
        const char* report;
    } cases[] = {
        {"end tag before its parent's", "<A></B></A>",
         "\r\nLine 1: End tag '/B' appears before required end tag for 'A'."},
        {"the raw end tag as written", "<A>\r\n</ b >x</A>",
         "\r\nLine 2: End tag '/ b ' appears before required end tag for 'A'."},
        {"end tag with nothing open", "</B>",
         "\r\nLine 1: End tag '/B' appears before required end tag for ''."},
        {"missing closing tags", "<A>\r\n<B>\r\n",
         "\r\nAt EOF: Missing closing tags for <A>, <B>."},
        {"corrupt tag near the start", "x>y",
         "\r\nLine 1: Found a corrupt tag near 'x>'. No "
         "BigBegining '<'."},
        {"corrupt tag at the very start", ">",
         "\r\nLine 1: Found a corrupt tag near '>'. No "
         "BigBegining '<'."},
        {"corrupt tag after six characters", "<A>abcdefgh>ij</A>",
         "\r\nLine 1: Found a corrupt tag near 'defgh>'. No BigBegining '<'."},
        {"empty tag", "<A><></A>", "\r\nLine 1: Found an empty tag '<>'."},
        {"tag of spaces", "\r\n< >", "\r\nLine 2: Found an empty tag '<>'."},
        // The line break before "q" is still in the text read since the last tag.
        {"two problems", "<>\r\nq>",
         "\r\nLine 1: Found an empty tag '<>'.\r\nLine 2: Found a corrupt "
         "tag near '\r\nq>'. No BigBegining '<'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Report(c.file), c.report);
    }
}

// The stray </B> costs a report line and nothing else: A stays on the stack, and the x after it
// still counts as A's text.
TEST_F(TagReader, AnEndTagBeforeItsParentsLeavesTheParentOpenToCloseNormally) {
    EXPECT_NE(Report("<A></B>x</A>"), "");
    const std::vector<Event> expected = {
        {"<A", "", Stack{""}},
        {"A", "x", Stack{"", "A"}},
        {"A>", "", Stack{"", "A"}},
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(TagReader, AnEndTagOfAnOuterElementClosesEverythingInsideIt) {
    // The report gives one line, naming the innermost open element C, although B was open too.
    EXPECT_EQ(Report("<A><B><C></A><D>x</D>"),
              "\r\nLine 1: End tag '/A' appears before required end tag for 'C'.");
    // The six events are three starts and then the start, text and end of D, so closing A this way
    // sends no end notification for C, B or A. The bare context of D shows that all three have
    // left the stack.
    ASSERT_EQ(recorder.events.size(), 6u);
    EXPECT_EQ(recorder.events[3], (Event{"<D", "", Stack{""}}));
}

TEST_F(TagReader, TheListenersComplaintsAreAddedAndReadingGoesOn) {
    recorder.complainAbout = "B";
    recorder.complaint = "has no number";
    // The reader wraps the complaint in the line number, the tag and a closing full stop, so the
    // listener supplies its words without a full stop.
    EXPECT_EQ(Report("<A>\r\n<B>x</B>\r\n</A>"), "\r\nLine 2: 'B' Tag. has no number.");
    EXPECT_EQ(recorder.events.size(), 5u);
}

TEST_F(TagReader, TheStartTagFilterReadsOnlyFromItsStartTagToItsEndTag) {
    const char* file = "<V>0</V><X><DATA>\r\n<V>2</V>\r\n</DATA><V>3</V>";
    // X is opened before DATA and never closed, yet it brings no event and no report line. The
    // context checked below starts at DATA too, so what lies outside the filtered part never
    // reaches the stack.
    const std::vector<std::string> tags = {"<DATA", "<V", "V", "V>", "DATA>"};
    // The filter may be written with brackets, in either case and with blanks around it.
    for (const char* filter : {"DATA", "<data>", "  Data "}) {
        SCOPED_TRACE(filter);
        recorder.events.clear();
        EXPECT_EQ(Report(file, filter), "");
        EXPECT_EQ(recorder.Tags(), tags);
        EXPECT_EQ(recorder.events[2].context, (Stack{"", "DATA", "V"}));
    }
}

// The first </DATA> is hidden by the comment block, so V with 2 is still read. The second one is
// real and ends the reading before V with 3.
TEST_F(TagReader, TheFiltersEndTagInsideACommentDoesNotStopTheReading) {
    EXPECT_EQ(Report("<DATA><!></DATA></!><V>2</V></DATA><V>3</V>", "DATA"), "");
    const std::vector<std::string> tags = {"<DATA", "<V", "V", "V>", "DATA>"};
    EXPECT_EQ(recorder.Tags(), tags);
}

TEST_F(TagReader, WithoutAFilterAnEndTagWithoutANameEndsTheReading) {
    EXPECT_EQ(Report("<A>x</A></><B>y</B>"), "");
    // What matters here is that B is never announced. The empty report shows that the nameless end
    // tag does not count as a problem.
    for (const Event& e : recorder.events) EXPECT_NE(e.tag, "<B");
}

TEST_F(TagReader, LinesEndAtCrOrCrLfButNotAtALoneLf) {
    struct Case {
        const char* what;
        const char* file;
        int line;
    } cases[] = {
        {"CR", "<A>\r\r</B>", 3},    {"CR LF", "<A>\r\n\r\n</B>", 3}, {"lone LF", "<A>\n\n</B>", 1},
        {"LF CR", "<A>\n\r</B>", 2}, {"no end", "<A></B>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Report(c.file), "\r\nLine " + std::to_string(c.line) +
                                      ": End tag '/B' appears before required end tag for 'A'.");
    }
}

// The reader takes the file in blocks of 64 KiB. What straddles two blocks must read as if it
// did not: a CR LF pair, a tag, an element's text, a line longer than a block.
constexpr std::size_t kBlock = 1 << 16;

// `size` bytes: lines of 80 x with a CR LF after each, then x up to the size, with no line end.
std::string Filler(std::size_t size) {
    // The loop adds a line of 82 bytes only while it fits whole, so the remainder is below 82 and
    // the subtraction cannot wrap. A size of 100 gives one such line and 18 x.
    std::string filler;
    while (filler.size() + 82 <= size) filler += std::string(80, 'x') + "\r\n";
    return filler + std::string(size - filler.size(), 'x');
}

TEST_F(TagReader, ACrLfSplitBetweenTwoBlocksIsOneLineEnd) {
    // "<R>", filler and "</" fill the first block up to its last byte, the CR; its LF is the
    // first byte of the next block, inside an end tag written across two lines.
    const std::string head = "<R>\r\n";
    // The 3 stands for "</" and the CR that follows. The head has 5 bytes, so the filler gets
    // 65528, and "</" ends at 65535 bytes, leaving just the block's last byte for the CR.
    const std::string before = head + Filler(kBlock - head.size() - 3) + "</";
    ASSERT_EQ(before.size() + 1, kBlock);
    const int linesBefore = static_cast<int>(std::count(before.begin(), before.end(), '\r')) + 1;
    const std::string file = before + "\r\nQ>\r\n</P>\r\n</R>";
    // These two checks guard the layout itself: if the pair no longer straddled the boundary, the
    // test could pass without testing it.
    ASSERT_EQ(file[kBlock - 1], '\r');
    ASSERT_EQ(file[kBlock], '\n');
    const auto report = [&](int line, const std::string& raw) {
        return "\r\nLine " + std::to_string(linesBefore + line) + ": End tag '" + raw +
               "' appears before required end tag for 'R'.";
    };
    EXPECT_EQ(Report(file), report(1, "/\r\nQ") + report(2, "/P"));
}

TEST_F(TagReader, TagsAndTextSplitAtAnyPointBetweenTwoBlocksReadWhole) {
    const std::string element = "<Item>some &lt;text&gt;</Item>";
    const std::vector<Event> expected = {
        {"<R", "", Stack{""}},
        {"<ITEM", "", Stack{"", "R"}},
        {"ITEM", "some <text>", Stack{"", "R", "ITEM"}},
        {"ITEM>", "", Stack{"", "R", "ITEM"}},
        {"R>", "", Stack{"", "R"}},
    };
    // Every byte of the element in turn is the first of the second block.
    for (std::size_t split = 0; split <= element.size(); ++split) {
        SCOPED_TRACE(split);
        const std::string head = "<R>\r\n";
        recorder.events.clear();
        // Taking the split off the filler puts 65536 minus split bytes before the element, so the
        // element's byte with that index lands on the boundary. R has a child, so the filler is
        // never reported as text.
        EXPECT_EQ(Report(head + Filler(kBlock - head.size() - split) + element + "\r\n</R>"), "");
        EXPECT_EQ(recorder.events, expected);
    }
}

TEST_F(TagReader, ALineLongerThanABlockIsReadWhole) {
    // One line of over three blocks: many elements, one text longer than a block, and an error
    // at its end; then the next line.
    std::string line = "<R>";
    std::vector<Event> expected = {{"<R", "", Stack{""}}};
    for (int i = 0; i < 4000; ++i) {
        const std::string text = "item " + std::to_string(i);
        line += "<I>  " + text + "\t</I>";
        expected.push_back({"<I", "", Stack{"", "R"}});
        expected.push_back({"I", text, Stack{"", "R", "I"}});
        expected.push_back({"I>", "", Stack{"", "R", "I"}});
    }
    std::string longText, compacted;
    // Each "word" is followed by two blanks, which shrink to one between words and vanish after
    // the last. The raw text has 180000 bytes and the expected one 149999, both longer than a
    // block.
    for (int i = 0; i < 30000; ++i) {
        longText += "word  ";
        compacted += i > 0 ? " word" : "word";
    }
    line += "<T>" + longText + "</T></Q>";
    expected.push_back({"<T", "", Stack{"", "R"}});
    expected.push_back({"T", compacted, Stack{"", "R", "T"}});
    expected.push_back({"T>", "", Stack{"", "R", "T"}});
    expected.push_back({"R>", "", Stack{"", "R"}});
    ASSERT_GT(line.size(), 3 * kBlock);
    EXPECT_EQ(Report(line + "\r\n</P></R>"),
              "\r\nLine 1: End tag '/Q' appears before required end tag for 'R'."
              "\r\nLine 2: End tag '/P' appears before required end tag for 'R'.");
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(TagReader, AnEmptyFileGivesNothing) {
    EXPECT_EQ(Report(""), "");
    EXPECT_TRUE(recorder.events.empty());
}

// A long report says enough: reading stops once it reaches 1000 characters, after the tag that
// took it there, whether the bad tags come one to a line or all on one line.
TEST_F(TagReader, ReadingStopsOnceTheReportReaches1000Characters) {
    const std::string emptyTag = "\r\nLine 1: Found an empty tag '<>'.";
    // Division rounded up: a report line has 34 characters, 29 of them make 986 and 30 make 1020,
    // so 30 are expected. The heading is cut off before this count and must not use up the limit.
    const std::size_t reportLines = (1000 + emptyTag.size() - 1) / emptyTag.size();
    std::string oneLine, manyLines;
    for (int i = 0; i < 5000; ++i) {
        oneLine += "<>";
        manyLines += "<>\r\n";
    }
    // A sound element after the bad tags: if it left any event, the reading went on past the
    // limit.
    const std::string tail = "<Z>z</Z>";
    const std::string report = Report(oneLine + tail);
    EXPECT_EQ(report.size(), reportLines * emptyTag.size()); // the first line past 1000
    EXPECT_TRUE(recorder.events.empty());

    const std::string lines = Report(manyLines + tail);
    EXPECT_GE(lines.size(), 1000u);
    EXPECT_LT(lines.size(), 1040u);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(TagReader, AFileThatCannotBeReadRaisesAnErrorNamingIt) {
    // The second path exists but is a folder, so looking for the name alone would not be enough to
    // raise the error.
    for (const std::string& path : {(folder / "missing.txt").string(), folder.string()}) {
        SCOPED_TRACE(path);
        try {
            ParseXMLFile(path, "", recorder);
            // Without this, a call that returned normally would let the test pass.
            ADD_FAILURE() << "no error";
        } catch (const platform::RuntimeError& error) {
            EXPECT_NE(error.Text().find("'" + path + "'"), std::string::npos) << error.Text();
        }
    }
}

TEST(TrimBlanks, CutsEverythingUpToCode32FromBothEnds) {
    // The bytes A0 must stay although they are negative where char is signed: the comparison with
    // 32 has to treat them as unsigned.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {" \t\r\n", ""}, {"\x01 a b \x1f", "a b"}, {"\xA0x\xA0", "\xA0x\xA0"}, {"x", "x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimBlanks(in), out) << in;
}

TEST(CollapseBlanks, BlanksBecomeOneSpaceAndLineBreaksABlankLine) {
    // A CR LF becomes two, but a lone CR becomes one. A blank before the breaks changes the
    // outcome: three CR LF in a row shrink to two, while two after a blank grow to four. Leading
    // blanks leave one space and trailing ones none, so this does not replace TrimBlanks.
    const std::pair<const char*, const char*> cases[] = {
        {"a  \t b", "a b"},
        {"a\r\nb", "a\r\n\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"a \r\nb", "a \r\n\r\nb"},
        {"a \r\n\r\nb", "a \r\n\r\n\r\n\r\nb"},
        {"  a", " a"},
        {"a  ", "a"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CollapseBlanks(in), out) << testing::PrintToString(std::string(in));
}

} // namespace
