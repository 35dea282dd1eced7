/*
 * Decodes the video stream of an in-memory Matroska or WebM file and scales the current frame to
 * RGBA on request. Open walks the container once to count frames, opens it again from the start
 * and decodes the first frame. FFmpeg reads the bytes through the two callbacks ReadSource and
 * SeekSource, which share one read position. Next and Rewind both go through State::Decode, which
 * replaces the shown frame only when a new one is complete, so Copy keeps working on the last good
 * frame after the stream ends or breaks.
 */
#include "Platform/Media/VideoDecoder.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace Platform {

namespace {

constexpr int IoBufferSize = 16 * 1024;

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The bytes the container is read from, with the read position.
struct Source {
    // Points at the bytes without owning them; they must outlive the container that reads through
    // this.
    const std::vector<std::uint8_t>* Bytes { nullptr };
    std::size_t Position { 0 };
};

int ReadSource(void* opaque, std::uint8_t* buffer, int size)
{
    auto& source = *static_cast<Source*>(opaque);
    const std::size_t left = source.Bytes->size() - source.Position;
    // A negative size is raised to zero before the cast, which would otherwise turn it into a huge
    // count.
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
    // FFmpeg expects the end of the data as AVERROR_EOF, not as a read of zero bytes.
    if (count == 0) {
        return AVERROR_EOF;
    }
    std::memcpy(buffer, source.Bytes->data() + source.Position, count);
    source.Position += count;
    return static_cast<int>(count);
}

std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence)
{
    auto& source = *static_cast<Source*>(opaque);
    const auto size = static_cast<std::int64_t>(source.Bytes->size());
    std::int64_t target = 0;
    // FFmpeg may add the AVSEEK_FORCE bit to the mode, so it is masked off before the comparison.
    // AVSEEK_SIZE only asks for the total length and must not move the position.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = static_cast<std::int64_t>(source.Position) + offset;
        break;
    case SEEK_END:
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // The end itself is a valid position, and the next read there reports the end. With 100 bytes
    // and the position at 40, a relative seek of 60 is accepted and one of 61 refused.
    if (target < 0 || target > size) {
        return AVERROR(EINVAL);
    }
    source.Position = static_cast<std::size_t>(target);
    return target;
}

} // namespace

// Owns the bytes and all FFmpeg objects of one open video. Input points at Bytes, and Io keeps the
// address of Input, so a State must stay where it was created; the decoder therefore holds it by
// pointer.
struct VideoDecoder::State {
    std::vector<std::uint8_t> Bytes;
    Source Input;
    AVIOContext* Io { nullptr };
    AVFormatContext* Format { nullptr };
    int Stream { -1 };
    AVCodecContext* Codec { nullptr };
    AVPacket* Packet { nullptr };
    // The frame shown, and the one being decoded into.
    AVFrame* Shown { nullptr };
    AVFrame* Decoding { nullptr };
    SwsContext* Scaler { nullptr };
    bool Draining { false };

    ~State()
    {
        CloseContainer();
        sws_freeContext(Scaler);
        av_frame_free(&Decoding);
        av_frame_free(&Shown);
        av_packet_free(&Packet);
        avcodec_free_context(&Codec);
    }

    void CloseContainer()
    {
        // The format context goes first because it reads through Io. With custom I/O it leaves Io
        // alone, so that is freed separately. Each step accepts null, so this also works before
        // the first open and after a partly failed one.
        avformat_close_input(&Format);
        if (Io) {
            // Freed through the context because FFmpeg may have replaced the buffer it was given,
            // and freeing the context does not free the buffer.
            av_freep(&Io->buffer);
        }
        avio_context_free(&Io);
    }

