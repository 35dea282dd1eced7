/*
 * Encodes RGBA pictures of a fixed size into a video file, VP9 in WebM or FFV1 in Matroska. The
 * constructor does the whole setup, up to the written header and the colour converter. Each Write
 * converts one picture, stamps it with the next frame number and passes it to State::Encode, which
 * moves the finished packets into the file. Finish flushes the encoder, writes the trailer and
 * closes the file. Failures surface as a std::runtime_error naming the file, except in the
 * destructor, which swallows them.
 */
#include "Platform/Media/VideoFileWriter.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace Platform {

namespace {

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

// Owns the FFmpeg objects. It is already a complete member when the writer's constructor body
// runs, so a throw halfway through the setup still frees what was made so far.
struct VideoFileWriter::State {
    std::string File;
    Settings Chosen;
    AVFormatContext* Format { nullptr };
    AVStream* Stream { nullptr };
    AVCodecContext* Codec { nullptr };
    AVFrame* Frame { nullptr };
    AVPacket* Packet { nullptr };
    SwsContext* Scaler { nullptr };
    std::int64_t NextPts { 0 };
    bool HeaderWritten { false };
    bool Finished { false };

    ~State()
    {
        sws_freeContext(Scaler);
        av_packet_free(&Packet);
        av_frame_free(&Frame);
        avcodec_free_context(&Codec);
        if (Format) {
            // Still open only when Finish did not get as far as closing it; closing sets the
            // pointer to null. It must be closed before the format context that holds it is freed.
            if (Format->pb) {
                avio_closep(&Format->pb);
            }
            avformat_free_context(Format);
        }
    }

    [[noreturn]] void Fail(const std::string& what, int code) const
    {
        throw std::runtime_error(fmt::format("The video {} cannot be written: {} ({})", File, what, ErrorText(code)));
    }

    // Sends a frame (none: the end) and writes every packet the encoder has ready.
    void Encode(const AVFrame* frame)
    {
        if (const int sent = avcodec_send_frame(Codec, frame); sent < 0) {
            Fail("the encoder refuses a frame", sent);
        }
        for (;;) {
            const int received = avcodec_receive_packet(Codec, Packet);
            // EAGAIN means the encoder wants another frame, and EOF that the flush is complete.
            // Neither is an error.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return;
            }
            if (received < 0) {
                Fail("the encoder fails", received);
            }
            // The encoder counts time in frames, but the muxer may have picked its own unit when
            // the header was written. With milliseconds in the file, frame 3 at 25 frames a second
            // goes from 3 to 120.
            av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            // This call takes over the packet's data and leaves the packet blank, so it needs no
            // unref before the next round.
            if (const int written = av_interleaved_write_frame(Format, Packet); written < 0) {
                Fail("a frame is not written", written);
            }
        }
    }
};

