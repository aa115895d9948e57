/*
 * Keeps a grid of occupied cells and shows it, with animation, preview and drag layers, as
 * coloured quads on five meshes that each hold one quad per grid cell. The drawing calls change
 * the cell maps and the planes' vertex and colour arrays at once; Update then runs the glint, fade
 * and drag passes and uploads the arrays marked dirty. Start must have built the board first, and
 * drawing before that raises std::logic_error. The fade and glint lists hold copies of cells from
 * m_OccupyCells, so their passes look each key up again and drop entries whose cell is gone.
 */
#include "game/CombineTexture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Rendering.h"
#include "engine/Serialization.h"
#include "game/CommonUtil.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// The colour every quad starts with, and the one a quad gets back when its occupation, animation
// or preview cell is removed.
const Color kClear{0, 0, 0, 0};
const Color kBrushOwn{0.2578125f, 0.58984375f, 1.0f, 1.0f};
const Color kBrushOther{0.99609375f, 0.58984375f, 1.0f, 1.0f};

float RandomRange(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The second test keeps a zero distance out of the division even when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The four corners of the quad around (x, z) at half size h.
void WriteQuad(std::vector<Vector3>& v, int index, int x, int z, float h) {
    // For x = 2, z = 3, h = 0.5 the quad spans 1.5 to 2.5 in x and 2.5 to 3.5 in z. The texture
    // coordinates and triangles in CreatePlane depend on this corner order.
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    v[index + 0] = {fx - h, 0, fz + h};
    v[index + 1] = {fx + h, 0, fz + h};
    v[index + 2] = {fx - h, 0, fz - h};
    v[index + 3] = {fx + h, 0, fz - h};
}

// Truncation toward zero of a script-given coordinate, kept within a range that cannot overflow.
bool TruncCoord(float v, long long& out) {
    // NaN would pass through trunc and clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(v)) return false;
    double t = std::trunc(static_cast<double>(v));
    // -2.7 becomes -2 and infinity becomes 1e9, so that Draw can add and subtract two such values
    // freely.
    out = static_cast<long long>(std::clamp(t, -1e9, 1e9));
    return true;
}

}  // namespace

// --- Cell and Plane -------------------------------------------------------------------------

CombineTexture::Cell::Cell(int x_, int z_, const Color& color, float scale_, int wid)
    : x(x_), z(z_), key(GetKey(x_, z_)), index(4 * (x_ + z_ * wid)), scale(scale_), orgColor(color) {}

void CombineTexture::Cell::SetWillMove(bool state, std::mt19937& rng) {
    willRemove = state;
    // FadePass uses this as the alpha lost per second: at 2, a cell of alpha 1 is gone after half
    // a second. Each cell draws its own rate, so cells released together do not vanish in step.
    if (state) time = RandomRange(rng, 1.0f, 3.0f);
}

void CombineTexture::Cell::SetMeshColor(Plane& plane, const Color& c) const { plane.SetQuadColor(index, c); }

// Changes only the array; the mesh follows at the next Upload. The index is the first of the
// quad's four vertices, and scale multiplies the plane's own offset.
void CombineTexture::Plane::SetQuad(int index, int x, int z, float scale) {
    WriteQuad(Vertexs, index, x, z, offset * scale);
    vdirty = true;
}

void CombineTexture::Plane::SetQuadColor(int index, const Color& c) {
    for (int i = 0; i < 4; ++i) Colors[index + i] = c;
    cdirty = true;
}

void CombineTexture::Plane::Upload() {
    // Without a mesh the flags stay set, so the changes are still pending once there is one.
    if (!mesh) return;
    // Vertices and colours have separate flags because most drawing calls change colours alone,
    // and the vertex array need not be sent again for those.
    if (vdirty) mesh->set_vertices(Vertexs);
    if (cdirty) mesh->set_colors(Colors);
    vdirty = cdirty = false;
}

// --- Geometry -------------------------------------------------------------------------------

void CombineTexture::SetMapInfo(int width, int hight, int startX, int startY, int endX, int endY, const Vector3& mpos,
                                const Vector3& mscale) {
    // Checked before the first assignment, so a refused geometry leaves the previous one whole.
    CheckMapInfo(width, hight, startX, startY, endX, endY);
    wid = width;
    hig = hight;
    bstartx = startX;
    bstartz = startY;
    bendx = endX;
    bendz = endY;
    mlocalPosition = mpos;
    mlocalScale = mscale;
}

