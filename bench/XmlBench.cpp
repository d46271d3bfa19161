// The tag reader's cost per megabyte at 10 KB, 1 MB and 10 MB, for a file of many short lines and
// for one long line (a cost that grows faster than the file shows as falling throughput), and a
// plain std::getline loop over the same megabyte as the yardstick.
#include "data/modXML.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Counter : public game::XMLListener {
public:
    void XMLCallBack(const std::string& pTag, const std::string& pText,
                     const std::vector<std::string>& pContext, std::string&) override {
        calls += pTag.size() + pText.size() + pContext.size();
    }
    std::size_t calls = 0;
};

// Metrics records like a word font's, on lines of their own or all on one line, inside one
// outer element, up to about `bytes` bytes.
std::string Content(std::size_t bytes, bool oneLine) {
    const std::string lineEnd = oneLine ? "" : "\r\n";
    std::string text = "<CHARACTERS>" + lineEnd;
    for (int code = 32; text.size() < bytes; code = code == 122 ? 32 : code + 1)
        text += "\t<ASCII>" + std::to_string(code) + "</ASCII><CHR>x</CHR><WIDTH>" +
                std::to_string(code % 17 + 3) + "</WIDTH>" + lineEnd;
    return text + "</CHARACTERS>\r\n";
}

// The files are written once, into a folder of this process, removed at exit.
class Files {
public:
    ~Files() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const std::string& Path(std::size_t bytes, bool oneLine) {
        const auto key = std::make_pair(bytes, oneLine);
        auto found = paths_.find(key);
        if (found != paths_.end()) return found->second;
        fs::create_directories(folder_);
        const std::string path =
            (folder_ / (std::to_string(bytes) + (oneLine ? "-line" : "-lines") + ".txt")).string();
        std::ofstream(path, std::ios::binary) << Content(bytes, oneLine);
        return paths_.emplace(key, path).first->second;
    }

private:
    fs::path folder_ =
        fs::temp_directory_path() / ("brontide-xml-bench-" + std::to_string(::getpid()));
    std::map<std::pair<std::size_t, bool>, std::string> paths_;
};

Files& TheFiles() {
    static Files files;
    return files;
}

void BM_ParseXMLFile(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const bool oneLine = state.range(1) != 0;
    const std::string& path = TheFiles().Path(bytes, oneLine);
    Counter counter;
    for (auto _ : state) {
        const std::string report = game::ParseXMLFile(path, "", counter);
        benchmark::DoNotOptimize(report);
    }
    benchmark::DoNotOptimize(counter.calls);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.SetLabel(oneLine ? "one long line" : "short lines");
}

// The same megabyte read with nothing but std::getline: what reading the lines costs by itself.
void BM_GetlineLoop(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const bool oneLine = state.range(1) != 0;
    const std::string& path = TheFiles().Path(bytes, oneLine);
    std::size_t total = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) total += line.size();
    }
    benchmark::DoNotOptimize(total);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.SetLabel(oneLine ? "one long line" : "short lines");
}

} // namespace

BENCHMARK(BM_ParseXMLFile)
    ->ArgsProduct({{10 << 10, 1 << 20, 10 << 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineLoop)->ArgsProduct({{1 << 20}, {0, 1}})->Unit(benchmark::kMicrosecond);
