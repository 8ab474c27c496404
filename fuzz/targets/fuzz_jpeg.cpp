// JPEG pictures.
#include "engine/render/ImageCodec.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const auto image = engine::ImageCodec::decodeJpeg(data, size);
    // Four bytes per pixel: a 2 by 3 picture must hold 24. The sides are widened before
    // multiplying so the product cannot overflow int.
    if (image && image->pixels.size() != size_t(image->width) * size_t(image->height) * 4)
        std::abort();
    return 0;
}
