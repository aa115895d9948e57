#include "ui/UIUtil.h"

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "ui/UnicodeClasses.h"

int UIUtil::CalculateLengthOfText(const std::string& message, engine::Text* tex) {
    if (!tex) return 0;
    std::shared_ptr<engine::Font> font = tex->font() ? tex->font() : engine::Font::GetDefault();
    font->RequestCharactersInTexture(message, tex->fontSize(), tex->fontStyle);
    int total = 0;
    for (char32_t c : engine::DecodeUtf8(message)) {
        if (c > 0xFFFF) continue;  // two surrogate units, neither with a glyph
        engine::CharacterInfo info;
        if (font->GetCharacterInfo(c, info, tex->fontSize(), engine::FontStyle::Normal)) total += static_cast<int>(info.advance);
    }
    return total;
}

bool UIUtil::IsHasSpecialChar(const std::string& str) {
    const std::u32string cps = engine::DecodeUtf8(str);
    // The tests run in this order over the whole text, as the patterns did.
    for (char32_t c : cps)
        if (c > 0xFFFF) return true;  // a surrogate pair in UTF-16: emoji and other supplementary characters
    for (char32_t c : cps)
        if (c >= 0x2702 && c <= 0x27B0) return true;
    for (char32_t c : cps)
        if (IsUnicodePunctuation(c)) return true;
    for (char32_t c : cps)
        if (IsUnicodeWhiteSpace(c)) return true;
    return false;
}
