// HEIC, HEIF and AVIF through libheif. libheif's own transformations (the
// file's irot and imir boxes) give the upright picture, so the file's EXIF
// orientation is not applied again: the file's orientation is 1, and the
// turns the user asks for apply on top, as for every other format.
// The colour profile is the file's ICC profile, or one made from its nclx
// primaries when they are not sRGB's.
#include "imaging/format_readers.h"

#include "imaging/colour.h"

#include <libheif/heif.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct ContextRelease {
    void operator()(heif_context* p) const { heif_context_free(p); }
};
struct HandleRelease {
    void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
};
struct ImageRelease {
    void operator()(heif_image* p) const { heif_image_release(p); }
};
using Context = std::unique_ptr<heif_context, ContextRelease>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

// An ICC profile for nclx colour data whose primaries are not sRGB's (Display
// P3 on phones, BT.2020): those primaries, their white and the sRGB curve.
std::vector<unsigned char> ProfileForNclx(const heif_color_profile_nclx& nclx) {
    if (nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
        nclx.color_primaries == heif_color_primaries_unspecified)
        return {};
    return MakeRgbProfile({{nclx.color_primary_red_x, nclx.color_primary_red_y},
                           {nclx.color_primary_green_x, nclx.color_primary_green_y},
                           {nclx.color_primary_blue_x, nclx.color_primary_blue_y},
                           {nclx.color_primary_white_x, nclx.color_primary_white_y}},
                          0);
}

// libheif's message on one line: its parts may be split by line breaks.
std::string OneLine(const char* message) {
    std::string line = message ? message : "";
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

bool ReadHeif(const unsigned char* data, std::size_t size, int denom, const std::string& name,
              RawPicture& out, std::string& log) {
    Context context(heif_context_alloc());
    if (!context)
        return false;
    heif_error error =
        heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr);
    heif_image_handle* raw = nullptr;
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(context.get(), &raw);
    Handle handle(raw);
    if (error.code != heif_error_Ok) {
        log += name + ": not a readable HEIF picture (" + OneLine(error.message) + ")\n";
        return false;
    }
    // The size after the file's own turns, before any pixel is decoded.
    const int w = heif_image_handle_get_width(handle.get());
    const int h = heif_image_handle_get_height(handle.get());
    if (w <= 0 || h <= 0 ||
        !PictureSizeAllowed(static_cast<unsigned>(w), static_cast<unsigned>(h), size, denom, name,
                            log)) {
        if (w <= 0 || h <= 0)
            log += name + ": not a readable HEIF picture\n";
        return false;
    }
    switch (heif_image_handle_get_color_profile_type(handle.get())) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        const std::size_t n = heif_image_handle_get_raw_color_profile_size(handle.get());
        out.icc.resize(n);
        if (n == 0 || heif_image_handle_get_raw_color_profile(handle.get(), out.icc.data()).code !=
                          heif_error_Ok)
            out.icc.clear();
        break;
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle.get(), &nclx).code == heif_error_Ok &&
            nclx)
            out.icc = ProfileForNclx(*nclx);
        heif_nclx_color_profile_free(nclx);
        break;
    }
    default:
        break;
    }
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* decoded = nullptr;
    // Pictures of more than 8 bits (an iPhone's HDR photographs, lossless
    // files) come out as 8 bits too.
    heif_decoding_options* options = heif_decoding_options_alloc();
    if (options)
        options->convert_hdr_to_8bit = 1;
    error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              options);
    heif_decoding_options_free(options);
    const Image image(decoded);
    if (error.code != heif_error_Ok || !image) {
        log += name + ": the HEIF picture cannot be decoded (" + OneLine(error.message) + ")\n";
        return false;
    }
    int stride = 0;
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int iw = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int ih = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || iw != w || ih != h || stride < (alpha ? 4 : 3) * w ||
        heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8) {
        log += name + ": the HEIF picture cannot be decoded\n";
        return false;
    }
    auto* rgb = static_cast<unsigned char*>(std::malloc(3ull * w * h));
    if (!rgb) {
        log += name + ": not enough memory\n";
        return false;
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = plane + static_cast<std::size_t>(y) * stride;
        unsigned char* o = rgb + 3ull * w * y;
        if (!alpha) {
            std::memcpy(o, in, 3ull * w);
            continue;
        }
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                o[3 * x + c] = OverWhite(in[4 * x + c], in[4 * x + 3]);
    }
    out.pixels = rgb;
    out.width = w;
    out.height = h;
    return true;
}
