#pragma once
// A mesh: vertex positions, texture coordinates, triangles (three vertex indices each) and vertex
// colours. Each array is handed over on its own (an "upload"); the mesh records every upload so
// that callers and tests can see what was sent and when.
#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class MeshChannel { Vertices, UV, Triangles, Colors };

struct MeshUpload {
    MeshChannel channel;
    int frame;          // engine frame count at the upload
    std::size_t count;  // entries sent
};

class Mesh : public Object {
    GLYPH_OBJECT(Mesh, Object)
public:
    // Setting the vertices keeps the other arrays only while their sizes still fit; triangles that
    // name a vertex past the end, and uv or colour arrays of another length than the vertices, are
    // refused with an error in the engine log (the mesh keeps what it had).
    void set_vertices(const std::vector<Vector3>& v);
    void set_uv(const std::vector<Vector2>& uv);
    void set_triangles(const std::vector<int>& t);
    void set_colors(const std::vector<Color>& c);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Removes every array (an upload of nothing for each).
    void Clear();

    // The latest uploads (a long run keeps the newest few thousand) and the count per channel.
    const std::vector<MeshUpload>& uploads() const { return uploads_; }
    int UploadCount(MeshChannel c) const { return totals_[static_cast<int>(c)]; }
    void ClearUploads();

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    std::vector<Color> colors_;
    std::vector<MeshUpload> uploads_;
    int totals_[4] = {0, 0, 0, 0};
    void Record(MeshChannel c, std::size_t n);
};

}  // namespace engine
