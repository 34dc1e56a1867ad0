#include "imaging/picture_reader.h"

#include "imaging/jpeg_reader.h"
#include "base/safe_file.h"

#include <cstdio>
#include <cstring>

namespace {

enum class Format { Jpeg };

// What each reader's files start with; a file none of them claims goes to
// the JPEG reader, whose messages say why it is refused.
struct Signature {
    Format format;
    const char* start;
    std::size_t length;
};
constexpr Signature kSignatures[] = {{Format::Jpeg, "\xFF\xD8\xFF", 3}};

Format FormatOf(const std::string& path) {
    char head[16] = {};
    std::size_t got = 0;
    if (std::FILE* file = OpenRegularFileForReading(path.c_str())) {
        got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    }
    for (const Signature& s : kSignatures)
        if (got >= s.length && std::memcmp(head, s.start, s.length) == 0)
            return s.format;
    return Format::Jpeg;
}

} // namespace

DecodedPicture ReadPicture(const std::string& path, int nScaleDenom, int orientation,
                           std::string& log) {
    DecodedPicture picture;
    picture.orientation = orientation;
    switch (FormatOf(path)) {
    case Format::Jpeg:
        picture.ok =
            ReadJpegPictureLogged(path.c_str(), &picture.pixels, &picture.width, &picture.height,
                                  nScaleDenom, log, &picture.orientation) != FALSE;
        break;
    }
    if (!picture.ok)
        picture.orientation = 1;
    return picture;
}

DecodedPicture ReadPicture(const std::string& path, int nScaleDenom, int orientation) {
    std::string log;
    DecodedPicture picture = ReadPicture(path, nScaleDenom, orientation, log);
    std::fputs(log.c_str(), stderr);
    return picture;
}

std::size_t PictureWorkingSet(const std::string& path) {
    switch (FormatOf(path)) {
    case Format::Jpeg:
        return JpegDecodeWorkingSet(path.c_str());
    }
    return 0;
}

const std::vector<std::string>& PictureFileEndings() {
    static const std::vector<std::string> endings{".jpg"};
    return endings;
}