// Throws std::invalid_argument naming all six values, or returns with nothing changed. The end
// columns and rows are inclusive: a grid 10 wide accepts endX up to 9.
void CombineTexture::CheckMapInfo(int width, int hight, int startX, int startY, int endX, int endY) {
    auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("CombineTexture.SetMapInfo(" + std::to_string(width) + ", " + std::to_string(hight) + ", " +
                                    std::to_string(startX) + ", " + std::to_string(startY) + ", " + std::to_string(endX) + ", " +
                                    std::to_string(endY) + "): " + why);
    };
    if (width < 1 || hight < 1 || width > kMaxSide || hight > kMaxSide)
        refuse("the grid must have 1 to " + std::to_string(kMaxSide) + " columns and rows");
    if (startX < 0 || startY < 0 || startX > endX || startY > endY || endX >= width || endY >= hight)
        refuse("the drawable range must lie inside the grid");
}

int CombineTexture::CellCode(int x, int z) const {
    if (x < 0 || z < 0 || x >= wid_ || z >= hig_ || cells.empty()) return 0;
    // Codes are stored column by column, but quads row by row. In a grid 3 wide and 4 high, cell
    // (1, 2) has its code at 1 * 4 + 2 = 6 and its first vertex at 4 * (1 + 2 * 3) = 28. A result
    // of 0 means unoccupied, outside the grid or not yet built.
    return cells[static_cast<std::size_t>(x) * hig_ + z];
}

void CombineTexture::RequireStarted() const {
    if (!started()) throw std::logic_error("CombineTexture: the board has not started yet");
}

// --- Life cycle -----------------------------------------------------------------------------

void CombineTexture::Awake() {
    instance_ = engine::Handle<CombineTexture>(this);
    transform()->set_position({static_cast<float>(bstartx), 0, static_cast<float>(bstartz)});
}

void CombineTexture::Start() {
    // The values may have been set by hand; a board is only built from a geometry that makes one.
    // It keeps its own copy from here on.
    CheckMapInfo(wid, hig, bstartx, bstartz, bendx, bendz);
    // These copies must be set before CreatePlane, which sizes its arrays from them. As the cell
    // code works on the copies, a later SetMapInfo cannot make indices disagree with arrays
    // already built.
    wid_ = wid;
    hig_ = hig;
    startx_ = bstartx;
    endx_ = bendx;
    startz_ = bstartz;
    endz_ = bendz;
    cells.assign(static_cast<std::size_t>(wid_) * hig_, 0);
    // A half size of 1.19 makes the bloom quads overlap their neighbours, while 0.5 makes the
    // quads of the other planes meet edge to edge. Each plane has a sorting order of its own.
    CreatePlane(m_hasOccupyBloomPlane, "hasOccupyBloom", 1.19f, blueBloomMaterial, -110);
    CreatePlane(m_hasOccupyPlane, "hasOccupy", 0.5f, blueMaterial, -109);
    CreatePlane(m_OccupyAnimPlane, "occupyAnim", 0.5f, blueMaterial, -108);
    CreatePlane(m_PreviewPlane, "preview", 0.5f, blueMaterial, -107);
    CreatePlane(m_DragPlane, "dragplane", 0.5f, blueMaterial, -106);
}

// Builds the object and its mesh for the whole grid at once, with every quad clear. Later drawing
// only recolours or resizes existing quads, so the vertex count and triangles stay fixed.
void CombineTexture::CreatePlane(Plane& plane, const char* name, float half, const std::shared_ptr<engine::Material>& mat,
                                 int order) {
    engine::GameObject* go = engine::GameObject::Create(name);
    plane.object = engine::Handle<engine::GameObject>(go);
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->set_material(mat);
    renderer->set_sortingOrder(order);
    go->transform()->set_localScale(mlocalScale);
    go->transform()->set_localPosition(mlocalPosition);

    const std::size_t n = static_cast<std::size_t>(wid_) * hig_ * 4;
    plane.Vertexs.assign(n, Vector3{});
    plane.Colors.assign(n, kClear);
    std::vector<engine::Vector2> uv(n);
    std::vector<int> tris;
    // Four vertices and six triangle indices per cell: a 3 by 4 grid has 48 vertices and 72
    // indices.
    tris.reserve(n / 4 * 6);
    for (int z = 0; z < hig_; ++z) {
        for (int x = 0; x < wid_; ++x) {
            // Must stay the same formula as Cell::index, or cells would colour the wrong quads.
            const int i = 4 * (z * wid_ + x);
            WriteQuad(plane.Vertexs, i, x, z, half);
            uv[i + 0] = {0, 1};
            uv[i + 1] = {1, 1};
            uv[i + 2] = {0, 0};
            uv[i + 3] = {1, 0};
            // Two triangles that share the edge between corners 1 and 2 and wind the same way, so
            // both face the same side.
            for (int t : {0, 1, 2, 2, 1, 3}) tris.push_back(i + t);
        }
    }
    plane.mesh = std::make_shared<engine::Mesh>();
    plane.mesh->set_name(name);
    plane.mesh->set_vertices(plane.Vertexs);
    plane.mesh->set_uv(uv);
    plane.mesh->set_triangles(tris);
    plane.mesh->set_colors(plane.Colors);
    // The mesh has just received both arrays, so the first Upload has nothing to send.
    plane.vdirty = plane.cdirty = false;
    filter->set_mesh(plane.mesh);

    // This places the component's own object, not the new plane; every call sets the same values.
    transform()->set_localPosition({-0.5f, 0, -0.5f});
    transform()->set_localRotation(engine::Quaternion::identity());
}

