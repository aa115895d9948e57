// The word dictionary's trie against a hash set of the same words: build time, look-up time and
// heap bytes per word, over the system word list (/usr/share/dict/american-english).
//
// Lists: 0 = the list's lower-case a-z words as they stand; 1 = every word folded to lower case
// with apostrophes dropped, duplicates removed (the largest list the file can give).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Application.h"
#include "game/DictSearch.h"

namespace {

// Measures two containers built from one shared word list: the game's trie and a standard
// unordered_set. Words reads and prepares a list on first request and keeps it for the whole run,
// so the four benchmarks work on identical data. Each benchmark fetches its list, gives up through
// Check when it is empty, and then either times repeated builds from the joined text or builds
// once and times look-ups. The build benchmarks also take a single heap reading outside the timed
// loop.
struct WordList {
    std::vector<std::string> lower;  // as stored
    std::vector<std::string> upper;  // as looked up
    std::vector<std::string> missesUpper, missesLower;
    std::string text;  // one word per line, line feeds only
};

bool AllLower(const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Valid only for a-z input, which AllLower guarantees for the callers: 'c' becomes 99 - 97 + 65 =
// 67, 'C', while any other character would be shifted to an unrelated one.
std::string Upper(std::string w) {
    for (char& c : w) c = static_cast<char>(c - 'a' + 'A');
    return w;
}

// which indexes two-element arrays, so it must be 0 or 1. The lists are static, so the returned
// reference stays valid between benchmarks.
const WordList& Words(int which) {
    static WordList lists[2];
    static bool loaded[2] = {false, false};
    WordList& l = lists[which];
    if (loaded[which]) return l;
    // Set before reading, so a file that can't be opened leaves an empty list that later calls
    // return without another try.
    loaded[which] = true;
    std::ifstream in("/usr/share/dict/american-english");
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        if (which == 1) {
            std::string folded;
            for (char c : line) {
                // "Don't" folds to "dont". Other characters, such as accented bytes, are kept so
                // that AllLower then rejects the whole word.
                if (c >= 'A' && c <= 'Z') folded += static_cast<char>(c - 'A' + 'a');
                else if (c != '\'') folded += c;
            }
            line = folded;
        }
        if (AllLower(line) && seen.insert(line).second) l.lower.push_back(line);
    }
    // A second pass, because a near miss can be judged only once seen holds the complete list.
    for (auto& w : l.lower) {
        l.upper.push_back(Upper(w));
        // A near miss: the word with its last letter moved on by one (kept when not a word).
        std::string miss = w;
        // "cat" gives "cau" and "quiz" wraps to "quia". AllLower has already refused empty words,
        // so back() has a character to work on.
        miss.back() = static_cast<char>(miss.back() == 'z' ? 'a' : miss.back() + 1);
        if (!seen.count(miss)) {
            l.missesLower.push_back(miss);
            l.missesUpper.push_back(Upper(miss));
        }
        l.text += w;
        l.text += '\n';
    }
    // Without this the final line feed would make SplitLines return an extra empty string, and the
    // hash set would hold one entry too many.
    if (!l.text.empty()) l.text.pop_back();
    return l;
}

// A caller must return at once on false: the counters divide by the number of words.
bool Check(benchmark::State& state, const WordList& l) {
    if (l.lower.empty()) {
        state.SkipWithError("no word list at /usr/share/dict/american-english");
        return false;
    }
    return true;
}

// The same split the dictionary makes, so both builds start from the list's text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        // The last line has no line feed, so it takes the rest of the text: "ab\ncd" gives "ab"
        // and "cd". Empty text gives one empty string.
        out.emplace_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

void BM_TrieBuild(benchmark::State& state) {
    const WordList& l = Words(static_cast<int>(state.range(0)));
    if (!Check(state, l)) return;
    long long bytes = 0;
    std::size_t nodes = 0;
    {
        long long before = engine::SystemInfo::usedHeapBytes();
        game::DictSearch d;
        d.InitDic(l.text);
        // Read while d is still alive, so the difference is what the built dictionary holds. The
        // block then frees it before timing starts.
        bytes = engine::SystemInfo::usedHeapBytes() - before;
        nodes = d.trie->NodeCount();
    }
    for (auto _ : state) {
        // Declared inside the loop, so each iteration times the destruction as well as the build.
        game::DictSearch d;
        d.InitDic(l.text);
        benchmark::DoNotOptimize(d.trie.get());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(l.lower.size()));
    state.counters["words"] = static_cast<double>(l.lower.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["heap_bytes_per_word"] = static_cast<double>(bytes) / static_cast<double>(l.lower.size());
    // The data model's floor: 26 32-bit child indices and a one-byte flag per node.
    state.counters["floor_bytes_per_word"] =
        static_cast<double>(nodes) * (26 * 4 + 1) / static_cast<double>(l.lower.size());
}

void BM_HashSetBuild(benchmark::State& state) {
    const WordList& l = Words(static_cast<int>(state.range(0)));
    if (!Check(state, l)) return;
    long long bytes = 0;
    {
        long long before = engine::SystemInfo::usedHeapBytes();
        std::unordered_set<std::string> s;
        // The temporary vector lives until the loop ends and is gone before the heap is read, so
        // only the set and the strings moved into it count.
        for (auto& w : SplitLines(l.text)) s.insert(std::move(w));
        bytes = engine::SystemInfo::usedHeapBytes() - before;
    }
    for (auto _ : state) {
        std::unordered_set<std::string> s;
        for (auto& w : SplitLines(l.text)) s.insert(std::move(w));
        benchmark::DoNotOptimize(s.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(l.lower.size()));
    state.counters["words"] = static_cast<double>(l.lower.size());
    state.counters["heap_bytes_per_word"] = static_cast<double>(bytes) / static_cast<double>(l.lower.size());
}

void BM_TrieLookup(benchmark::State& state) {
    const WordList& l = Words(static_cast<int>(state.range(0)));
    if (!Check(state, l)) return;
    const bool hits = state.range(1) == 1;
    // Both spellings were prepared in Words, so no case conversion by this benchmark falls inside
    // the timed loop.
    const auto& probes = hits ? l.upper : l.missesUpper;
    game::DictSearch d;
    d.InitDic(l.text);
    std::size_t found = 0;
    for (auto _ : state) {
        for (auto& w : probes) found += d.IsInDictionary(w);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(found);
    // Counts probes rather than words, as the near-miss list is shorter whenever an altered word
    // turned out to be a real one.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
    state.SetLabel(hits ? "words" : "near misses");
}

void BM_HashSetLookup(benchmark::State& state) {
    const WordList& l = Words(static_cast<int>(state.range(0)));
    if (!Check(state, l)) return;
    const bool hits = state.range(1) == 1;
    const auto& probes = hits ? l.lower : l.missesLower;
    std::unordered_set<std::string> s(l.lower.begin(), l.lower.end());
    std::size_t found = 0;
    for (auto _ : state) {
        for (auto& w : probes) found += s.count(w);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
    state.SetLabel(hits ? "words" : "near misses");
}

}  // namespace

BENCHMARK(BM_TrieBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashSetBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The first argument picks the list, the second the probes (1 words, 0 near misses), which makes
// four runs.
BENCHMARK(BM_TrieLookup)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashSetLookup)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);

