#pragma once
// Text helpers and notch queries for the scripts.
#include <string>

namespace engine { class Text; }

class UIUtil {
public:
    // The width in pixels of message in the text component's font at its font size: the sum of
    // the advances of its UTF-16 units (each half of a surrogate pair has no glyph: 0). 0 without
    // a text component.
    static int CalculateLengthOfText(const std::string& message, engine::Text* tex);
    // Whether str holds a character outside the basic plane (emoji), a dingbat (U+2702..U+27B0),
    // punctuation or white space.
    static bool IsHasSpecialChar(const std::string& str);
    static bool hasNotch() { return false; }
    static bool IsNotchInitDone() { return false; }
    static int GetNotchHeight() { return 0; }
};