void CombineTexture::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    for (auto [field, slot] : {std::pair{"blueMaterial", &blueMaterial}, std::pair{"blueBloomMaterial", &blueBloomMaterial}}) {
        auto it = f.find(field);
        // An absent field keeps the material already set. One that is present but cannot be
        // resolved is reported, and its slot is left alone too.
        if (it == f.end()) continue;
        if (auto m = ctx.ResolveAssetAs<engine::Material>(*it)) *slot = std::move(m);
        else ctx.Error(std::string("CombineTexture.") + field + ": material not found");
    }
}

// --- Occupation -----------------------------------------------------------------------------

void CombineTexture::SetColor(int x, int z, int c, const Color& k) {
    RequireStarted();
    if (!InRange(x, z)) return;
    int& code = cells[static_cast<std::size_t>(x) * hig_ + z];
    // Drawing the same code again changes nothing, not even when k differs. A fading cell already
    // has code 0, so it can be occupied again with the code it had.
    if (code == c) return;
    const int key = GetKey(x, z);
    // Codes up to 2 occupy the cell, 3 and 4 fade it out, 5 and 6 remove it at once, and higher
    // ones are only recorded. Fading or removing a cell that is not in m_OccupyCells leaves its
    // code as it was.
    if (c <= 2) {
        Cell cell = MakeCell(x, z, k, 1.0f);
        auto old = m_OccupyCells.find(key);
        // A cell re-occupied while it fades is occupied again: its key goes back into the list.
        if (old == m_OccupyCells.end() || old->second.willRemove) m_OccupyKeys.push_back(key);
        CommonUtil::AddReplace(m_OccupyCells, key, cell);
        // Without this, FadePass would go on fading the old entry and then erase the new
        // occupation with it.
        auto fading = std::find_if(m_bWillMoveList.begin(), m_bWillMoveList.end(), [&](const Cell& e) { return e.key == key; });
        if (fading != m_bWillMoveList.end()) m_bWillMoveList.erase(fading);
        cell.SetMeshColor(m_hasOccupyPlane, k);
        cell.SetMeshColor(m_hasOccupyBloomPlane, Multiply(k, c == 1 ? m_bloomBlueColor : m_bloomRedColor));
        code = c;
    } else if (c == 3 || c == 4) {
        auto it = m_OccupyCells.find(key);
        if (it == m_OccupyCells.end()) return;
        Cell& cell = it->second;
        // A second release during the fade must not add a second entry, which would fade the cell
        // twice per frame.
        if (!cell.willRemove) {
            cell.SetWillMove(true, rng);
            m_bWillMoveList.push_back(cell);
        }
        // The cell counts as free from here on and can no longer be picked for a new glint, but it
        // stays in m_OccupyCells until FadePass has finished with it.
        std::erase(m_OccupyKeys, key);
        code = 0;
    } else if (c == 5 || c == 6) {
        auto it = m_OccupyCells.find(key);
        if (it == m_OccupyCells.end()) return;
        // The quads are cleared before the erase, which invalidates the iterator. Entries for this
        // key in the fade and glint lists are dropped by their own passes.
        it->second.SetMeshColor(m_hasOccupyPlane, kClear);
        it->second.SetMeshColor(m_hasOccupyBloomPlane, kClear);
        m_OccupyCells.erase(it);
        std::erase(m_OccupyKeys, key);
        code = 0;
    } else {
        code = c;
    }
}

