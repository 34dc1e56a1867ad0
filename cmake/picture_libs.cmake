# The libraries behind the picture readers and the colour management, each
# the one made for its format: libheif (HEIC, HEIF, AVIF), libpng, libwebp,
# libtiff and lcms2. Shared by the program's build and the fuzzing build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PICTURE_LIBS REQUIRED IMPORTED_TARGET
    libheif libpng libwebp libwebpdemux libtiff-4 lcms2)
