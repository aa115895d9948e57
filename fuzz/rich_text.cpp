// Rich texts from outside: the shown text, link ranges, inline images and the mesh never crash,
// and link ranges and image indices stay consistent with the glyph count.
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
    for (int v : text->m_ImagesVertexIndex)
        if (v < 3 || v >= glyphs * 4 || v % 4 != 3) std::abort();
    text->mesh();
    return 0;
}
