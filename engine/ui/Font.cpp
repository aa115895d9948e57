/*
 * Turns UTF-8 text into positioned quads using computed advances instead of real font data. Text
 * is decoded to code points first, and tags, glyphs and character records are all indexed by code
 * point, not byte. Populate works in two passes: it breaks the text into lines of glyphs, then
 * aligns the lines that fit and emits their vertices. The measuring and counting functions walk
 * the same decoded text with the same tag helpers, so a change to tag or space handling must be
 * made in each of them.
 */
#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {

namespace {

// UTF-8 to code points; with starts, also the byte offset where each code point begins.
std::u32string Decode(std::string_view s, std::vector<size_t>* starts) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // Each turn of the loop records one start and pushes one code point, so starts and the
        // result keep equal lengths.
        if (starts) starts->push_back(i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte calls for, or -1 when it cannot
        // start a sequence.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte or a sequence cut off by the end of the text costs one byte and yields
        // one U+FFFD, so decoding picks up again at the next byte.
        if (n < 0 || (n > 0 && i + n >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) { return Decode(s, nullptr); }

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Length of a rich-text tag starting at i ("<b>", "</color>", "<size=20>"), or 0.
size_t TagLength(const std::u32string& t, size_t i) {
    if (t[i] != U'<') return 0;
    size_t end = t.find(U'>', i);
    if (end == std::u32string::npos) return 0;
    std::u32string body = t.substr(i + 1, end - i - 1);
    if (!body.empty() && body[0] == U'/') body = body.substr(1);
    static const std::u32string names[] = {U"b", U"i", U"color", U"size", U"material", U"quad"};
    for (auto& n : names) {
        // The name must be followed by the end of the body, '=' or a space, so "<b>" is a tag but
        // "<bold>" stays ordinary text. For "<size=20>" the result is 9, both brackets included.
        if (body.compare(0, n.size(), n) == 0 && (body.size() == n.size() || body[n.size()] == U'=' || body[n.size()] == U' '))
            return end - i + 1;
    }
    return 0;
}

// Whether the tag at i (of length n) is an inline quad ("<quad ...>"), which lays out as one glyph.
bool IsQuadTag(const std::u32string& t, size_t i, size_t n) {
    // The length test comes first so that t[i + 5] stays inside the tag. A closing "</quad>" fails
    // the comparison and is laid out as a plain tag with no width.
    return n > 5 && t.compare(i, 5, U"<quad") == 0 && (t[i + 5] == U' ' || t[i + 5] == U'>' || t[i + 5] == U'/');
}

// The advance of a quad tag: its "size=" value in pixels when that is a plain number, else the
// font size.
float QuadAdvance(const std::u32string& t, size_t i, size_t n, int fontSize) {
    std::u32string body = t.substr(i, n);
    // The leading space keeps a longer attribute name that ends in "size" from matching.
    size_t at = body.find(U" size=");
    if (at != std::u32string::npos) {
        std::string num;
        for (size_t k = at + 6; k < body.size() && ((body[k] >= U'0' && body[k] <= U'9') || body[k] == U'.'); ++k)
            num.push_back(static_cast<char>(body[k]));
        size_t end = at + 6 + num.size();
        // The number must end at a space, '>' or '/': "size=20 " gives 20, while "size=20%" falls
        // back to the font size.
        bool plain = end < body.size() && (body[end] == U' ' || body[end] == U'>' || body[end] == U'/');
        if (plain && !num.empty() && num != ".") {
            try {
                float v = std::stof(num);
                if (v > 0 && v < 100000) return v;
            } catch (const std::exception&) {
            }
        }
    }
    return static_cast<float>(fontSize);
}

struct Glyph {
    // Index into the decoded text and equally into chars_; for a quad tag it is the index of its
    // '<'.
    size_t charIndex;
    float advance;
    bool visible;
    bool space;
};

}  // namespace

std::shared_ptr<Font> Font::GetDefault() {
    // One shared instance, so a change to its fontSize reaches every user that asks for size 0.
    static std::shared_ptr<Font> f = std::make_shared<Font>("Arial");
    return f;
}

float Font::Advance(char32_t ch, int size, FontStyle style) const {
    float s = static_cast<float>(size > 0 ? size : fontSize);
    float a = IsWide(ch) ? s : s * 0.5f;
    // The bold extra is a tenth of the size, not of the advance: at size 20 a narrow character
    // goes from 10 to 12 and a wide one from 20 to 22.
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) a += s * 0.1f;
    return a;
}

bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style) const {
    info.index = ch;
    // Stores the size as requested, so 0 stays 0 even though the advance is worked out from
    // fontSize.
    info.size = size;
    info.style = style;
    info.advance = Advance(ch, size, style);
    return true;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& st) {
    verts_.clear();
    lines_.clear();
    chars_.clear();
    // The reference to the default font outlives the temporary pointer because GetDefault keeps
    // its own static owner.
    const Font& font = st.font ? *st.font : *Font::GetDefault();
    std::u32string t = DecodeUtf8(text);
    float lineHeight = st.fontSize * st.lineSpacing;
    float maxWidth = st.generationExtents.x;
    bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;

    // Lines of glyphs, broken at line feeds and, when wrapping, before the word that overflows.
    std::vector<std::vector<Glyph>> lines(1);
    std::vector<int> lineStart{0};
    float x = 0;
    size_t wordStart = 0;  // index in the current line where the current word starts
    for (size_t i = 0; i < t.size(); ++i) {
        float quadAdvance = -1;
        size_t quadLength = 0;
        if (st.richText) {
            if (size_t n = TagLength(t, i)) {
                if (IsQuadTag(t, i, n)) {
                    quadAdvance = QuadAdvance(t, i, n, st.fontSize);
                    quadLength = n;
                } else {
                    // Every code point of the tag gets a zero-width entry, which keeps chars_
                    // aligned with t. The index stops at the '>' because the loop then steps past
                    // it.
                    chars_.push_back({{x, 0}, 0});
                    for (size_t k = 1; k < n; ++k) chars_.push_back({{x, 0}, 0});
                    i += n - 1;
                    continue;
                }
            }
        }
        char32_t c = quadLength ? U'\uFFFC' : t[i];
        if (c == U'\n') {
            chars_.push_back({{x, 0}, 0});
            lines.emplace_back();
            lineStart.push_back(static_cast<int>(i + 1));
            x = 0;
            wordStart = 0;
            continue;
        }
        float adv = quadLength ? quadAdvance : font.Advance(c, st.fontSize, st.fontStyle);
        bool space = c == U' ' || c == U'\t';
        auto& line = lines.back();
        // Spaces never cause a break, and x > 0 lets a glyph wider than the line stand alone
        // instead of producing empty lines. With advances of 5 and a width of 22, "ab cd"
        // overflows at d: c moves to the new line, x becomes 5 and d follows it.
        if (wrap && !space && x + adv > maxWidth + 1e-3f && x > 0) {
            // Move the current word to a new line; a word wider than the line breaks where it is.
            std::vector<Glyph> word;
            if (wordStart > 0 && wordStart < line.size()) {
                word.assign(line.begin() + wordStart, line.end());
                line.erase(line.begin() + wordStart, line.end());
            }
            while (!line.empty() && line.back().space) line.pop_back();
            lines.emplace_back(word);
            lineStart.push_back(static_cast<int>(word.empty() ? i : word.front().charIndex));
            x = 0;
            for (auto& g : lines.back()) x += g.advance;
            wordStart = 0;
        }
        // Fetched again because adding a line may reallocate lines and leave the earlier reference
        // dangling.
        auto& cur = lines.back();
        // The space itself is about to take index cur.size(), so the next word starts one after
        // it.
        if (space) wordStart = cur.size() + 1;
        cur.push_back({i, adv, !space, space});
        chars_.push_back({{x, 0}, adv});
        x += adv;
        if (quadLength) {
            // The rest of the tag takes no room.
            for (size_t k = 1; k < quadLength; ++k) chars_.push_back({{x, 0}, 0});
            i += quadLength - 1;
        }
    }

    size_t shown = lines.size();
    if (st.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        // Only whole lines count: a height of 40 with lines of 16 shows 2. Clamping at zero keeps
        // a negative height from being converted to an unsigned value.
        size_t fit = static_cast<size_t>(std::max(0.0f, std::floor((st.generationExtents.y + 1e-3f) / lineHeight)));
        shown = std::min(shown, fit);
    }
    // The anchors run row by row in threes, so MiddleRight (5) gives column 2 and row 1.
    int col = static_cast<int>(st.textAnchor) % 3, row = static_cast<int>(st.textAnchor) / 3;
    // The pivot is the origin and y points up: a 100 by 100 area with pivot 0.5, 0.5 has left -50
    // and top 50.
    float left = -st.pivot.x * st.generationExtents.x;
    float top = (1 - st.pivot.y) * st.generationExtents.y;
    float blockHeight = lineHeight * static_cast<float>(shown);
    float startY = row == 0 ? top : row == 1 ? top - (st.generationExtents.y - blockHeight) / 2 : top - (st.generationExtents.y - blockHeight);
    float minX = 0, maxX = 0;
    bool any = false;
    for (size_t l = 0; l < shown; ++l) {
        float width = 0;
        for (auto& g : lines[l]) width += g.advance;
        float trimmed = width;
        // Trailing spaces are left out of the width used for alignment, so they don't shift
        // centred or right-aligned text.
        for (auto it = lines[l].rbegin(); it != lines[l].rend() && it->space; ++it) trimmed -= it->advance;
        float lx = col == 0 ? left : col == 1 ? left + (st.generationExtents.x - trimmed) / 2 : left + st.generationExtents.x - trimmed;
        float ly = startY - lineHeight * static_cast<float>(l);
        lines_.push_back({lineStart[l], lineHeight, ly});
        float cx = lx;
        for (auto& g : lines[l]) {
            if (g.charIndex < chars_.size()) chars_[g.charIndex].cursorPos = {cx, ly};
            if (g.visible) {
                // Must be read before the four pushes below, while the size is still the index of
                // this glyph's first vertex.
                if (g.charIndex < chars_.size()) chars_[g.charIndex].vertexIndex = static_cast<int>(verts_.size());
                float y0 = ly - lineHeight, y1 = ly;
                verts_.push_back({{cx, y1, 0}, st.color, {0, 1}});
                verts_.push_back({{cx + g.advance, y1, 0}, st.color, {1, 1}});
                verts_.push_back({{cx + g.advance, y0, 0}, st.color, {1, 0}});
                verts_.push_back({{cx, y0, 0}, st.color, {0, 0}});
                // The first visible glyph seeds both bounds; otherwise the initial 0 would count
                // as an edge.
                if (!any) { minX = cx; maxX = cx + g.advance; any = true; }
                minX = std::min(minX, cx);
                maxX = std::max(maxX, cx + g.advance);
            }
            cx += g.advance;
        }
    }
    extents_ = any ? Rect{minX, startY - blockHeight, maxX - minX, blockHeight} : Rect{};
    return true;
}

