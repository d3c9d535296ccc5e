/*
 * Converts RGBA pictures to YUV 4:2:0, encodes them and muxes the packets into a file. Open sets
 * up the encoder, the container and the converter, and stores them in impl_ only when all of it
 * worked. Write converts one picture and drains the packets that are ready; Close flushes the
 * encoder, adds the tags and writes the trailer. Before a successful Open and after Close, both
 * Write and Close fail as not open.
 */
#include "platform/video/ffmpeg/FfmpegVideoWriter.h"

#include <atomic>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/video/VideoModuleAbi.h"

namespace {
// Atomic because Fail may run on an encoding thread while another thread sets the sink; null means
// failures are not logged.
std::atomic<FfmpegVideoWriter::LogSink> gLogSink{nullptr};

struct Choice {
  const char* encoder;
  const char* muxer;
  const char* extension;
};
// In order of preference: if libx264 or the mp4 muxer is missing, Pick goes on to libvpx-vp9 in
// webm.
constexpr Choice kChoices[] = {{"libx264", "mp4", ".mp4"}, {"libvpx-vp9", "webm", ".webm"}};

const Choice* Pick() {
  for (const Choice& c : kChoices)
    if (avcodec_find_encoder_by_name(c.encoder) && av_guess_format(c.muxer, nullptr, nullptr))
      return &c;
  return nullptr;
}

std::string Err(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  if (FfmpegVideoWriter::LogSink sink = gLogSink.load())
    sink(kVideoModuleWarning, ("FfmpegVideoWriter: " + text).c_str());
  return false;
}
}  // namespace

struct FfmpegVideoWriter::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;
  bool closed = false;
  int width = 0, height = 0;

  // Cleans up from whatever stage Open reached; the free functions accept null. A file whose
  // header was written still gets its trailer, unless Close has already written it. The file
  // handle goes before the context that holds it.
  ~Impl() {
    if (format && headerWritten && !closed) av_write_trailer(format);
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    avcodec_free_context(&codec);
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
};

std::string FfmpegVideoWriter::EncoderName() {
  const Choice* c = Pick();
  return c ? c->encoder : "";
}

void FfmpegVideoWriter::SetLogSink(LogSink sink) {
  gLogSink = sink;
}

FfmpegVideoWriter::FfmpegVideoWriter() = default;
FfmpegVideoWriter::~FfmpegVideoWriter() = default;

bool FfmpegVideoWriter::Open(const VideoSettings& s, std::string* why) {
  // Reopening ends an earlier recording through ~Impl. The new state stays in a local until the
  // end, so a failed Open leaves impl_ null and frees what it had made.
  impl_.reset();
  // The encoder's statistics would fill the terminal; its errors reach us as codes.
  av_log_set_level(AV_LOG_ERROR);
  const Choice* c = Pick();
  if (!c) return Fail(why, "no H.264 or VP9 encoder in this FFmpeg");
  // 4:2:0 pictures have even sides.
  if (s.width < 16 || s.height < 16 || s.width % 2 || s.height % 2 || s.fps <= 0)
    return Fail(why,
                "bad picture size " + std::to_string(s.width) + "x" + std::to_string(s.height));
  auto impl = std::make_unique<Impl>();
  Impl& I = *impl;
  I.width = s.width;
  I.height = s.height;
  path_ = s.path + c->extension;
  int rc = avformat_alloc_output_context2(&I.format, nullptr, c->muxer, path_.c_str());
  if (rc < 0 || !I.format) return Fail(why, "no " + std::string(c->muxer) + " muxer: " + Err(rc));
  const AVCodec* codec = avcodec_find_encoder_by_name(c->encoder);
  I.codec = avcodec_alloc_context3(codec);
  if (!I.codec) return Fail(why, "cannot make the encoder");
  I.codec->width = s.width;
  I.codec->height = s.height;
  // One tick per frame lets Write use the frame number as the timestamp: at 60 fps, frame 90 is
  // 1.5 s.
  I.codec->time_base = AVRational{1, s.fps};
  I.codec->framerate = AVRational{s.fps, 1};
  I.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most two seconds between keyframes, 120 frames at 60 fps, which bounds how far a player
  // must decode when seeking.
  I.codec->gop_size = s.fps * 2;
  I.codec->thread_count = s.threads;
  if (std::string(c->encoder) == "libx264") {
    // Fast enough to keep up with the game on a few cores; small files still.
    av_opt_set(I.codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(I.codec->priv_data, "crf", "22", 0);
  } else {
    av_opt_set(I.codec->priv_data, "deadline", "realtime", 0);
    av_opt_set(I.codec->priv_data, "cpu-used", "8", 0);
    av_opt_set(I.codec->priv_data, "crf", "32", 0);
    // For libvpx, crf means constant quality only when the bit rate is 0.
    I.codec->bit_rate = 0;
  }
  // Such containers keep the codec headers in their own header, not in the packets; the flag must
  // be set before the encoder is opened.
  if (I.format->oformat->flags & AVFMT_GLOBALHEADER) I.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(I.codec, codec, nullptr);
  if (rc < 0) return Fail(why, std::string("cannot open ") + c->encoder + ": " + Err(rc));
  I.stream = avformat_new_stream(I.format, nullptr);
  if (!I.stream) return Fail(why, "cannot add the video stream");
  // Only a hint: avformat_write_header may choose another time base, which is why Drain rescales
  // each packet.
  I.stream->time_base = I.codec->time_base;
  avcodec_parameters_from_context(I.stream->codecpar, I.codec);
  rc = avio_open(&I.format->pb, path_.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) return Fail(why, "cannot write " + path_ + ": " + Err(rc));
  AVDictionary* options = nullptr;
  // MP4 keeps tags of any name only when asked to.
  if (std::string(c->muxer) == "mp4") av_dict_set(&options, "movflags", "use_metadata_tags", 0);
  rc = avformat_write_header(I.format, &options);
  av_dict_free(&options);
  if (rc < 0) return Fail(why, "cannot start " + path_ + ": " + Err(rc));
  I.headerWritten = true;
  I.sws = sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, s.width, s.height, AV_PIX_FMT_YUV420P,
                         SWS_BILINEAR, nullptr, nullptr, nullptr);
  I.frame = av_frame_alloc();
  I.packet = av_packet_alloc();
  if (!I.sws || !I.frame || !I.packet) return Fail(why, "out of memory");
  I.frame->format = AV_PIX_FMT_YUV420P;
  I.frame->width = s.width;
  I.frame->height = s.height;
  rc = av_frame_get_buffer(I.frame, 0);
  if (rc < 0) return Fail(why, "no picture buffer: " + Err(rc));
  impl_ = std::move(impl);
  return true;
}

