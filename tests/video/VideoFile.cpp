/*
 * Decodes a whole file in one call and measures the pictures that come out. Read goes from
 * container to tags to video stream to decoder, then feeds packets in and collects converted
 * frames in memory. A setup failure returns early with ok still false and a reason in error. The
 * two measures work on plain byte vectors and need no FFmpeg state.
 */
#include "VideoFile.h"

#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

VideoFile VideoFile::Read(const std::string& path) {
  VideoFile v;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    v.error = "cannot open " + path;
    return v;
  }
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Captures by reference, so it frees whatever exists at the moment of the call; pointers still
  // null are accepted by these functions.
  auto done = [&] {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  };
  if (avformat_find_stream_info(format, nullptr) < 0) {
    v.error = "no stream info";
    done();
    return v;
  }
  const AVDictionaryEntry* tag = nullptr;
  while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
    v.tags[tag->key] = tag->value;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    v.error = "no video stream";
    done();
    return v;
  }
  AVStream* stream = format->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, stream->codecpar);
  if (!decoder || avcodec_open2(codec, decoder, nullptr) < 0) {
    v.error = "no decoder";
    done();
    return v;
  }
  v.codec = decoder->name;
  v.width = codec->width;
  v.height = codec->height;
  v.fps = av_q2d(stream->r_frame_rate);
  // One packet may yield no picture or several, since decoders can hold frames back for
  // reordering, so this drains all that are ready.
  auto take = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      if (!sws)
        sws =
            sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                           frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      std::vector<std::uint8_t> rgba(std::size_t(frame->width) * frame->height * 4);
      std::uint8_t* dst[1] = {rgba.data()};
      // Rows are packed without padding: 320x180 gives a stride of 1280 and 230400 bytes.
      const int stride[1] = {frame->width * 4};
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
      v.frames.push_back(std::move(rgba));
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0) take();
    av_packet_unref(packet);
  }
  // A null packet starts draining; without it, pictures still held in the decoder would be missing
  // from the end.
  avcodec_send_packet(codec, nullptr);
  take();
  v.ok = true;
  done();
  return v;
}

double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Pictures that can't be compared count as maximally different, so a closeness check fails on
  // them.
  if (a.size() != b.size() || a.empty()) return 255.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

double BrightnessSpread(const std::vector<std::uint8_t>& rgba) {
  const std::size_t n = rgba.size() / 4;
  if (n == 0) return 0.0;
  double sum = 0.0, sq = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double y = 0.3 * rgba[i * 4] + 0.59 * rgba[i * 4 + 1] + 0.11 * rgba[i * 4 + 2];
    sum += y;
    sq += y * y;
  }
  const double mean = sum / double(n);
  // Standard deviation: half the pixels at 0 and half at 100 give sqrt(5000 - 2500) = 50. Rounding
  // can push a flat picture's variance just below zero, hence the clamp.
  return std::sqrt(std::max(0.0, sq / double(n) - mean * mean));
}
