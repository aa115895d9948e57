#pragma once
// The grid board: a rectangle of square cells on the horizontal plane, drawn as five mesh layers
// of one coloured quad per cell (glow of occupied cells, occupied cells, occupation animation,
// preview, drag highlight). Drawing writes the vertex colours (and, for drag cells, positions) of
// a cell's quad; once per frame every layer hands over only what changed. Occupied cells glint
// at random, released cells fade out and drag highlights shrink away. Main thread only.
//
// The board geometry is process-wide and set with SetMapInfo before the component wakes; a
// board takes its own copy when it starts, so later changes apply to the next board only.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace game {

class CombineTexture : public engine::MonoBehaviour {
    GLYPH_OBJECT(CombineTexture, engine::MonoBehaviour)
public:
    struct Plane;
    struct Cell {
        int x = 0, z = 0;
        int key = 0;    // x * 1000 + z
        int index = 0;  // first vertex of the cell's quad: 4 * (x + z * wid)
        bool willRemove = false;
        float time = 0;   // fade speed, opacity per second
        float scale = 1;  // quad scale of a drag cell
        engine::Color orgColor;
        engine::Vector3 addColor;  // added while glinting
        int State = 0;             // glint phase: 1 rising, 2 falling

        Cell() = default;
        Cell(int x, int z, const engine::Color& color, float scale, int wid);
        void SetColor(const engine::Color& c) { orgColor = c; }
        void SetScale(float s) { scale = s; }
        void SetWillMove(bool state, std::mt19937& rng);
        void SetMeshColor(Plane& plane, const engine::Color& c) const;
    };

    struct Plane {
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<engine::Vector3> Vertexs;
        bool vdirty = false;
        std::vector<engine::Color> Colors;
        bool cdirty = false;
        float offset = 0.5f;
        engine::Handle<engine::GameObject> object;

        // Sets the four vertices of a quad around (x, z) at half size offset * scale.
        void SetQuad(int index, int x, int z, float scale);
        void SetQuadColor(int index, const engine::Color& c);
        // Hands the changed arrays to the mesh.
        void Upload();
    };

    // Process-wide geometry (defaults: a 21 x 31 grid, columns 0-20 and rows 2-29 drawable).
    static inline int wid = 21;
    static inline int hig = 31;
    static inline int bstartx = 0, bendx = 20;
    static inline int bstartz = 2, bendz = 29;
    static inline engine::Vector3 mlocalScale{1.74368f, 1.0f, 1.703805f};
    static inline engine::Vector3 mlocalPosition{-0.51f, 0.0f, -1.074f};
    // Grids wider or deeper than this would make cell keys collide (x * 1000 + z).
    static constexpr int kMaxSide = 1000;

    // Sets the geometry; raises std::invalid_argument (changing nothing) when the drawable range
    // does not lie inside a grid of at least one cell and at most kMaxSide cells a side.
    static void SetMapInfo(int width, int hight, int startX, int startY, int endX, int endY, const engine::Vector3& mpos,
                           const engine::Vector3& mscale);
    // The same check; raises std::invalid_argument when the values do not make a board.
    static void CheckMapInfo(int width, int hight, int startX, int startY, int endX, int endY);
    // The board once it has woken.
    static CombineTexture* Instance() { return instance_.get(); }

    static int GetKey(int x, int y) { return x * 1000 + y; }
    static int GetX(int key) { return key / 1000; }
    static int GetZ(int key) { return key % 1000; }

    // Cell operations; cells outside the drawable range are ignored. Before the board has started
    // (or when it could not start: geometry changed by hand to values that make no board) they
    // raise std::logic_error.
    void Draw(const engine::Vector3& pos, float scale, int color, int camp);
    void DrawCell(int x, int z, int camp, int mycamp, const engine::Color& color);
    void DrawCellColor(int x, int z, int mycamp, int color);
    void DrawOccupyColor(int x, int z, int mycamp, const engine::Vector3& pos, const engine::Color& color, float scale);
    void DeleteOccupyColor(int x, int z, int mycamp);
    void DrawDragColor(int x, int z, int mycamp, const engine::Color& color);
    void DrawDragRangeColor(int minx, int maxx, int minz, int maxz, int mycamp, const engine::Color& color);
    void DeleteDragColor(int x, int z);
    void DrawPreviewColor(int x, int z, const engine::Color& color);
    void DrawPreviewRangeColor(int minx, int maxx, int minz, int maxz, const engine::Color& color);
    void DeletePreviewColor(int x, int z);
    void DeletePreviewRangeColor(int minx, int maxx, int minz, int maxz);
    void Clear();

    // The occupation operation with code c and colour k.
    void SetColor(int x, int z, int c, const engine::Color& k);

    bool started() const { return !cells.empty(); }
    // Last code drawn into a cell (0 outside the grid).
    int CellCode(int x, int z) const;
    int boardWidth() const { return wid_; }

    std::shared_ptr<engine::Material> blueMaterial;
    std::shared_ptr<engine::Material> blueBloomMaterial;

    std::vector<int> cells;  // [x * hig + z]
    Plane m_hasOccupyPlane, m_hasOccupyBloomPlane;
    std::map<int, Cell> m_OccupyCells;
    std::vector<int> m_OccupyKeys;
    std::vector<Cell> m_bWillMoveList;
    std::vector<Cell> m_bLightingList;
    engine::Color m_bloomBlueColor{0.458f, 0.764f, 1.0f, 0.92f};
    engine::Color m_bloomRedColor{1.0f, 0.882f, 0.98f, 0.713f};
    std::map<int, Cell> m_OccupyAnimCells;
    Plane m_OccupyAnimPlane;
    std::map<int, Cell> m_DragCells;
    Plane m_DragPlane;
    std::map<int, Cell> m_PreviewCells;
    Plane m_PreviewPlane;
    std::map<int, Cell> m_ModifyCells;
    std::vector<int> m_WillRemoveCellId;

    // Random source of fade speeds and glint picks.
    std::mt19937 rng{std::random_device{}()};

    // Authored fields: "blueMaterial", "blueBloomMaterial" ({"asset": path}).
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static inline engine::Handle<CombineTexture> instance_;
    // This board's copy of the geometry, taken at Start.
    int wid_ = 0, hig_ = 0, startx_ = 0, endx_ = -1, startz_ = 0, endz_ = -1;

    bool InRange(int x, int z) const { return x >= startx_ && x <= endx_ && z >= startz_ && z <= endz_; }
    void RequireStarted() const;
    Cell MakeCell(int x, int z, const engine::Color& c, float scale) const { return Cell(x, z, c, scale, wid_); }
    void CreatePlane(Plane& plane, const char* name, float half, const std::shared_ptr<engine::Material>& mat, int order);
    void DragColor(int x, int z, const engine::Color& k, float s);
    void PreviewColor(int x, int z, const engine::Color& k);
    void SelectGlints();
    void FadePass();
    void GlintPass();
    void DragPass();
};

}  // namespace game
