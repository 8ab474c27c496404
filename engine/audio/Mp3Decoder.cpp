/*
 * Decodes a whole MP3 held in memory into the mixer's format. All bytes are fed to mpg123 at once
 * and read back in blocks as 16-bit samples, which gather as floats in a Segment. A change of
 * stream format and the end of reading both flush the segment through appendInMixFormat, so parts
 * with different rates join into one sound. Damage midway costs only what follows it.
 */
#include <mpg123.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Resampler.h"
#include "engine/audio/SoundDecoder.h"

namespace engine {
namespace {

// Frees the handle on each return path of decodeMp3, the early failures included.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

bool libraryReady()
{
    // A static local is initialised once, even with several threads calling; a failed start is
    // remembered too and not tried again.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// Asks for 16-bit output at every rate and channel count the library can give.
bool requestInt16Output(mpg123_handle* h)
{
    // Clears the accepted formats first, so that only the 16-bit ones added below remain;
    // decodeMp3 reads the buffer as int16_t.
    if (mpg123_format_none(h) != MPG123_OK)
        return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return true;
}

// Decoded samples of one output format; a stream may change format midway.
struct Segment {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;

    void flushInto(SoundData& out)
    {
        // Both are 0 until the first format is known, and the frame count below divides by
        // channels.
        if (channels > 0 && rate > 0)
            appendInMixFormat(samples.data(), samples.size() / size_t(channels), channels, int(rate), out);
        samples.clear();
    }
};

} // namespace

DecodeResult decodeMp3(const uint8_t* data, size_t size)
{
    DecodeResult result;
    if (!libraryReady()) {
        result.error = "the MP3 decoder could not start";
        return result;
    }
    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h || !requestInt16Output(h.get()) || mpg123_open_feed(h.get()) != MPG123_OK) {
        result.error = "the MP3 decoder could not start";
        return result;
    }
    // Junk in front of a stream is skipped only a little way; a file that is not audio fails.
    mpg123_param(h.get(), MPG123_RESYNC_LIMIT, 4096, 0);
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // The whole file goes in here, so a later MPG123_NEED_MORE means the data has run out, not
    // that more should be fed.
    if (size > 0 && mpg123_feed(h.get(), data, size) != MPG123_OK) {
        result.error = "the MP3 decoder refused the data";
        return result;
    }

    Segment segment;
    std::vector<unsigned char> buffer(16384);
    bool damaged = false;
    for (;;) {
        size_t done = 0;
        const int ret = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
        if (ret == MPG123_NEW_FORMAT) {
            // Must come before mpg123_getformat overwrites rate and channels: the samples gathered
            // so far belong to the old format.
            segment.flushInto(result.sound);
            int encoding = 0;
            mpg123_getformat(h.get(), &segment.rate, &segment.channels, &encoding);
            if (encoding != MPG123_ENC_SIGNED_16 || segment.channels <= 0) {
                damaged = true;
                break;
            }
        }
        // Samples are taken before the end and error checks below, because a read can deliver its
        // last bytes together with such a result.
        if (done > 0 && segment.channels > 0) {
            const auto* pcm = reinterpret_cast<const int16_t*>(buffer.data());
            // The count covers all channels: 16384 bytes are 8192 samples, or 4096 stereo frames.
            const size_t n = done / sizeof(int16_t);
            for (size_t i = 0; i < n; ++i)
                segment.samples.push_back(float(pcm[i]) / 32768.0f);
        }
        if (ret == MPG123_NEED_MORE || ret == MPG123_DONE)
            break;
        if (ret == MPG123_ERR) {
            damaged = true;
            break;
        }
    }
    segment.flushInto(result.sound);

    // Whether any frame survived decides between failure and success; damage alone only adds a
    // warning.
    if (result.sound.getFrameCount() == 0) {
        result.error = damaged ? std::string("not decodable as MP3: ") + mpg123_strerror(h.get())
                               : "no MP3 frames found";
        return result;
    }
    result.ok = true;
    if (damaged)
        result.warning = "damaged MP3 stream; keeping the part before the damage";
    return result;
}

} // namespace engine
