#include "imaging/colour.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace {

// A CMYK profile the system may have when a picture brings none.
const char* const kDefaultCmykProfiles[] = {
    "/usr/share/color/icc/ghostscript/default_cmyk.icc",
    "/usr/share/color/icc/ghostscript/ps_cmyk.icc",
};

// At most this many distinct profiles keep their transforms; a page rarely
// holds more than a few.
constexpr std::size_t kMaxCached = 64;

cmsHPROFILE SrgbProfile() {
    return cmsCreate_sRGBProfile();
}

// The colour space a profile's header names, read as the number it is (a
// damaged profile may name none that lcms2 knows); 0 when it is too short.
cmsUInt32Number HeaderSpace(const unsigned char* icc, std::size_t size) {
    if (size < 20)
        return 0;
    return static_cast<cmsUInt32Number>(icc[16]) << 24 |
           static_cast<cmsUInt32Number>(icc[17]) << 16 |
           static_cast<cmsUInt32Number>(icc[18]) << 8 | icc[19];
}

// Whether an RGB profile describes sRGB itself (the same colorants and tone
// curves within a hair): such pictures, as many phones tag them, keep their
// pixels as they are.
bool IsSrgbLike(cmsHPROFILE profile) {
    cmsHPROFILE srgb = SrgbProfile();
    bool same = true;
    const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                          cmsSigBlueColorantTag};
    const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3 && same; ++c) {
        const auto* a = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[c]));
        const auto* b = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, colorants[c]));
        const auto* ta = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[c]));
        const auto* tb = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, curves[c]));
        same = a && b && ta && tb && std::fabs(a->X - b->X) < 0.002 &&
               std::fabs(a->Y - b->Y) < 0.002 && std::fabs(a->Z - b->Z) < 0.002;
        for (int i = 0; i <= 16 && same; ++i) {
            const float x = static_cast<float>(i) / 16.0f;
            same = std::fabs(cmsEvalToneCurveFloat(ta, x) - cmsEvalToneCurveFloat(tb, x)) < 0.002f;
        }
    }
    cmsCloseProfile(srgb);
    return same;
}

// A profile's way to sRGB: a transform, or none needed (identity), or none
// possible (both false: the profile cannot be used).
struct ToSrgb {
    cmsHTRANSFORM transform = nullptr;
    bool identity = false;
};

// The way from profile bytes, for pixels of format, to sRGB RGB.
ToSrgb MakeTransform(const std::string& bytes, cmsUInt32Number format) {
    cmsHPROFILE in =
        cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (!in)
        return {};
    const cmsUInt32Number space =
        HeaderSpace(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (T_COLORSPACE(format) == PT_RGB && space == cmsSigRgbData && IsSrgbLike(in)) {
        cmsCloseProfile(in);
        return {nullptr, true};
    }
    const bool fits = (T_COLORSPACE(format) == PT_GRAY && space == cmsSigGrayData) ||
                      (T_COLORSPACE(format) == PT_RGB && space == cmsSigRgbData) ||
                      (T_COLORSPACE(format) == PT_CMYK && space == cmsSigCmykData);
    cmsHTRANSFORM transform = nullptr;
    if (fits) {
        cmsHPROFILE out = SrgbProfile();
        transform = cmsCreateTransform(in, format, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
        cmsCloseProfile(out);
    }
    cmsCloseProfile(in);
    return {transform, false};
}

struct TransformCache {
    std::mutex lock;
    // Profile bytes and input format to its way to sRGB.
    std::map<std::pair<std::string, cmsUInt32Number>, ToSrgb> transforms;
};

TransformCache& Cache() {
    static TransformCache* cache = new TransformCache; // lives as long as the process
    return *cache;
}

// Runs the cached transform for a profile and format; false when the
// profile is unusable.
bool Transform(const std::vector<unsigned char>& icc, cmsUInt32Number format, const void* in,
               void* out, std::size_t count) {
    const std::string bytes(icc.begin(), icc.end());
    TransformCache& cache = Cache();
    ToSrgb way;
    bool owned = false;
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        const auto key = std::make_pair(bytes, format);
        const auto found = cache.transforms.find(key);
        if (found != cache.transforms.end()) {
            way = found->second;
        } else {
            way = MakeTransform(bytes, format);
            if (cache.transforms.size() < kMaxCached)
                cache.transforms.emplace(key, way);
            else
                owned = true;
        }
    }
    if (way.identity)
        return true; // RGB pixels in place: already sRGB
    cmsHTRANSFORM transform = way.transform;
    if (!transform)
        return false;
    // Whole rows at a time keep each call's count within its type.
    const std::size_t inSize = T_BYTES(format) * (T_CHANNELS(format) + T_EXTRA(format));
    constexpr std::size_t kChunk = 1u << 20;
    for (std::size_t done = 0; done < count; done += kChunk) {
        const std::size_t n = std::min(kChunk, count - done);
        cmsDoTransform(transform, static_cast<const unsigned char*>(in) + done * inSize,
                       static_cast<unsigned char*>(out) + done * 3,
                       static_cast<cmsUInt32Number>(n));
    }
    if (owned)
        cmsDeleteTransform(transform);
    return true;
}

const std::vector<unsigned char>& DefaultCmykProfile() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> read;
        for (const char* path : kDefaultCmykProfiles) {
            if (std::FILE* f = std::fopen(path, "rb")) {
                unsigned char buffer[65536];
                std::size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                    read.insert(read.end(), buffer, buffer + n);
                std::fclose(f);
                if (!read.empty())
                    break;
            }
        }
        return read;
    }();
    return bytes;
}

} // namespace