void CombineTexture::Draw(const Vector3& pos, float scale, int color, int /*camp*/) {
    RequireStarted();
    long long x, z, r;
    if (!TruncCoord(pos.x, x) || !TruncCoord(pos.z, z) || !TruncCoord(scale, r)) return;
    // The colour argument serves as the code too, and the brush matters only for codes that occupy
    // a cell.
    const Color& brush = color == 1 ? kBrushOwn : kBrushOther;
    // Only the part of the square inside the drawable range can take drawing.
    const long long i0 = std::max<long long>(x - r, startx_), i1 = std::min<long long>(x + r, endx_);
    const long long j0 = std::max<long long>(z - r, startz_), j1 = std::min<long long>(z + r, endz_);
    // A position of 5.7 with scale 2.9 covers columns 3 to 7, as 5 - 2 and 5 + 2. After the
    // clipping even a huge radius loops over the drawable range at most, and the casts to int lose
    // nothing.
    for (long long i = i0; i <= i1; ++i)
        for (long long j = j0; j <= j1; ++j) SetColor(static_cast<int>(i), static_cast<int>(j), color, brush);
}

void CombineTexture::DrawCell(int x, int z, int camp, int mycamp, const Color& color) {
    // Codes are relative to the viewer: 1 for mycamp's own cells, 2 for those of any other camp.
    SetColor(x, z, camp == mycamp ? 1 : 2, color);
}

void CombineTexture::DrawCellColor(int x, int z, int /*mycamp*/, int color) { SetColor(x, z, color, Color::white()); }

// --- Occupation animation -------------------------------------------------------------------

void CombineTexture::DrawOccupyColor(int x, int z, int /*mycamp*/, const Vector3& /*pos*/, const Color& color, float /*scale*/) {
    RequireStarted();
    if (!InRange(x, z)) return;
    // This layer is independent of the occupation codes, and no frame pass fades it: the colour
    // stays until DeleteOccupyColor or Clear.
    Cell cell = MakeCell(x, z, color, 1.0f);
    CommonUtil::AddReplace(m_OccupyAnimCells, cell.key, cell);
    cell.SetMeshColor(m_OccupyAnimPlane, color);
}

void CombineTexture::DeleteOccupyColor(int x, int z, int /*mycamp*/) {
    RequireStarted();
    if (!InRange(x, z)) return;
    auto it = m_OccupyAnimCells.find(GetKey(x, z));
    if (it == m_OccupyAnimCells.end()) return;
    it->second.SetMeshColor(m_OccupyAnimPlane, kClear);
    m_OccupyAnimCells.erase(it);
}

// --- Drag highlight -------------------------------------------------------------------------

void CombineTexture::DragColor(int x, int z, const Color& k, float s) {
    RequireStarted();
    if (!InRange(x, z)) return;
    const int key = GetKey(x, z);
    auto it = m_DragCells.find(key);
    Cell cell = it != m_DragCells.end() ? it->second : MakeCell(x, z, k, s);
    // Marked for removal as soon as it is drawn, so the next DragPass already shrinks it. A
    // highlight lasts only while it is drawn again, which sets its scale back to s.
    cell.willRemove = true;
    cell.SetScale(s);
    CommonUtil::AddReplace(m_DragCells, key, cell);
    cell.SetMeshColor(m_DragPlane, k);
    m_DragPlane.SetQuad(cell.index, x, z, s);
}

void CombineTexture::DrawDragColor(int x, int z, int /*mycamp*/, const Color& color) { DragColor(x, z, color, 1.0f); }

void CombineTexture::DrawDragRangeColor(int minx, int maxx, int minz, int maxz, int /*mycamp*/, const Color& color) {
    RequireStarted();
    // A range partly outside the drawable area is cut to it, and a reversed one draws nothing.
    // Scale 1.1 makes neighbouring quads overlap slightly.
    for (int i = std::max(minx, startx_); i <= std::min(maxx, endx_); ++i)
        for (int j = std::max(minz, startz_); j <= std::min(maxz, endz_); ++j) DragColor(i, j, color, 1.1f);
}

void CombineTexture::DeleteDragColor(int x, int z) {
    RequireStarted();
    if (!InRange(x, z)) return;
    auto it = m_DragCells.find(GetKey(x, z));
    // The cell is only flagged here; DragPass shrinks and erases it over the following frames.
    if (it != m_DragCells.end()) it->second.willRemove = true;
}

