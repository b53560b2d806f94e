// TSwatchesGroup: the grid of equal cells overlapping by one pixel behind the
// Colors window's colour swatches and the brush editor's and brush images
// manager's brush swatches. It hit-tests the pointer itself, remembers the
// clicked swatch and reports clicks (data 0) and, when the owner accepts
// the hover text it sends, hover previews (data 1). A colour grid splits
// into two parts 10 pixels apart, each read and written as packed colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brushes/brush_data.h"
#include "foundation/color.h"
#include "widgets/base/own_widget.h"

class TSwatch : public TObject {
 public:
  int32_t x = 0, y = 0;  // the cell's place in the grid's panel
  TColorRef Color;
  virtual void SetColor(const TColorRef& color);
  virtual void MarkAsSelected() {}
  virtual void UnMarkAsSelected() {}
  virtual void DeleteData() = 0;
};
using TSwatchRef = std::shared_ptr<TSwatch>;

class TColorSwatch : public TSwatch {
 public:
  TGadgetRef Panel;  // disabled, so the grid sees the mouse
  TColorRef Empty;   // grey 128, shown by an empty cell

  static std::shared_ptr<TColorSwatch> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                            TGadget* group);
  // Shows the colour (a chess pattern when transparent) in a black frame.
  void SetColor(const TColorRef& color) override;
  void ClearColor();
  // Black frame, white ring, black ring.
  void MarkAsSelected() override;
  void UnMarkAsSelected() override;
  void DeleteData() override;

 private:
  void Show(int32_t frameKind);
};

class TBrushSwatch : public TSwatch {
 public:
  TGadgetRef Panel;
  TBrushDataRef BrushData;

  static std::shared_ptr<TBrushSwatch> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                            TGadget* group, const TBrushDataRef& brushData);
  void SetBrushData(const TBrushDataRef& brushData);
  void MarkAsSelected() override;
  void UnMarkAsSelected() override;
  void DeleteData() override;
};

// A brush image's name as shown, without the "_bran_" mark of the images
// that come with the program.
std::string BrushImageShownName(std::string name);

class TSwatchesGroup : public TOwnWidget {
 public:
  TGadgetRef Panel;
  int32_t nX = 0, nY = 0;
  int32_t wSwatch = 0, hSwatch = 0;             // borders included
  std::vector<std::vector<TSwatchRef>> Swatch;  // [column][row]; null = empty
  TSwatchRef ClickedSwatch;
  // The cell the last press hit; null when it hit none (ClickedSwatch then
  // keeps the one before), so the owner can leave such a press alone.
  TSwatchRef HitSwatch;
  int32_t nYseparator = 0;  // rows before the gap

  static std::shared_ptr<TSwatchesGroup> MakeColorSwatches(int32_t x, int32_t y, int32_t wSwatch,
                                                           int32_t hSwatch, int32_t nX, int32_t nY,
                                                           int32_t nYseparator, TGadget* group,
                                                           const TObjectRef& owner);
  static std::shared_ptr<TSwatchesGroup> MakeBrushSwatches(int32_t x, int32_t y, int32_t wSwatch,
                                                           int32_t hSwatch, int32_t nX, int32_t nY,
                                                           TGadget* group, const TObjectRef& owner);
  // The first empty cell in row order; a full grid grows by a row.
  std::shared_ptr<TBrushSwatch> AddBrushSwatch(const TBrushDataRef& brushData);
  void SetBrushDataSet(const TBrushDataSetRef& set, const TBrushDataRef& selected);
  // How far down the filled cells reach (0 when none is): what a scroll
  // panel holding the grid has to show, the empty rows below being blank.
  int32_t FilledHeight() const;
  std::vector<int32_t> GetColorsArray_FirstPart() const;
  std::vector<int32_t> GetColorsArray_SecondPart() const;
  // Cells take the packed colours in order while the array lasts.
  void InitColors_FirstPart(const std::vector<int32_t>& colors);
  void InitColors_SecondPart(const std::vector<int32_t>& colors);
  // The cell under a point of the panel, or null (a shared border line hits
  // none).
  TSwatchRef SwatchAt(int32_t px, int32_t py) const;

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  std::vector<int32_t> ColorsOfRows(int32_t firstRow, int32_t endRow) const;
  void InitColorsOfRows(const std::vector<int32_t>& colors, int32_t firstRow, int32_t endRow);
  std::string HoverText(const TSwatchRef& hit) const;
};
using TSwatchesGroupRef = std::shared_ptr<TSwatchesGroup>;
