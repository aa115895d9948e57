#pragma once
// Unicode character classes of the text helpers, by code point.

// General category P (punctuation of every kind).
bool IsUnicodePunctuation(char32_t c);
// What "\s" matches in the regular expressions the scripts were written against.
bool IsUnicodeWhiteSpace(char32_t c);
