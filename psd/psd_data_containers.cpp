// The parsed kinds of resource blocks (1005 resolution, 1024 selected layer,
// 1026 group information) and additional layer data ("lsct" section
// divider), read and written.
#include "psd/psd_document.h"

namespace {

// Converts these blocks between stream bytes and fields, with Make building new ones for export.
// The resolution, selected-layer and group blocks are runs of 16-bit values; Read takes each
// through this helper, which restores the sign: 0xFFFF becomes 65535 - 65536 = -1. Each Write must
// emit fields in the order its Read takes them, since nothing in the data labels them.
int32_t ReadSigned16(TStream& stream) {
  const int32_t value = stream.ReadShort();
  return (value & 0x8000) ? value - 0x10000 : value;
}

}  // namespace

std::shared_ptr<TPSDresolutionInfo> TPSDresolutionInfo::Make(int32_t dpi, int32_t unitCode,
                                                             int32_t resolutionUnit) {
  auto info = std::make_shared<TPSDresolutionInfo>();
  info->id = 1005;
  info->hDPI = info->vDPI = dpi;
  info->widthUnit = info->heightUnit = unitCode;
  info->hResUnit = info->vResUnit = resolutionUnit;
  return info;
}

void TPSDresolutionInfo::Read(TStream& stream, int32_t) {
  // The list order is the stream order: eight shorts, 16 bytes, whatever length says.
  for (int32_t* field :
       {&hDPI, &hUnknown, &hResUnit, &widthUnit, &vDPI, &vUnknown, &vResUnit, &heightUnit})
    *field = ReadSigned16(stream);
}

bool TPSDresolutionInfo::Write(TStream& stream) {
  // Each resolution is 16.16 fixed point: dpi.0.
  for (int32_t field : {hDPI, hUnknown, hResUnit, widthUnit, vDPI, vUnknown, vResUnit, heightUnit})
    stream.WriteShort(field);
  return !stream.Failed();
}

void TPSDselectedLayer::Read(TStream& stream, int32_t) {
  selectedLayerId = ReadSigned16(stream);
}

std::shared_ptr<TPSDlayersGroupInformation> TPSDlayersGroupInformation::Make(size_t layers) {
  auto info = std::make_shared<TPSDlayersGroupInformation>();
  info->id = 1026;
  // One id per layer, all starting at 0.
  info->layersGroupID.assign(layers, 0);
  return info;
}

void TPSDlayersGroupInformation::Read(TStream& stream, int32_t length) {
  // The length is in bytes, two per id, so 6 gives three ids; an odd last byte stays unread.
  layersGroupID.assign(static_cast<size_t>(length / 2), 0);
  for (int32_t& id : layersGroupID) id = ReadSigned16(stream);
}

bool TPSDlayersGroupInformation::Write(TStream& stream) {
  for (int32_t id : layersGroupID) stream.WriteShort(id);
  return !stream.Failed();
}

std::shared_ptr<TPSDsectionDivider> TPSDsectionDivider::Make(int32_t type) {
  auto divider = std::make_shared<TPSDsectionDivider>();
  divider->key = "lsct";
  divider->_type = type;
  return divider;
}

void TPSDsectionDivider::Read(TStream& stream, int32_t length) {
  _type = stream.ReadInt();
  // Type, signature and key take 4 bytes each, hence 12; a shorter block leaves the last two
  // fields unchanged.
  if (length >= 12) {
    signature = stream.ReadChars(4);
    blendModeKey = stream.ReadChars(4);
  }
}

bool TPSDsectionDivider::Write(TStream& stream) {
  // Emits the type alone, the short form that Read accepts.
  return stream.WriteInt(_type);
}
