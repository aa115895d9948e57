#pragma once
// Fonts and the text generator. Glyphs have fixed advances so that layout is the same everywhere:
// a wide character (CJK, Hangul, full-width forms, emoji) advances one font size, any other half of
// one; bold adds a tenth. A line is lineSpacing font sizes high.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    float advance = 0;
};

class Font : public Object {
    GLYPH_OBJECT(Font, Object)
public:
    explicit Font(std::string name = "Arial") { set_name(std::move(name)); }
    // The font that text components use when none is set.
    static std::shared_ptr<Font> GetDefault();
    // Every character is available; kept for callers that prepare glyphs first.
    void RequestCharactersInTexture(std::string_view text, int size = 0, FontStyle style = FontStyle::Normal) {}
    bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal) const;
    float Advance(char32_t ch, int size, FontStyle style = FontStyle::Normal) const;
    int fontSize = 16;  // the size used when a request gives 0
};

// One vertex of generated text: position in the generation rectangle's space, colour and uv.
struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv0;
};
struct UILineInfo {
    int startCharIdx = 0;
    float height = 0;
    float topY = 0;
};
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0;
    // First of the four vertices of this character's glyph; -1 when it makes none (spaces, line
    // breaks, tags, lines cut off).
    int vertexIndex = -1;
};

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    Color color = Color::white();
    Vector2 generationExtents{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float scaleFactor = 1;
};

// Lays text out into quads: four vertices per visible character (top-left, top-right,
// bottom-right, bottom-left); spaces, line breaks and rich-text tags make none, except an inline
// quad tag ("<quad name=x size=20 ... />"), which makes one placeholder glyph as wide as its
// size. characters() has one entry per code point of the text.
class TextGenerator {
public:
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& verts() const { return verts_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    const std::vector<UICharInfo>& characters() const { return chars_; }
    int vertexCount() const { return static_cast<int>(verts_.size()); }
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    std::vector<UIVertex> verts_;
    std::vector<UILineInfo> lines_;
    std::vector<UICharInfo> chars_;
    Rect extents_;
};

// The number of glyphs (quads) the generator makes for a text that is not wrapped or cut:
// one per code point except spaces, tabs and line breaks; with rich text, none for tags and one
// for an inline quad tag.
int CountGlyphs(std::string_view text, bool richText = true);

// For each byte offset b of text (0 to its size), the glyphs CountGlyphs finds in the text before b,
// read in one pass over the whole text (so a tag is read whole wherever b falls).
std::vector<int> GlyphsBefore(std::string_view text, bool richText = true);

// UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view s);

}  // namespace engine