VideoFileWriter::VideoFileWriter(const std::filesystem::path& file, const Settings& settings)
    : _state(std::make_unique<State>())
{
    State& state = *_state;
    state.File = file.string();
    state.Chosen = settings;
    // The frame rate must be at least 1 because it becomes the denominator of the time base.
    if (settings.Width < 1 || settings.Height < 1 || settings.FrameRate < 1) {
        throw std::runtime_error(fmt::format("The video {} cannot be written: the size {}x{} at {} frames a second is refused", state.File,
            settings.Width, settings.Height, settings.FrameRate));
    }
    const bool vp9 = settings.Kind == Codec::Vp9;
    // The container follows from the chosen codec, not from the file's extension.
    if (const int result = avformat_alloc_output_context2(&state.Format, nullptr, vp9 ? "webm" : "matroska", state.File.c_str()); result < 0) {
        state.Fail("no container", result);
    }
    const AVCodec* encoder = avcodec_find_encoder_by_name(vp9 ? "libvpx-vp9" : "ffv1");
    if (!encoder) {
        state.Fail(vp9 ? "there is no VP9 encoder" : "there is no FFV1 encoder", AVERROR_ENCODER_NOT_FOUND);
    }
    state.Stream = avformat_new_stream(state.Format, nullptr);
    state.Codec = avcodec_alloc_context3(encoder);
    state.Frame = av_frame_alloc();
    state.Packet = av_packet_alloc();
    if (!state.Stream || !state.Codec || !state.Frame || !state.Packet) {
        state.Fail("out of memory", AVERROR(ENOMEM));
    }
    AVCodecContext& codec = *state.Codec;
    codec.width = settings.Width;
    codec.height = settings.Height;
    codec.time_base = { 1, settings.FrameRate };
    codec.framerate = { settings.FrameRate, 1 };
    // FFV1 keeps RGB as it is; VP9 takes the usual 4:2:0 that every player decodes.
    codec.pix_fmt = vp9 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR0;
    codec.thread_count = 1;
    if (vp9) {
        // For libvpx, a zero bit rate together with crf selects constant quality, so Quality alone
        // steers the file size.
        codec.bit_rate = 0;
        // Puts key frames at most two seconds apart: 60 frames at 30 frames a second.
        codec.gop_size = settings.FrameRate * 2;
        av_opt_set_int(codec.priv_data, "crf", settings.Quality, 0);
        av_opt_set(codec.priv_data, "deadline", "good", 0);
        av_opt_set_int(codec.priv_data, "cpu-used", 2, 0);
        // Frames decode as their packets arrive, one packet each.
        av_opt_set_int(codec.priv_data, "auto-alt-ref", 0, 0);
        av_opt_set_int(codec.priv_data, "lag-in-frames", 0, 0);
    }
    // Some containers keep the codec's headers once in the file header instead of in the packets.
    // The flag takes effect only if it is set before the encoder opens.
    if (state.Format->oformat->flags & AVFMT_GLOBALHEADER) {
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int result = avcodec_open2(&codec, encoder, nullptr); result < 0) {
        state.Fail("the encoder does not open", result);
    }
    // Copied after opening, because the encoder fills in its header data only then.
    if (const int result = avcodec_parameters_from_context(state.Stream->codecpar, &codec); result < 0) {
        state.Fail("the stream's settings are refused", result);
    }
    // A wish to the muxer, which may replace it while writing the header; Encode therefore reads
    // the stream's value for every packet.
    state.Stream->time_base = codec.time_base;
    state.Stream->avg_frame_rate = codec.framerate;
    if (const int result = avio_open(&state.Format->pb, state.File.c_str(), AVIO_FLAG_WRITE); result < 0) {
        state.Fail("the file does not open", result);
    }
    if (const int result = avformat_write_header(state.Format, nullptr); result < 0) {
        state.Fail("the header is not written", result);
    }
    // From here on there is a file to complete; without a header, Finish does nothing.
    state.HeaderWritten = true;
    state.Frame->format = codec.pix_fmt;
    state.Frame->width = codec.width;
    state.Frame->height = codec.height;
    // The buffer is sized from the format, width and height, so these must be set first.
    if (const int result = av_frame_get_buffer(state.Frame, 0); result < 0) {
        state.Fail("out of memory", result);
    }
    // Both sides have the same size, so this converts only the pixel format.
    state.Scaler = sws_getContext(codec.width, codec.height, AV_PIX_FMT_RGBA, codec.width, codec.height, codec.pix_fmt,
        SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!state.Scaler) {
        state.Fail("no colour conversion", AVERROR(EINVAL));
    }
}

VideoFileWriter::~VideoFileWriter()
{
    // Completes a file that was not finished by hand. An exception leaving a destructor would end
    // the program, so it stops here.
    try {
        Finish();
    } catch (const std::exception&) {
        // Lost, as the header says.
    }
}

void VideoFileWriter::Write(std::span<const std::uint8_t> rgba)
{
    State& state = *_state;
    const int width = state.Chosen.Width;
    const int height = state.Chosen.Height;
    if (state.Finished || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::runtime_error(fmt::format("The video {} cannot be written: a frame of {} bytes is not {}x{} RGBA{}", state.File, rgba.size(),
            width, height, state.Finished ? " or the file is finished" : ""));
    }
    // The encoder may still hold a reference to the last picture's buffer. In that case the frame
    // gets a new buffer here, and the pixels being encoded are not overwritten.
    if (const int result = av_frame_make_writable(state.Frame); result < 0) {
        state.Fail("out of memory", result);
    }
    const std::uint8_t* planes[4] { rgba.data(), nullptr, nullptr, nullptr };
    const int strides[4] { width * 4, 0, 0, 0 };
    sws_scale(state.Scaler, planes, strides, 0, height, state.Frame->data, state.Frame->linesize);
    // Time stamps count frames in units of 1 / FrameRate, so at 25 frames a second stamp 50 stands
    // for two seconds.
    state.Frame->pts = state.NextPts++;
    state.Encode(state.Frame);
}

void VideoFileWriter::Finish()
{
    State& state = *_state;
    if (state.Finished || !state.HeaderWritten) {
        return;
    }
    // Set before the work, so that after a failure the destructor does not flush the encoder a
    // second time.
    state.Finished = true;
    // A null frame makes the encoder give out the packets it still holds; they must be in the file
    // before the trailer.
    state.Encode(nullptr);
    if (const int result = av_write_trailer(state.Format); result < 0) {
        state.Fail("the end of the file is not written", result);
    }
    // Closed here and not left to the State, because buffered data may fail to reach the file only
    // now and the caller should hear of it.
    if (const int result = avio_closep(&state.Format->pb); result < 0) {
        state.Fail("the file does not close", result);
    }
}

} // namespace Platform