bool ConvertRgbToSrgb(unsigned char* rgb, std::size_t count, const std::vector<unsigned char>& icc,
                      bool grayPixels, const std::string& name, std::string& log) {
    if (icc.empty() || count == 0)
        return true;
    // A profile of another colour space than the pixels' says nothing of them.
    const bool grayProfile = HeaderSpace(icc.data(), icc.size()) == cmsSigGrayData;
    bool ok = false;
    if (grayProfile && grayPixels) {
        std::vector<unsigned char> gray(count);
        for (std::size_t i = 0; i < count; ++i)
            gray[i] = rgb[3 * i];
        ok = Transform(icc, TYPE_GRAY_8, gray.data(), rgb, count);
    } else if (!grayProfile && !grayPixels) {
        ok = Transform(icc, TYPE_RGB_8, rgb, rgb, count);
    }
    if (!ok)
        log += name + ": its colour profile cannot be used; it is shown as untagged\n";
    return ok;
}

void ConvertCmykToSrgb(const unsigned char* cmyk, std::size_t count, SampleLayout layout,
                       const std::vector<unsigned char>& icc, unsigned char* out,
                       const std::string& name, std::string& log) {
    const cmsUInt32Number format =
        layout == SampleLayout::CmykInverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8;
    if (!icc.empty()) {
        if (Transform(icc, format, cmyk, out, count))
            return;
        log += name + ": its colour profile cannot be used; the system's CMYK profile is used\n";
    }
    if (!DefaultCmykProfile().empty() && Transform(DefaultCmykProfile(), format, cmyk, out, count))
        return;
    // No profile at all: ink subtracts from white.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = cmyk + 4 * i;
        const int inverted = layout == SampleLayout::CmykInverted;
        const int c = inverted ? 255 - p[0] : p[0], m = inverted ? 255 - p[1] : p[1];
        const int y = inverted ? 255 - p[2] : p[2], k = inverted ? 255 - p[3] : p[3];
        out[3 * i] = static_cast<unsigned char>((255 - c) * (255 - k) / 255);
        out[3 * i + 1] = static_cast<unsigned char>((255 - m) * (255 - k) / 255);
        out[3 * i + 2] = static_cast<unsigned char>((255 - y) * (255 - k) / 255);
    }
}

namespace {

// A profile's bytes; the profile is closed. Empty when it cannot be saved.
std::vector<unsigned char> SavedAndClosed(cmsHPROFILE profile) {
    std::vector<unsigned char> saved;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        saved.resize(size);
        if (!cmsSaveProfileToMem(profile, saved.data(), &size))
            saved.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    return saved;
}

} // namespace

std::vector<unsigned char> MakeRgbProfile(const Chromaticities& space, double gamma) {
    const cmsCIExyY white{space.white[0], space.white[1], 1.0};
    const cmsCIExyYTRIPLE primaries{{space.red[0], space.red[1], 1.0},
                                    {space.green[0], space.green[1], 1.0},
                                    {space.blue[0], space.blue[1], 1.0}};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = gamma > 0 ? cmsBuildGamma(nullptr, gamma)
                                    : cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return SavedAndClosed(profile);
}

const std::vector<unsigned char>& SrgbProfileBytes() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> saved = SavedAndClosed(SrgbProfile());
        // The header's creation time (bytes 24 to 35, six big-endian
        // numbers) is fixed, so that the same page exports the same bytes
        // at every run; the profile carries no checksum over it.
        if (saved.size() >= 128) {
            const unsigned char fixedDate[12] = {0x07, 0xEA, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
            std::copy(fixedDate, fixedDate + 12, saved.begin() + 24);
            std::fill(saved.begin() + 84, saved.begin() + 100, 0);
        }
        return saved;
    }();
    return bytes;
}
