#pragma once
// Gzip bodies for tests of compressed replies, and bombs: a run of one byte inflates to any length
// from about a thousandth of it.
//
//   res.set_header("Content-Encoding", "gzip");
//   res.set_content(glyph_test::GzipRun(64u << 20), "application/octet-stream");
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace glyph_test {

// The gzip form of the first length bytes of data repeated without end (nothing when data is empty).
inline std::string GzipRepeated(const std::string& data, size_t length) {
    if (data.empty()) length = 0;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out;
    char buf[64 * 1024];
    size_t left = length;
    const std::string block = [&] {
        std::string b;
        while (!data.empty() && b.size() < 1024 * 1024) b += data;
        return b;
    }();
    do {
        size_t n = block.empty() ? 0 : std::min(left, block.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        z.avail_in = static_cast<uInt>(n);
        left -= n;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    } while (left > 0);
    deflateEnd(&z);
    return out;
}

inline std::string Gzip(const std::string& data) { return GzipRepeated(data, data.size()); }

// A bomb: length zero bytes, gzipped.
inline std::string GzipRun(size_t length) { return GzipRepeated(std::string(1, '\0'), length); }

}  // namespace glyph_test