std::vector<int> GlyphsBefore(std::string_view text, bool richText) {
    std::vector<size_t> starts;
    const std::u32string t = Decode(text, &starts);
    std::vector<int> out(text.size() + 1, 0);
    int n = 0;
    auto endOf = [&](size_t i) { return i < starts.size() ? starts[i] : text.size(); };
    for (size_t i = 0; i < t.size();) {
        size_t units = 1;
        int glyph = 0;
        if (size_t len = richText ? TagLength(t, i) : 0) {
            units = len;
            glyph = IsQuadTag(t, i, len) ? 1 : 0;
        } else if (t[i] != U' ' && t[i] != U'\t' && t[i] != U'\n') {
            glyph = 1;
        }
        // The ranges of successive units adjoin, so every offset after 0 is written once. "a<b>é"
        // gives 0, 1, 1, 1, 1, 2, 2: an offset inside the two-byte é already counts it.
        for (size_t b = starts[i] + 1; b <= endOf(i + units); ++b) out[b] = n + glyph;
        n += glyph;
        i += units;
    }
    return out;
}

int CountGlyphs(std::string_view text, bool richText) {
    std::u32string t = DecodeUtf8(text);
    int n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (richText) if (size_t len = TagLength(t, i)) {
            if (IsQuadTag(t, i, len)) ++n;
            i += len - 1;
            continue;
        }
        if (t[i] != U' ' && t[i] != U'\t' && t[i] != U'\n') ++n;
    }
    return n;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.pivot = {0, 0};
    s.textAnchor = TextAnchor::UpperLeft;
    const Font& font = s.font ? *s.font : *Font::GetDefault();
    float best = 0, x = 0;
    std::u32string t = DecodeUtf8(text);
    for (size_t i = 0; i < t.size(); ++i) {
        if (s.richText) if (size_t n = TagLength(t, i)) {
            if (IsQuadTag(t, i, n)) x += QuadAdvance(t, i, n, s.fontSize);
            i += n - 1;
            continue;
        }
        // A line feed closes the current line; the last line has none, so the return compares it
        // as well.
        if (t[i] == U'\n') { best = std::max(best, x); x = 0; continue; }
        x += font.Advance(t[i], s.fontSize, s.fontStyle);
    }
    return std::max(best, x);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Replaces the generator's stored vertices, lines and characters. Wrapping still follows the
    // caller's settings, and empty text counts as one line.
    Populate(text, s);
    return static_cast<float>(lines_.size()) * s.fontSize * s.lineSpacing;
}

}  // namespace engine
