#pragma once
// A click hook on a rich text box: a click calls the scripts' delegate.
#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

using ClickOnLinkEvent = std::function<void()>;

class TMP_EventHandle : public engine::MonoBehaviour, public engine::IPointerClickHandler {
    GLYPH_OBJECT(TMP_EventHandle, engine::MonoBehaviour)
public:
    ClickOnLinkEvent OnClickedOnLinkEvent;

    void OnPointerClick(engine::PointerEventData* eventData) override;
};
