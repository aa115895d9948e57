/*
 * Registers RichTextLabel as a component; its behaviour comes from Text.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/Serialization.h"

namespace engine {

GLYPH_REGISTER_COMPONENT(RichTextLabel);

}  // namespace engine