// --- Preview --------------------------------------------------------------------------------

void CombineTexture::PreviewColor(int x, int z, const Color& k) {
    RequireStarted();
    if (!InRange(x, z)) return;
    const int key = GetKey(x, z);
    auto it = m_PreviewCells.find(key);
    Cell cell = it != m_PreviewCells.end() ? it->second : MakeCell(x, z, k, 1.0f);
    // A cell found in the map still has its earlier colour, so the new one is stored as well as
    // painted. Previews are not touched by the frame passes and stay until deleted.
    cell.SetColor(k);
    cell.SetScale(1.0f);
    CommonUtil::AddReplace(m_PreviewCells, key, cell);
    cell.SetMeshColor(m_PreviewPlane, k);
}

void CombineTexture::DrawPreviewColor(int x, int z, const Color& color) { PreviewColor(x, z, color); }

void CombineTexture::DrawPreviewRangeColor(int minx, int maxx, int minz, int maxz, const Color& color) {
    RequireStarted();
    for (int i = std::max(minx, startx_); i <= std::min(maxx, endx_); ++i)
        for (int j = std::max(minz, startz_); j <= std::min(maxz, endz_); ++j) PreviewColor(i, j, color);
}

void CombineTexture::DeletePreviewColor(int x, int z) {
    RequireStarted();
    if (!InRange(x, z)) return;
    auto it = m_PreviewCells.find(GetKey(x, z));
    if (it == m_PreviewCells.end()) return;
    it->second.SetMeshColor(m_PreviewPlane, kClear);
    m_PreviewCells.erase(it);
}

void CombineTexture::DeletePreviewRangeColor(int minx, int maxx, int minz, int maxz) {
    RequireStarted();
    for (int i = std::max(minx, startx_); i <= std::min(maxx, endx_); ++i)
        for (int j = std::max(minz, startz_); j <= std::min(maxz, endz_); ++j) DeletePreviewColor(i, j);
}

void CombineTexture::Clear() {
    RequireStarted();
    cells.assign(cells.size(), 0);
    // The maps are the record of which quads carry colour, so the quads are cleared before each
    // map is emptied. The fade and glint lists are left alone; their passes drop entries whose key
    // is no longer found.
    for (auto& [key, cell] : m_OccupyCells) {
        cell.SetMeshColor(m_hasOccupyPlane, kClear);
        cell.SetMeshColor(m_hasOccupyBloomPlane, kClear);
    }
    m_OccupyCells.clear();
    for (auto& [key, cell] : m_OccupyAnimCells) cell.SetMeshColor(m_OccupyAnimPlane, kClear);
    m_OccupyAnimCells.clear();
    for (auto& [key, cell] : m_PreviewCells) cell.SetMeshColor(m_PreviewPlane, kClear);
    m_PreviewCells.clear();
    for (auto& [key, cell] : m_DragCells) cell.SetMeshColor(m_DragPlane, kClear);
    m_DragCells.clear();
    m_OccupyKeys.clear();
}

// --- Frame passes ---------------------------------------------------------------------------

void CombineTexture::Update() {
    if (!started()) return;
    // Runs first, so that a new glint takes its first step in this same frame.
    SelectGlints();
    m_WillRemoveCellId.clear();
    // Must precede GlintPass, which reads the alpha stored here and drops glints on cells that
    // have just finished fading. In the other order a glinting cell would lose its added
    // brightness to the fade colour.
    FadePass();
    GlintPass();
    DragPass();
    // Uploading last sends each changed array once per frame, however many calls and passes wrote
    // to it.
    for (Plane* p : {&m_hasOccupyBloomPlane, &m_hasOccupyPlane, &m_OccupyAnimPlane, &m_PreviewPlane, &m_DragPlane}) p->Upload();
}

void CombineTexture::SelectGlints() {
    // The limit of 20 is tested only before picking: with 19 glints running, three picks can still
    // bring the list to 22.
    if (engine::Time::frameCount() % 5 != 0 || m_bLightingList.size() >= 20) return;
    // One pick per hundred occupied cells, rounded up: 250 keys give 3. No keys give 0, so the
    // size() - 1 below is not reached with an empty list.
    const int picks = static_cast<int>((m_OccupyKeys.size() + 99) / 100);
    for (int n = 0; n < picks; ++n) {
        std::uniform_int_distribution<std::size_t> pick(0, m_OccupyKeys.size() - 1);
        const int key = m_OccupyKeys[pick(rng)];
        if (std::any_of(m_bLightingList.begin(), m_bLightingList.end(), [&](const Cell& c) { return c.key == key; })) continue;
        auto it = m_OccupyCells.find(key);
        if (it == m_OccupyCells.end()) continue;
        Cell glint = it->second;
        // State 1 means the glint is brightening and 2 that it is dimming; GlintPass does the
        // switch.
        glint.State = 1;
        m_bLightingList.push_back(glint);
    }
}

