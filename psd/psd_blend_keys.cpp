// The PSD blend keys of the layer blend modes (from the blend-mode table), and
// the resolution unit codes of the board units.
#include "psd/psd_document.h"
#include "raster/blend_modes.h"

// A key no mode has reads as normal, so a file with a mode we lack still opens.
int32_t PSDBlendKeyToBlendMode(const std::string& key) {
  for (const TBlendMode& mode : BlendModeTable)
    if (key == mode.psdKey) return mode.id;
  return BLEND_NORMAL;
}

// Ids without a row (2, 5) have no key.
std::string BlendModeToPSDBlendKey(int32_t mode) {
  const TBlendMode* row = FindBlendMode(mode);
  return row ? row->psdKey : "";
}

int32_t BoardUnitToPSDUnit(int32_t unit) {
  switch (unit) {
    case 0:
      return 3;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}
