#include "ui/EditorParticalSystemTools.h"

#include "engine/Serialization.h"

GLYPH_REGISTER_COMPONENT(EditorParticalSystemTools);
