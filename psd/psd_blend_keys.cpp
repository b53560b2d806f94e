// The PSD blend keys of the layer blend modes, and the resolution unit codes
// of the board units.
#include <utility>

#include "psd/psd_document.h"

namespace {

// The modes a layer can hold, with their keys (2 and 5 have none).
constexpr std::pair<int32_t, const char*> kBlendKeys[] = {
    {0, "norm"}, {1, "mul "}, {3, "lbrn"}, {4, "lddg"},  {6, "scrn"},
    {7, "over"}, {8, "colr"}, {9, "hue "}, {10, "dark"}, {11, "lite"},
};

}  // namespace

int32_t PSDBlendKeyToBlendMode(const std::string& key) {
  for (const auto& [mode, name] : kBlendKeys)
    if (key == name) return mode;
  return 0;
}

std::string BlendModeToPSDBlendKey(int32_t mode) {
  for (const auto& [id, name] : kBlendKeys)
    if (id == mode) return name;
  return "";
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