    // The container from its first byte; its video stream in Stream.
    bool OpenContainer(std::string& error)
    {
        CloseContainer();
        // Puts the read position back to the first byte, which is what makes reopening a rewind.
        Input = { &Bytes, 0 };
        auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
        Io = buffer ? avio_alloc_context(buffer, IoBufferSize, 0, &Input, ReadSource, nullptr, SeekSource) : nullptr;
        if (!Io) {
            // Without a context the buffer still belongs to this function; freeing null does
            // nothing.
            av_free(buffer);
            error = "out of memory";
            return false;
        }
        Format = avformat_alloc_context();
        if (!Format) {
            error = "out of memory";
            return false;
        }
        Format->pb = Io;
        Format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // On failure the context is freed and set to none.
        if (const int result = avformat_open_input(&Format, nullptr, av_find_input_format("matroska"), nullptr); result < 0) {
            error = "it is not a Matroska or WebM file (" + ErrorText(result) + ")";
            return false;
        }
        Stream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (Stream < 0) {
            error = "it holds no video stream";
            return false;
        }
        const AVCodecParameters& parameters = *Format->streams[Stream]->codecpar;
        if (parameters.width < 1 || parameters.height < 1 || parameters.width > MaxSize || parameters.height > MaxSize) {
            error = fmt::format("its frame size {}x{} is outside 1..{}", parameters.width, parameters.height, MaxSize);
            return false;
        }
        return true;
    }

    // Counts packets without decoding them, so the frame count relies on one frame per packet.
    // Packets of other streams do not count: video, audio, video gives 2. A read error ends the
    // count just as the end does. Afterwards the container is used up and must be opened again
    // before decoding.
    int CountPackets()
    {
        int count = 0;
        while (av_read_frame(Format, Packet) >= 0) {
            count += Packet->stream_index == Stream ? 1 : 0;
            av_packet_unref(Packet);
        }
        return count;
    }

