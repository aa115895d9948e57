#include "ui/UIRichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Lifetime.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

std::function<std::shared_ptr<Sprite>(const std::string&)> UIRichText::funLoadSprite;

namespace {

bool StartsWith(std::string_view s, size_t at, std::string_view p) { return s.compare(at, p.size(), p) == 0; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a run of [^>\n\s]+ at i (0 when none).
size_t NameRun(std::string_view s, size_t i) {
    size_t n = 0;
    while (i + n < s.size() && s[i + n] != '>' && !IsSpace(s[i + n])) ++n;
    return n;
}

// Length of \d*\.?\d+%? at i (0 when it does not match).
size_t Number(std::string_view s, size_t i) {
    size_t k = i;
    while (k < s.size() && IsDigit(s[k])) ++k;
    const size_t whole = k - i;
    if (k + 1 < s.size() && s[k] == '.' && IsDigit(s[k + 1])) {
        ++k;
        while (k < s.size() && IsDigit(s[k])) ++k;
    } else if (whole == 0) {
        return 0;
    }
    if (k < s.size() && s[k] == '%') ++k;
    return k - i;
}

// " size=S width=W />" at i: its length, and S.
size_t ImageTail(std::string_view s, size_t i, std::string& size) {
    if (!StartsWith(s, i, " size=")) return 0;
    size_t k = i + 6, n = Number(s, k);
    if (!n) return 0;
    size = std::string(s.substr(k, n));
    k += n;
    if (!StartsWith(s, k, " width=")) return 0;
    k += 7;
    if (!(n = Number(s, k))) return 0;
    k += n;
    if (!StartsWith(s, k, " />")) return 0;
    return k + 3 - i;
}

// A link-opening tag "<a href=[^>]+>" at i: its length (0 when none; a nameless "<a href=>" is
// not one and stays in the shown text).
size_t LinkOpen(std::string_view s, size_t i) {
    if (!StartsWith(s, i, "<a href=")) return 0;
    size_t close = s.find('>', i + 8);
    if (close == std::string_view::npos || close == i + 8) return 0;
    return close + 1 - i;
}

// Formatting tags ignored when counting glyphs: <color=X>, </color>, <i>, </i>, <b>, </b>, a
// line feed, <size=X>, </size>.
size_t FormattingTag(std::string_view s, size_t i) {
    for (std::string_view p : {"</color>", "<i>", "</i>", "<b>", "</b>", "\n", "</size>"})
        if (StartsWith(s, i, p)) return p.size();
    for (std::string_view p : {"<color=", "<size="}) {
        if (!StartsWith(s, i, p)) continue;
        size_t n = NameRun(s, i + p.size());
        if (n && i + p.size() + n < s.size() && s[i + p.size() + n] == '>') return p.size() + n + 1;
    }
    return 0;
}

std::string RemoveFormattingTags(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (size_t n = FormattingTag(s, i)) { i += n; continue; }
        out.push_back(s[i++]);
    }
    return out;
}

// "color=X>" anywhere in s: X, or none.
bool FindColor(std::string_view s, std::string& color) {
    for (size_t at = s.find("color="); at != std::string_view::npos; at = s.find("color=", at + 1)) {
        size_t n = NameRun(s, at + 6);
        if (n && at + 6 + n < s.size() && s[at + 6 + n] == '>') {
            color = std::string(s.substr(at + 6, n));
            return true;
        }
    }
    return false;
}

// A colour text of the underline: #RRGGBB, #RRGGBBAA or a few names.
bool ParseColor(const std::string& t, Color& out) {
    auto hex = [&](size_t i) { return std::stoi(t.substr(i, 2), nullptr, 16) / 255.0f; };
    if (t.size() == 7 || t.size() == 9) {
        if (t[0] != '#' || !std::all_of(t.begin() + 1, t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return false;
        out = Color(hex(1), hex(3), hex(5), t.size() == 9 ? hex(7) : 1.0f);
        return true;
    }
    static const std::pair<const char*, Color> names[] = {
        {"red", {1, 0, 0, 1}},   {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},  {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}}, {"yellow", {1, 1, 0, 1}},  {"cyan", {0, 1, 1, 1}},  {"magenta", {1, 0, 1, 1}}};
    for (auto& [n, c] : names)
        if (t == n) { out = c; return true; }
    return false;
}

// A decimal size such as "32" or "12.5"; false for anything else ("50%").
bool ParseSize(const std::string& t, float& out) {
    float v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

std::vector<RichTextTag> UIRichText::FindImageTags(std::string_view s) {
    std::vector<RichTextTag> out;
    const std::string_view open = "<quad name=";
    for (size_t p = s.find(open); p != std::string_view::npos; p = s.find(open, p)) {
        bool found = false;
        // (.+?): the shortest name after which the rest of the tag follows.
        for (size_t e = p + open.size() + 1; e < s.size(); ++e) {
            if (s[e] != ' ') continue;
            std::string size;
            if (size_t tail = ImageTail(s, e, size)) {
                out.push_back({p, e + tail - p, std::string(s.substr(p + open.size(), e - p - open.size())), size});
                p = e + tail;
                found = true;
                break;
            }
        }
        if (!found) ++p;
    }
    return out;
}

std::vector<RichTextTag> UIRichText::FindLinkTags(std::string_view s) {
    std::vector<RichTextTag> out;
    for (size_t p = s.find("<a href="); p != std::string_view::npos; p = s.find("<a href=", p)) {
        size_t n = NameRun(s, p + 8);
        size_t close = p + 8 + n;
        if (n && close < s.size() && s[close] == '>') {
            size_t end = s.find("</a>", close + 1);
            if (end != std::string_view::npos) {
                out.push_back({p, end + 4 - p, std::string(s.substr(p + 8, n)), std::string(s.substr(close + 1, end - close - 1))});
                p = end + 4;
                continue;
            }
        }
        ++p;
    }
    return out;
}

std::string UIRichText::GetOutputText(const std::string& text) {
    m_HrefInfos.clear();
    // The shown text: link tags dropped, everything else kept. shownAt maps each byte offset of
    // the text to the offset of the shown text.
    std::string shown;
    shown.reserve(text.size());
    std::vector<size_t> shownAt(text.size() + 1);
    for (size_t i = 0; i < text.size();) {
        size_t skip = LinkOpen(text, i);
        if (!skip && StartsWith(text, i, "</a>")) skip = 4;
        if (skip) {
            for (size_t k = 0; k < skip; ++k) shownAt[i + k] = shown.size();
            i += skip;
            continue;
        }
        shownAt[i] = shown.size();
        shown.push_back(text[i++]);
    }
    shownAt[text.size()] = shown.size();

    // Vertex indices: four per glyph of the shown text, counted in one pass as the text generator
    // lays it out (spaces, line breaks and tags make none, an inline image one), so links, inline
    // images and the mesh agree also where stray link tags or formatting tags stand.
    const std::vector<int> before = GlyphsBefore(shown, supportRichText);
    for (const RichTextTag& m : FindLinkTags(text)) {
        const size_t textBegin = m.position + m.length - 4 - m.group2.size();  // after "<a href=...>"
        const size_t textEnd = textBegin + m.group2.size();
        HrefInfo info;
        info.startIndex = 4 * before[shownAt[textBegin]];
        info.endIndex = 4 * before[shownAt[textEnd]] - 1;
        info.name = m.group1;
        // An underline colour in the link's tags (formatting tags of its text do not count).
        std::string color;
        if (FindColor(RemoveFormattingTags(std::string_view(text).substr(m.position, m.length)), color)) {
            info.lineColor = color;
            // The name ends before the separator in front of its last "color=".
            size_t at = m.group1.rfind("color=");
            if (at != std::string::npos) info.name = m.group1.substr(0, at > 0 ? at - 1 : 0);
        }
        m_HrefInfos.push_back(std::move(info));
    }
    return shown;
}

void UIRichText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    UpdateQuadImage();
}

void UIRichText::UpdateQuadImage() {
    GameObject* go = gameObject();
    RectTransform* self = rectTransform();
    if (!go || !self || updating_) return;
    // The sprite loader is a script: it may destroy this text, its images or replace itself, and
    // a mesh rebuild it forces reads the image lists. The scope keeps this text's memory while the
    // loop re-checks; the indices are built aside and put in place at the end.
    CallOutScope scope;
    updating_ = true;
    m_OutputText = GetOutputText(text_);
    m_ImagesVertexIndex.clear();
    std::vector<int> indices;
    const std::vector<int> before = GlyphsBefore(m_OutputText, supportRichText);
    for (const RichTextTag& m : FindImageTags(m_OutputText)) {
        indices.push_back(4 * before[m.position] + 3);
        m_ImagesPool.erase(std::remove_if(m_ImagesPool.begin(), m_ImagesPool.end(), [](auto& h) { return !h; }), m_ImagesPool.end());
        if (m_ImagesPool.empty())
            for (Image* img : go->GetComponentsInChildren<Image>(true)) m_ImagesPool.emplace_back(img);
        if (indices.size() > m_ImagesPool.size()) {
            GameObject* child = GameObject::Create("Image");
            child->set_layer(go->layer());
            auto* rt = child->AddComponent<RectTransform>();
            rt->SetParent(self, false);
            rt->set_localPosition({0, 0, 0});
            rt->set_localRotation(Quaternion::identity());
            rt->set_localScale({1, 1, 1});
            m_ImagesPool.emplace_back(child->AddComponent<Image>());
        }
        const size_t slot = indices.size() - 1;
        Image* img = slot < m_ImagesPool.size() ? m_ImagesPool[slot].get() : nullptr;
        if (!img) continue;
        const std::string& spriteName = m.group1;
        if (!img->sprite() || img->sprite()->name() != spriteName) {
            std::shared_ptr<Sprite> sprite;
            const auto load = funLoadSprite;  // a copy: the loader may replace itself
            try {
                sprite = load ? load(spriteName) : Resources::LoadSprite(spriteName);
            } catch (const std::exception& e) {
                Debug::LogWarning("UIRichText: loading the sprite " + spriteName + " failed: " + e.what());
            }
            if (IsDestroyed()) {  // the loader destroyed this text (and its images): nothing more to do
                updating_ = false;
                return;
            }
            if (!sprite && std::find(reported_.begin(), reported_.end(), spriteName) == reported_.end()) {
                reported_.push_back(spriteName);
                Debug::LogWarning("UIRichText: no sprite named " + spriteName);
            }
            img = slot < m_ImagesPool.size() ? m_ImagesPool[slot].get() : nullptr;
            if (!img) continue;  // the loader destroyed this image: the next refresh makes another
            img->set_sprite(sprite);
        }
        float size = 0;
        if (ParseSize(m.group2, size))
            if (RectTransform* irt = img->rectTransform()) irt->set_sizeDelta({size, size});
        img->set_enabled(true);
    }
    for (size_t i = indices.size(); i < m_ImagesPool.size(); ++i)
        if (Image* img = m_ImagesPool[i].get()) img->set_enabled(false);
    m_ImagesVertexIndex = std::move(indices);
    updating_ = false;
}

void UIRichText::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    const Vector2 extents = rt ? Vector2{rt->rect().width, rt->rect().height} : Vector2{0, 0};
    const TextGenerationSettings settings = GetGenerationSettings(extents);
    TextGenerator gen;
    gen.Populate(m_OutputText, settings);
    const auto& verts = gen.verts();
    for (size_t i = 0; i + 3 < verts.size(); i += 4) vh.AddUIVertexQuad(&verts[i]);
    const int count = vh.currentVertCount();

    UIVertex vert;
    for (size_t i = 0; i < m_ImagesVertexIndex.size() && i < m_ImagesPool.size(); ++i) {
        const int v = m_ImagesVertexIndex[i];
        Image* img = m_ImagesPool[i].get();
        if (!img || v < 3 || v >= count) continue;  // beyond the laid-out glyphs: keeps its place
        vh.PopulateUIVertex(vert, v);
        if (RectTransform* irt = img->rectTransform()) {
            const Rect r = irt->rect();
            irt->set_anchoredPosition({vert.position.x + r.width / 2, vert.position.y + r.height / 2});
        }
        // Hide the placeholder glyph: its quad collapses onto one corner.
        UIVertex first;
        vh.PopulateUIVertex(first, v - 3);
        UIVertex collapsed = vert;
        collapsed.position = first.position;
        vh.SetUIVertex(collapsed, v);
        vh.SetUIVertex(collapsed, v - 1);
        vh.SetUIVertex(collapsed, v - 2);
    }
    m_ImagesVertexIndex.clear();

    for (HrefInfo& h : m_HrefInfos) {
        h.boxes.clear();
        if (h.startIndex >= count) continue;
        vh.PopulateUIVertex(vert, h.startIndex);
        float x0 = vert.position.x, y0 = vert.position.y, x1 = x0, y1 = y0;
        for (int i = h.startIndex; i < h.endIndex && i < count; ++i) {
            vh.PopulateUIVertex(vert, i);
            const Vector3& p = vert.position;
            if (p.x < x0) {  // a new line began
                h.boxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
                x0 = x1 = p.x;
                y0 = y1 = p.y;
            } else {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
        }
        h.boxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }

    for (const HrefInfo& h : m_HrefInfos) {
        if (h.lineColor.empty() || h.boxes.empty()) continue;
        TextGenerator dash;
        dash.Populate("<color=" + h.lineColor + ">\u2014</color>", settings);
        if (dash.vertexCount() < 4) continue;
        Color color;
        const bool tinted = ParseColor(h.lineColor, color);
        const float fs = static_cast<float>(fontSize());
        for (const Rect& b : h.boxes) {
            UIVertex q[4];
            for (int k = 0; k < 4; ++k) {
                q[k] = dash.verts()[static_cast<size_t>(k)];
                if (tinted) q[k].color = color;
            }
            q[0].position = {b.x, b.y + 0.2f * fs - 4, 0};
            q[1].position = {b.x + b.width, b.y + 0.2f * fs - 4, 0};
            q[2].position = {b.x + b.width, b.y - 4, 0};
            q[3].position = {b.x, b.y - 4, 0};
            vh.AddUIVertexQuad(q);
        }
    }
}

void UIRichText::OnPointerClick(PointerEventData* data) {
    RectTransform* rt = rectTransform();
    if (!data || !rt) return;
    Vector2 lp;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, data->position, data->pressEventCamera(), lp)) return;
    for (const HrefInfo& h : m_HrefInfos)
        for (const Rect& b : h.boxes)
            if (b.Contains(lp)) {
                m_OnHrefClick.Invoke(h.name);
                return;
            }
}

float UIRichText::preferredWidth() {
    TextGenerator g;
    return g.GetPreferredWidth(m_OutputText, GetGenerationSettings({0, 0}));
}

float UIRichText::preferredHeight() {
    RectTransform* rt = rectTransform();
    TextGenerator g;
    return g.GetPreferredHeight(m_OutputText, GetGenerationSettings({rt ? rt->rect().width : 0, 0}));
}
