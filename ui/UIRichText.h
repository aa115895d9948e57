#pragma once
// A text component with two extra tags: an inline image ("<quad name=N size=S width=W />"), drawn
// by a child image over a placeholder glyph, and a link ("<a href=NAME>text</a>", optionally
// "<a href=NAME|color=#RRGGBB>" for an underline) whose text can be clicked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine { class Sprite; }

struct HrefInfo {
    int startIndex = 0;  // first vertex of the link text
    int endIndex = 0;    // last vertex of the link text
    std::string name;
    std::string lineColor;  // "" for no underline
    std::vector<engine::Rect> boxes;  // the clickable areas, one per line
};

using HrefClickEvent = engine::UIEvent<std::string>;

// One match of the inline-image or link tag in a text (byte offsets).
struct RichTextTag {
    size_t position = 0;
    size_t length = 0;
    std::string group1, group2;
};

class UIRichText : public engine::Text, public engine::IPointerClickHandler {
    GLYPH_OBJECT(UIRichText, engine::Text)
public:
    std::string m_OutputText;
    std::vector<engine::Handle<engine::Image>> m_ImagesPool;
    std::vector<int> m_ImagesVertexIndex;
    std::vector<HrefInfo> m_HrefInfos;

    HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
    // Loads the sprite of an inline image by name; when unset, the built-in resources are asked.
    static std::function<std::shared_ptr<engine::Sprite>(const std::string&)> funLoadSprite;

    // Marks the mesh for rebuild, then refreshes the inline images.
    void SetVerticesDirty() override;
    // The first link with a box under the pointer raises onHrefClick with its name.
    void OnPointerClick(engine::PointerEventData* eventData) override;

    // The shown text of text (the link tags removed); fills m_HrefInfos.
    std::string GetOutputText(const std::string& text);

    float preferredWidth() override;
    float preferredHeight() override;

    // The tag readers (the patterns of the two tags, read the way regular expressions would).
    static std::vector<RichTextTag> FindImageTags(std::string_view text);
    static std::vector<RichTextTag> FindLinkTags(std::string_view text);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    HrefClickEvent m_OnHrefClick;
    std::vector<std::string> reported_;  // sprite names already reported missing
    bool updating_ = false;
    void UpdateQuadImage();
};
