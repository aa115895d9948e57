#pragma once
// An authoring marker placed on particle objects; it has no behaviour at run time.
#include "engine/GameObject.h"

class EditorParticalSystemTools : public engine::MonoBehaviour {
    GLYPH_OBJECT(EditorParticalSystemTools, engine::MonoBehaviour)
};
