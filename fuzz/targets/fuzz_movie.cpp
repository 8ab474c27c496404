// Movies: a file opened by the device's movie decoder and its first pictures decoded.
#include "fuzz/support/FuzzSupport.h"
#include "host/device/MovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const std::string file = fuzzsupport::writeScratch("movie.mp4", data, size);
    std::string error;
    const auto decoder = host::MovieDecoder::open(file, error);
    if (!decoder)
        return 0;
    // Both sides must lie between 1 and kMaxSide, with kMaxSide itself allowed. This is checked
    // before any picture is decoded.
    if (decoder->getWidth() <= 0 || decoder->getWidth() > host::MovieDecoder::kMaxSide ||
        decoder->getHeight() <= 0 || decoder->getHeight() > host::MovieDecoder::kMaxSide)
        std::abort();
    engine::Image picture;
    double seconds = 0.0;
    // At most eight pictures per input keep a long movie from slowing the run. The count is tested
    // first, so nextFrame is not called a ninth time, and a false return ends the loop early.
    for (int frame = 0; frame < 8 && decoder->nextFrame(picture, seconds); ++frame)
        if (picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
            std::abort();
    return 0;
}
