/*
 * Stores the arrays of a mesh and keeps them consistent with each other while logging what was
 * sent. Vertices come first, since the other setters check their input against the current vertex
 * count. A refused array is reported and leaves both the stored data and the upload record as they
 * were. Accepted ones are copied in and noted by Record, stamped with the frame count.
 */
#include "engine/Mesh.h"

#include <string>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

void Mesh::Record(MeshChannel c, std::size_t n) {
    // A mesh that is refilled every frame for a long run keeps a bounded record.
    constexpr std::size_t kMaxRecords = 4096;
    // Drops the older half in one go, so the cost of shifting the vector is paid once in about
    // 2048 uploads instead of on each one. The per-channel totals are not reduced, so they can
    // exceed the number of records kept.
    if (uploads_.size() >= kMaxRecords) uploads_.erase(uploads_.begin(), uploads_.begin() + kMaxRecords / 2);
    uploads_.push_back({c, Time::frameCount(), n});
    // The enum value is the array index, so a new channel also needs a larger totals_.
    ++totals_[static_cast<int>(c)];
}

void Mesh::set_vertices(const std::vector<Vector3>& v) {
    vertices_ = v;
    // Arrays tied to the old vertex count no longer fit when it changes.
    if (!uv_.empty() && uv_.size() != v.size()) uv_.clear();
    if (!colors_.empty() && colors_.size() != v.size()) colors_.clear();
    // One index past the end discards the whole list. Going from 4 vertices to 3 with triangles
    // 0,1,2,0,2,3 finds index 3 and clears all six; growing the mesh keeps them. Arrays dropped
    // here are not recorded as uploads.
    for (int i : triangles_) {
        if (i >= static_cast<int>(v.size())) { triangles_.clear(); break; }
    }
    Record(MeshChannel::Vertices, v.size());
}

void Mesh::set_uv(const std::vector<Vector2>& uv) {
    // An empty array is accepted at any vertex count and removes the coordinates.
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Debug::LogError("Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
        return;
    }
    uv_ = uv;
    Record(MeshChannel::UV, uv.size());
}

void Mesh::set_triangles(const std::vector<int>& t) {
    if (t.size() % 3 != 0) {
        Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return;
    }
    // The whole list is checked before the assignment, so a bad index can't leave a half-replaced
    // array.
    for (int i : t) {
        if (i < 0 || i >= static_cast<int>(vertices_.size())) {
            Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: " +
                            std::to_string(t.size()) + ", VertexCount: " + std::to_string(vertices_.size()));
            return;
        }
    }
    triangles_ = t;
    Record(MeshChannel::Triangles, t.size());
}

void Mesh::set_colors(const std::vector<Color>& c) {
    if (!c.empty() && c.size() != vertices_.size()) {
        Debug::LogError("Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
        return;
    }
    colors_ = c;
    Record(MeshChannel::Colors, c.size());
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    triangles_.clear();
    colors_.clear();
    for (MeshChannel c : {MeshChannel::Vertices, MeshChannel::UV, MeshChannel::Triangles, MeshChannel::Colors}) Record(c, 0);
}

void Mesh::ClearUploads() {
    uploads_.clear();
    for (int& t : totals_) t = 0;
}

}  // namespace engine
