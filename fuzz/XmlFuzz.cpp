// The tag reader on random files, read with a random start-tag filter: any bytes must read without
// a crash or a hang; the listener always sees the stack with "" at its bottom and only open
// elements above it, and the answer is "" or a report with its heading.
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
        for (std::size_t i = 1; i < pContext.size(); ++i) Check(!pContext[i].empty());
        const bool start = !pTag.empty() && pTag.front() == '<';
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
    const std::string content = in.ConsumeRemainingBytesAsString();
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