void CombineTexture::FadePass() {
    const float dt = engine::Time::deltaTime();
    // The index advances only past entries that are kept, because an erase moves the next entry
    // into the same place.
    for (std::size_t i = 0; i < m_bWillMoveList.size();) {
        Cell& e = m_bWillMoveList[i];
        auto it = m_OccupyCells.find(e.key);
        if (it == m_OccupyCells.end()) {
            m_bWillMoveList.erase(m_bWillMoveList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // With alpha 1, time 2 and a frame of 0.1 seconds, the alpha becomes 0.8. Only the plain
        // plane is faded; the bloom quad keeps its colour until the end and is then cleared in one
        // step.
        const float a = MoveTowards(e.orgColor.a, 0.0f, e.time * dt);
        Color c = e.orgColor;
        c.a = a;
        e.SetMeshColor(m_hasOccupyPlane, c);
        if (a <= 0.0f) {
            e.SetMeshColor(m_hasOccupyPlane, kClear);
            e.SetMeshColor(m_hasOccupyBloomPlane, kClear);
            m_OccupyCells.erase(it);
            m_bWillMoveList.erase(m_bWillMoveList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        e.orgColor.a = a;
        // The list holds a copy, so the map's cell needs the new alpha too: GlintPass takes its
        // base colour from there.
        it->second.orgColor.a = a;
        ++i;
    }
}

void CombineTexture::GlintPass() {
    const float dt = engine::Time::deltaTime();
    const Vector3 peak{0.3f, 0.3f, 0.3f};
    for (std::size_t i = 0; i < m_bLightingList.size();) {
        Cell& e = m_bLightingList[i];
        auto it = m_OccupyCells.find(e.key);
        if (it == m_OccupyCells.end()) {
            m_bLightingList.erase(m_bLightingList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Color c = it->second.orgColor;
        // The step is measured along the vector, whose full length is about 0.52, so brightening
        // takes roughly half a second and dimming as long again.
        Vector3 a = MoveTowards(e.addColor, e.State == 1 ? peak : Vector3{}, dt);
        // The glint is added to the stored base colour, not to what is on the quad, so it does not
        // build up over frames. The step that reaches zero has painted the plain colour again
        // before the entry is dropped.
        e.SetMeshColor(m_hasOccupyPlane, Color(c.r + a.x, c.g + a.y, c.b + a.z, c.a));
        if (e.State == 1) {
            if (a.x >= peak.x) e.State = 2;
        } else if (a.x <= 0.0f) {
            m_bLightingList.erase(m_bLightingList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        e.addColor = a;
        it->second.addColor = a;
        it->second.State = e.State;
        ++i;
    }
}

void CombineTexture::DragPass() {
    m_WillRemoveCellId.clear();
    m_ModifyCells.clear();
    // Changed copies are collected first and written back after the loop, so the map is not
    // altered while it is being walked.
    for (auto& [key, cell] : m_DragCells) {
        Cell c = cell;
        if (c.willRemove) {
            // Tested before shrinking, so a cell that reaches 0 is erased one pass later. The step
            // of 0.15 is per frame, not per second: from scale 1, the seventh pass reaches 0 and
            // the eighth erases the cell.
            if (c.scale == 0.0f) m_WillRemoveCellId.push_back(key);
            c.SetScale(MoveTowards(c.scale, 0.0f, 0.15f));
            m_DragPlane.SetQuad(c.index, c.x, c.z, c.scale);
        }
        m_ModifyCells.emplace(key, c);
    }
    for (auto& [key, c] : m_ModifyCells) CommonUtil::AddReplace(m_DragCells, key, c);
    for (int key : m_WillRemoveCellId) {
        auto it = m_DragCells.find(key);
        if (it == m_DragCells.end()) continue;
        // The quad keeps its colour but is left with no area; DragColor gives it a size again when
        // the cell is next highlighted.
        m_DragPlane.SetQuad(it->second.index, it->second.x, it->second.z, it->second.scale);
        m_DragCells.erase(it);
    }
}


}  // namespace game
