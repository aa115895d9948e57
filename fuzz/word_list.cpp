// Word lists from outside: a list of letters "a" to "z" reads whole and finds each of its words in
// upper case; any other byte stops the build, or a look-up, with std::out_of_range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/DictSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::DictSearch dict;
    bool plain = true;
    for (char c : text) plain &= c == '\n' || (c >= 'a' && c <= 'z');
    try {
        dict.InitDic(text);
        if (!plain) std::abort();  // a byte outside the alphabet is refused
    } catch (const std::out_of_range&) {
        if (plain) std::abort();
        return 0;
    }
    if (!dict.trie) std::abort();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(start, end - start));
        for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
        if (!dict.IsInDictionary(word)) std::abort();
        // One more letter is a word only when the list holds it; looking it up never fails.
        (void)dict.IsInDictionary(word + "Q");
        if (!word.empty()) {
            std::string lower(text.substr(start, end - start));
            if (dict.trie->GetNodeByPrefix(lower) == nullptr) std::abort();
        }
        start = end + 1;
    }
    // A look-up with anything but "A" to "Z" is an index error raised to the caller.
    const std::string_view other = text.substr(0, 16);
    bool upper = true;
    for (char c : other) upper &= c >= 'A' && c <= 'Z';
    try {
        (void)dict.IsInDictionary(other);
        if (!upper) std::abort();
    } catch (const std::out_of_range&) {
        if (upper) std::abort();
    }
    return 0;
}
