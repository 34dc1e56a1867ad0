// WebP through libwebp: lossy and lossless, over white; the ICCP profile
// and the EXIF orientation are kept.
#include "imaging/format_readers.h"

#include "imaging/orientation.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdlib>
#include <cstring>

bool ReadWebp(const unsigned char* data, std::size_t size, int denom, const std::string& name,
              RawPicture& out, std::string& log) {
    int w = 0, h = 0;
    // WebPGetInfo reads only the header for the size, so a bad or truncated file is refused before
    // anything is allocated.
    if (!WebPGetInfo(data, size, &w, &h)) {
        log += name + ": not a readable WebP picture\n";
        return false;
    }
    if (!PictureSizeAllowed(static_cast<unsigned>(w), static_cast<unsigned>(h), size, denom, name,
                            log))
        return false;
    WebPData whole{data, size};
    // A demuxer that can't be made only loses the profile and the orientation; the pixels are
    // still decoded from the whole buffer below.
    if (WebPDemuxer* demux = WebPDemux(&whole)) {
        WebPChunkIterator chunk;
        // Chunk number 1 is the first ICCP chunk of the file.
        if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
            out.icc.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
            std::string block(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
            // The chunk may or may not begin with the six-byte "Exif\0\0" header, so it is
            // prepended when absent and ExifOrientation always gets the block in the same form;
            // its problem text is dropped.
            if (block.compare(0, 6, std::string("Exif\0\0", 6)) != 0)
                block.insert(0, std::string("Exif\0\0", 6));
            std::string problem;
            out.fileOrientation = ExifOrientation(
                reinterpret_cast<const unsigned char*>(block.data()), block.size(), problem);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        WebPDemuxDelete(demux);
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    auto* rgba = static_cast<unsigned char*>(std::malloc(4 * count));
    if (!rgba) {
        log += name + ": not enough memory\n";
        return false;
    }
    // The stride is 4 * w bytes, each row packed RGBA.
    if (!WebPDecodeRGBAInto(data, size, rgba, 4 * count, 4 * w)) {
        std::free(rgba);
        log += name + ": not a readable WebP picture\n";
        return false;
    }
    // RGBA is packed into RGB in place: pixel i is read from bytes 4i..4i+3 and written to
    // 3i..3i+2, which never reaches an unread byte (pixel 1 reads 4..7 and writes 3..5). The
    // buffer keeps its 4 * count bytes.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgba + 4 * i;
        const unsigned a = p[3];
        const unsigned char r = OverWhite(p[0], a), g = OverWhite(p[1], a), b = OverWhite(p[2], a);
        rgba[3 * i] = r;
        rgba[3 * i + 1] = g;
        rgba[3 * i + 2] = b;
    }
    out.pixels = rgba;
    out.width = w;
    out.height = h;
    return true;
}
