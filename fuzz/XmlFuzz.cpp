// The tag reader on random files, read with a random start-tag filter and often after a long
// filler: any bytes must read without a crash or a hang; the listener always sees the stack with
// "" at its bottom and only open elements above it, and the answer is "" or a report with its
// heading.
#include "data/modXML.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

class Listener : public game::XMLListener {
public:
    void XMLCallBack(const std::string& pTag, const std::string& pText,
                     const std::vector<std::string>& pContext, std::string& pErr) override {
        Check(pErr.empty());
        Check(!pContext.empty() && pContext.front().empty());
        // The stack grows only by the name of a start tag, which is never empty; walking the
        // whole stack at every call would be quadratic in a file of thousands of open elements.
        Check(pContext.size() == 1 || !pContext.back().empty());
        const bool start = !pTag.empty() && pTag.front() == '<';
        if (start) Check(pTag.size() > 1);
        const bool end = !pTag.empty() && pTag.back() == '>';
        Check(start || end || pContext.size() > 1 || pTag.empty());
        if (start || end) Check(pText.empty());
        if (!pText.empty() && pText.size() % 3 == 0) pErr = "complaint"; // the listener's own
    }
};

const std::string& Path() {
    static const std::string path = "/tmp/brontide-fuzz-xml-" + std::to_string(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string filter = in.ConsumeBool() ? in.ConsumeRandomLengthString(12) : "";
    // The reader takes its file in blocks of 64 KiB. A filler of up to three blocks, a short
    // pattern repeated, moves whatever the rest of the input holds across the blocks' edges (a
    // CR LF pair, a tag, an element's text) and can make lines longer than a block, so that
    // small inputs reach what only files of hundreds of kilobytes would.
    std::string content;
    if (in.ConsumeBool()) {
        const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 3 << 16);
        std::string pattern = in.ConsumeRandomLengthString(8);
        if (pattern.empty()) pattern = "x";
        content.reserve(length);
        while (content.size() < length) content += pattern;
        content.resize(length);
    }
    content += in.ConsumeRemainingBytesAsString();
    std::FILE* file = std::fopen(Path().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    Listener listener;
    const std::string report = game::ParseXMLFile(Path(), filter, listener);
    const std::string heading = "Errors encountered processing:\r\n" + Path() + "\r\n\r\n";
    Check(report.empty() || report.compare(0, heading.size(), heading) == 0);
    return 0;
}
