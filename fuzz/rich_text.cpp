// Rich texts from outside: the shown text, link ranges, inline images and the mesh never crash,
// link ranges stay within the glyphs and image indices on a glyph's last vertex.
// Seeds: fuzz/corpus/rich_text/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIRichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UIRichText* text = [] {
        engine::Debug::SetEcho(false);
        engine::Engine::Reset();
        auto* go = engine::GameObject::Create("Rich");
        go->AddComponent<engine::RectTransform>()->set_sizeDelta({120, 80});
        return go->AddComponent<UIRichText>();
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    text->set_text(input);
    const int glyphs = engine::CountGlyphs(text->m_OutputText, text->supportRichText);
    for (const HrefInfo& h : text->m_HrefInfos)
        if (h.startIndex < 0 || h.endIndex < h.startIndex - 1 || h.endIndex >= glyphs * 4) std::abort();
    // An image tag the layout reads otherwise (inside a longer tag) may point past the glyphs; the
    // mesh leaves such an image where it was.
    for (int v : text->m_ImagesVertexIndex)
        if (v < 3 || v % 4 != 3) std::abort();
    text->mesh();
    return 0;
}