    bool OpenCodec(std::string& error)
    {
        const AVCodecParameters& parameters = *Format->streams[Stream]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters.codec_id);
        if (!decoder) {
            error = fmt::format("there is no decoder for its codec '{}'", avcodec_get_name(parameters.codec_id));
            return false;
        }
        Codec = avcodec_alloc_context3(decoder);
        if (!Codec || avcodec_parameters_to_context(Codec, &parameters) < 0) {
            error = "its codec's settings are refused";
            return false;
        }
        // Frames come out as their packets go in, and on the thread that shows them.
        Codec->thread_count = 1;
        if (const int result = avcodec_open2(Codec, decoder, nullptr); result < 0) {
            error = fmt::format("its codec '{}' does not open ({})", decoder->name, ErrorText(result));
            return false;
        }
        return true;
    }

    // Brings the next frame into Shown. The decoder is asked for a frame first and is fed a packet
    // only when it wants more, so frames it already holds come out before new data goes in. False
    // with an empty error means the stream has ended, so callers must clear the error before
    // calling.
    bool Decode(std::string& error)
    {
        for (;;) {
            const int received = avcodec_receive_frame(Codec, Decoding);
            if (received == 0) {
                // Checked for each frame, because a stream can change its frame size after the
                // header was accepted.
                if (Decoding->width < 1 || Decoding->height < 1 || Decoding->width > MaxSize || Decoding->height > MaxSize) {
                    error = fmt::format("a frame of {}x{} is outside 1..{}", Decoding->width, Decoding->height, MaxSize);
                    av_frame_unref(Decoding);
                    return false;
                }
                // Only a complete frame is swapped in; the previous one, now in Decoding, then
                // gives up its buffers.
                std::swap(Shown, Decoding);
                av_frame_unref(Decoding);
                return true;
            }
            if (received == AVERROR_EOF) {
                return false;
            }
            if (received != AVERROR(EAGAIN)) {
                error = "a frame does not decode (" + ErrorText(received) + ")";
                return false;
            }
            if (Draining) {
                // The decoder wants more, but there is no more.
                return false;
            }
            int read = av_read_frame(Format, Packet);
            while (read >= 0 && Packet->stream_index != Stream) {
                av_packet_unref(Packet);
                read = av_read_frame(Format, Packet);
            }
            // A failed read counts as the end as well, so a file cut short plays up to the cut.
            // The null packet sent below tells the decoder to hand out the frames it still holds,
            // and the loop goes on to collect them.
            if (read < 0) {
                Draining = true;
                if (const int sent = avcodec_send_packet(Codec, nullptr); sent < 0 && sent != AVERROR_EOF) {
                    error = "the stream does not end cleanly (" + ErrorText(sent) + ")";
                    return false;
                }
                continue;
            }
            const int sent = avcodec_send_packet(Codec, Packet);
            av_packet_unref(Packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                error = "a frame does not decode (" + ErrorText(sent) + ")";
                return false;
            }
        }
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state)
    : _state(std::move(state))
{
}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::vector<std::uint8_t> bytes, std::string& error)
{
    error.clear();
    if (bytes.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    // The bytes must be in their final place before OpenContainer, which hands FFmpeg a pointer to
    // them.
    state->Bytes = std::move(bytes);
    state->Packet = av_packet_alloc();
    state->Shown = av_frame_alloc();
    state->Decoding = av_frame_alloc();
    if (!state->Packet || !state->Shown || !state->Decoding) {
        error = "out of memory";
        return nullptr;
    }
    if (!state->OpenContainer(error)) {
        return nullptr;
    }
    const int frameCount = state->CountPackets();
    if (frameCount == 0) {
        error = "its video stream holds no frame";
        return nullptr;
    }
    // Counting has read the container to its end, so it is opened anew. The codec is opened only
    // once; Rewind reuses it.
    if (!state->OpenContainer(error) || !state->OpenCodec(error)) {
        return nullptr;
    }
    if (!state->Decode(error)) {
        // An empty error means the stream ended before giving a frame, which is a failure here.
        if (error.empty()) {
            error = "its first frame does not decode";
        }
        return nullptr;
    }
    auto decoder = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
    decoder->_frameCount = frameCount;
    return decoder;
}

int VideoDecoder::Width() const { return _state->Shown->width; }
int VideoDecoder::Height() const { return _state->Shown->height; }

bool VideoDecoder::Next(std::string& error)
{
    error.clear();
    if (!_state->Decode(error)) {
        return false;
    }
    // Moves only when a new frame is shown, so the position keeps matching Shown after a failure.
    ++_position;
    return true;
}

bool VideoDecoder::Rewind(std::string& error)
{
    error.clear();
    // Reading the container again from its first byte needs no index, so it also works for a
    // file that was cut short.
    if (!_state->OpenContainer(error)) {
        return false;
    }
    // Drops frames left from the old position and takes the decoder out of its end state. Without
    // this, a decoder that had reached the end would keep reporting it and accept no packets.
    avcodec_flush_buffers(_state->Codec);
    _state->Draining = false;
    if (!_state->Decode(error)) {
        if (error.empty()) {
            error = "its first frame does not decode";
        }
        return false;
    }
    _position = 0;
    return true;
}

void VideoDecoder::Copy(std::span<std::uint8_t> rgba, int width, int height)
{
    const AVFrame& frame = *_state->Shown;
    // A buffer of the wrong size is left untouched, without an error. A 320x180 copy needs exactly
    // 230400 bytes.
    if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 || frame.width < 1) {
        return;
    }
    // Reuses the scaler while the sizes and the pixel format stay the same and builds a new one
    // when they change, so repeated copies at one size skip the setup.
    _state->Scaler = sws_getCachedContext(_state->Scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width, height,
        AV_PIX_FMT_RGBA, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!_state->Scaler) {
        return;
    }
    // RGBA is packed, so only the first plane is used, and its rows are width * 4 bytes with no
    // padding.
    std::uint8_t* planes[4] { rgba.data(), nullptr, nullptr, nullptr };
    int strides[4] { width * 4, 0, 0, 0 };
    sws_scale(_state->Scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
}

} // namespace Platform
