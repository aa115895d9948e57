#pragma once
// The UI text of the rich text package: a text graphic that always reads its markup, laid out by
// the same text generator as the plain UI text.
#include "engine/ui/Graphic.h"

namespace engine {

class RichTextLabel : public Text {
    GLYPH_OBJECT(RichTextLabel, Text)
public:
    RichTextLabel() { supportRichText = true; }
};

}  // namespace engine
