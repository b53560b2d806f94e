// Hand-built PSD documents for the reader's tests: a small big-endian byte
// builder and a document description whose every length can be made to lie.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TBytes {
  std::vector<uint8_t> b;

  TBytes& u8(int32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  TBytes& u16(int32_t v) { return u8(v >> 8).u8(v); }
  TBytes& u32(int64_t v) { return u16(static_cast<int32_t>(v >> 16)).u16(static_cast<int32_t>(v)); }
  TBytes& chars(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  TBytes& bytes(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  TBytes& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  size_t size() const { return b.size(); }
};

// A channel: its id and its data (the compression word included).
struct TTestChannel {
  int32_t id = 0;
  std::vector<uint8_t> data;
  std::optional<int64_t> statedLength;  // the length written in the record
};

// Raw channel data of w x h bytes of one value.
inline std::vector<uint8_t> RawChannel(int32_t w, int32_t h, uint8_t value) {
  TBytes t;
  t.u16(0);
  t.b.insert(t.b.end(), static_cast<size_t>(w) * h, value);
  return t.b;
}

// PackBits channel data of w x h bytes of one value (w <= 128).
inline std::vector<uint8_t> PackedChannel(int32_t w, int32_t h, uint8_t value) {
  TBytes t;
  t.u16(1);
  for (int32_t y = 0; y < h; y++) t.u16(2);
  for (int32_t y = 0; y < h; y++) t.u8(257 - w).u8(value);
  return t.b;
}

struct TTestLayer {
  int32_t top = 0, left = 0, bottom = 4, right = 4;
  std::vector<TTestChannel> channels;
  std::optional<int32_t> statedChannels;
  std::string blendKey = "norm";
  int32_t opacity = 255, clipping = 0, flags = 0;
  // The mask data after its length (empty: length 0), and a lying length.
  std::vector<uint8_t> mask;
  std::optional<int64_t> statedMaskLength;
  std::string name = "Layer";
  std::vector<uint8_t> blocks;  // additional layer data, as written
  std::optional<int64_t> statedExtraLength;

  // A 4 x 4 layer of one colour, raw channels.
  static TTestLayer Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TTestLayer layer;
    layer.channels = {{-1, RawChannel(4, 4, a)},
                      {0, RawChannel(4, 4, r)},
                      {1, RawChannel(4, 4, g)},
                      {2, RawChannel(4, 4, b)}};
    return layer;
  }
};

inline std::vector<uint8_t> MaskData(int32_t top, int32_t left, int32_t bottom, int32_t right,
                                     int32_t defaultColor, size_t totalLength) {
  TBytes t;
  t.u32(top).u32(left).u32(bottom).u32(right).u8(defaultColor).u8(0);
  t.zeros(totalLength - 18);
  return t.b;
}

inline std::vector<uint8_t> Block(const std::string& key, const std::vector<uint8_t>& data,
                                  std::optional<int64_t> stated = {}) {
  TBytes t;
  t.chars("8BIM").chars(key).u32(stated.value_or(static_cast<int64_t>(data.size()))).bytes(data);
  if (data.size() & 1) t.u8(0);
  return t.b;
}

struct TTestDocument {
  int32_t width = 4, height = 4, channels = 3, depth = 8, mode = 3, version = 1;
  std::vector<uint8_t> resources;  // resource blocks as written
  std::optional<int64_t> statedResourcesLength;
  std::vector<TTestLayer> layers;
  std::optional<int32_t> statedCount;
  std::optional<int64_t> statedLayersLength;
  std::vector<uint8_t> composite;  // compression word included; empty: raw white
  bool noLayerSection = false;

  std::vector<uint8_t> Bytes() const {
    TBytes t;
    t.chars("8BPS").u16(version).zeros(6).u16(channels).u32(height).u32(width).u16(depth).u16(mode);
    t.u32(0);
    t.u32(statedResourcesLength.value_or(static_cast<int64_t>(resources.size()))).bytes(resources);
    if (noLayerSection) {
      t.u32(0);
    } else {
      TBytes info;
      info.u16(statedCount.value_or(static_cast<int32_t>(layers.size())));
      for (const TTestLayer& layer : layers) {
        info.u32(layer.top).u32(layer.left).u32(layer.bottom).u32(layer.right);
        info.u16(layer.statedChannels.value_or(static_cast<int32_t>(layer.channels.size())));
        for (const TTestChannel& c : layer.channels)
          info.u16(c.id).u32(c.statedLength.value_or(static_cast<int64_t>(c.data.size())));
        info.chars("8BIM").chars(layer.blendKey);
        info.u8(layer.opacity).u8(layer.clipping).u8(layer.flags).u8(0);
        TBytes extra;
        extra.u32(layer.statedMaskLength.value_or(static_cast<int64_t>(layer.mask.size())))
            .bytes(layer.mask);
        extra.u32(0);
        extra.u8(static_cast<int32_t>(layer.name.size())).chars(layer.name);
        for (size_t n = layer.name.size() + 1; n % 4 != 0; n++) extra.u8(0);
        extra.bytes(layer.blocks);
        info.u32(layer.statedExtraLength.value_or(static_cast<int64_t>(extra.size())))
            .bytes(extra.b);
      }
      for (const TTestLayer& layer : layers)
        for (const TTestChannel& c : layer.channels) info.bytes(c.data);
      if (info.size() & 1) info.u8(0);
      TBytes section;
      section.u32(statedLayersLength.value_or(static_cast<int64_t>(info.size()))).bytes(info.b);
      section.u32(0);
      t.u32(static_cast<int64_t>(section.size())).bytes(section.b);
    }
    if (composite.empty()) {
      t.u16(0);
      t.b.insert(t.b.end(), static_cast<size_t>(channels) * width * height, 255);
    } else {
      t.bytes(composite);
    }
    return t.b;
  }
};
