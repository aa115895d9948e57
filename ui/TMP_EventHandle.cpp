#include "ui/TMP_EventHandle.h"

#include "engine/Serialization.h"

GLYPH_REGISTER_COMPONENT(TMP_EventHandle);

void TMP_EventHandle::OnPointerClick(engine::PointerEventData*) {
    if (OnClickedOnLinkEvent) OnClickedOnLinkEvent();
}
