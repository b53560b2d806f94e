// TGGcolors: the content of the Colors window, made by the application
// object. Its swatch grid keeps the colours of two swatch sets: the first
// part those of the "dynamic" set (recently used colours, saved back at
// quit), the second those of the current swatch set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "widgets/base/gadgets_group.h"

// The grid's colours as packed RGBA, in cell order.
class TColorsSwatches {
 public:
  std::vector<int32_t> GetColorsArray_FirstPart() const { return firstPart; }
  std::vector<int32_t> GetColorsArray_SecondPart() const { return secondPart; }
  void InitColors_FirstPart(const std::vector<int32_t>& colors) { firstPart = colors; }
  void InitColors_SecondPart(const std::vector<int32_t>& colors) { secondPart = colors; }

 private:
  std::vector<int32_t> firstPart, secondPart;
};

class TGGcolors : public TGadgetsGroup {
 public:
  std::shared_ptr<TColorsSwatches> SwatchesGroup = std::make_shared<TColorsSwatches>();

  // Fills the parent's client area from (x, y).
  static std::shared_ptr<TGGcolors> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* parent);
};

extern std::shared_ptr<TGGcolors> GGcolors;