// Moves finished packets into the file until the encoder wants more input (EAGAIN) or, when
// flushing, has nothing left (EOF). A single picture may give no packet or several, since encoders
// hold pictures back.
bool FfmpegVideoWriter::Drain(bool flushing, std::string* why) {
  Impl& I = *impl_;
  for (;;) {
    int rc = avcodec_receive_packet(I.codec, I.packet);
    if (rc == AVERROR(EAGAIN) || (flushing && rc == AVERROR_EOF)) return true;
    if (rc < 0) return Fail(why, "encoding failed: " + Err(rc));
    // From ticks of 1/fps to the stream's own: at 60 fps and a stream time base of 1/15360, frame
    // 3 becomes 768.
    av_packet_rescale_ts(I.packet, I.codec->time_base, I.stream->time_base);
    I.packet->stream_index = I.stream->index;
    rc = av_interleaved_write_frame(I.format, I.packet);
    if (rc < 0) return Fail(why, "cannot write " + path_ + ": " + Err(rc));
  }
}

bool FfmpegVideoWriter::Write(const std::uint8_t* rgba, std::int64_t frame, std::string* why) {
  if (!impl_ || impl_->closed) return Fail(why, "not open");
  Impl& I = *impl_;
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // a new one in that case, so that sws_scale does not overwrite it.
  int rc = av_frame_make_writable(I.frame);
  if (rc < 0) return Fail(why, "picture buffer busy: " + Err(rc));
  const std::uint8_t* src[1] = {rgba};
  // Rows are packed at 4 bytes a pixel without padding: 1280 pixels make 5120 bytes.
  const int stride[1] = {I.width * 4};
  sws_scale(I.sws, src, stride, 0, I.height, I.frame->data, I.frame->linesize);
  I.frame->pts = frame;
  rc = avcodec_send_frame(I.codec, I.frame);
  if (rc < 0) return Fail(why, "encoding failed: " + Err(rc));
  return Drain(false, why);
}

bool FfmpegVideoWriter::Close(const VideoMetadata& metadata, std::string* why) {
  if (!impl_ || impl_->closed) return Fail(why, "not open");
  Impl& I = *impl_;
  // A null frame announces the end of the input, so that Drain can fetch the pictures held back.
  avcodec_send_frame(I.codec, nullptr);
  bool ok = Drain(true, why);
  // MP4 writes its tags with the index at the end.
  for (const auto& [key, value] : metadata)
    av_dict_set(&I.format->metadata, key.c_str(), value.c_str(), 0);
  // The trailer and the file are finished even after a failed drain; `ok` lets only the first
  // failure set `why`.
  int rc = av_write_trailer(I.format);
  I.closed = true;
  if (rc < 0 && ok) ok = Fail(why, "cannot finish " + path_ + ": " + Err(rc));
  rc = avio_closep(&I.format->pb);
  if (rc < 0 && ok) ok = Fail(why, "cannot close " + path_ + ": " + Err(rc));
  return ok;
}
