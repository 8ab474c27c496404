/*
 * Decodes a movie's video stream one picture at a time into RGBA images with FFmpeg. Opening finds
 * the stream, sets up its decoder and checks the picture size. Each later call feeds the decoder
 * packets from the file until a picture comes out, then converts it and gives its time in seconds.
 * The FFmpeg objects live in one state that frees them together, so a failed opening cleans up by
 * simply returning.
 */
#include "host/device/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace host {

struct MovieDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    double lastSeconds = 0.0;
    bool draining = false;

    // Each of these calls accepts null, so a state abandoned halfway through opening is freed the
    // same way as a full one.
    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : _state(std::move(state)) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::string& path, std::string& error)
{
    auto s = std::make_unique<State>();
    if (avformat_open_input(&s->format, path.c_str(), nullptr, nullptr) < 0) {
        error = "cannot open the movie";
        return nullptr;
    }
    if (avformat_find_stream_info(s->format, nullptr) < 0) {
        error = "cannot read the movie's streams";
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder) {
        error = "the movie has no pictures";
        return nullptr;
    }
    AVStream* stream = s->format->streams[s->stream];
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec || avcodec_parameters_to_context(s->codec, stream->codecpar) < 0 ||
        avcodec_open2(s->codec, decoder, nullptr) < 0) {
        error = "cannot decode the movie's pictures";
        return nullptr;
    }
    if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > kMaxSide ||
        s->codec->height > kMaxSide) {
        error = "the movie's pictures have an unusable size";
        return nullptr;
    }
    s->timeBase = av_q2d(stream->time_base);
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) {
        error = "out of memory";
        return nullptr;
    }
    return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(s)));
}

int MovieDecoder::getWidth() const { return _state->codec->width; }
int MovieDecoder::getHeight() const { return _state->codec->height; }

// False means the end of the movie or a failure alike, and `picture` and `seconds` then keep their
// old values.
bool MovieDecoder::nextFrame(engine::Image& picture, double& seconds)
{
    State& s = *_state;
    while (true) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0)
            break;
        if (received != AVERROR(EAGAIN) || s.draining)
            return false;
        // The decoder wants more of the file.
        while (true) {
            const int read = av_read_frame(s.format, s.packet);
            if (read < 0) {
                // A read error counts as the end of the file too. The null packet makes the
                // decoder hand out the pictures it still holds; after the last one it reports its
                // end and the outer loop returns false.
                s.draining = true;
                avcodec_send_packet(s.codec, nullptr);
                break;
            }
            const bool ours = s.packet->stream_index == s.stream;
            const int sent = ours ? avcodec_send_packet(s.codec, s.packet) : 0;
            av_packet_unref(s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN))
                return false;
            if (ours)
                break;
        }
    }
    const int width = s.frame->width, height = s.frame->height;
    if (width != s.codec->width || height != s.codec->height)
        return false; // a size change mid-movie is not followed
    // The scaler is kept from picture to picture and rebuilt only when the frame's pixel format or
    // size changes.
    s.scaler = sws_getCachedContext(s.scaler, width, height, AVPixelFormat(s.frame->format), width, height,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return false;
    picture.width = width;
    picture.height = height;
    // Four bytes a pixel, widened before multiplying: 640 by 360 takes 921600 bytes, in rows of
    // 2560.
    picture.pixels.resize(size_t(width) * size_t(height) * 4);
    uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, height, planes, strides);
    const int64_t pts = s.frame->best_effort_timestamp;
    // A timestamp of 45000 with a time base of 1/90000 gives 0.5 seconds. A picture without a
    // timestamp repeats the previous picture's time, or 0 when it is the first.
    seconds = pts == AV_NOPTS_VALUE ? s.lastSeconds : double(pts) * s.timeBase;
    s.lastSeconds = seconds;
    av_frame_unref(s.frame);
    return true;
}

} // namespace host
