/*
 * Forwards a click to the delegate; an empty one is skipped, since calling it would throw.
 */
#include "ui/TMP_EventHandle.h"

#include "engine/Serialization.h"

void TMP_EventHandle::OnPointerClick(engine::PointerEventData*) {
    if (OnClickedOnLinkEvent) OnClickedOnLinkEvent();
}
