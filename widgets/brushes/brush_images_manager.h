// The "Brush Images Manager" dialog (TGGbrushManager): one brush image set at
// a time as a grid of swatches, with defining an image from the selection,
// importing a PNG picture or a set folder, copying an image or a set out,
// deleting, moving an image to another set (Cut, Paste) and exchanging two
// images of a set (Swap). Made by the application object; the main loop
// clears its hovered name like the brush editor's. Every copy and delete it
// makes on its own stays inside the brush images folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brushes/brush_data.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/brushes/name_dialog.h"
#include "widgets/color/swatches_group.h"

class TGGbrushManager : public TGadgetsGroup {
 public:
  TGadgetRef CBbrushesSets;
  TGadgetRef BrushImageNameLabel;
  TGadgetRef SwatchesFrame;   // the bordered frame around the grid's scroll panel
  TGadgetRef SwatchesScroll;  // its client follows the grid's height
  TSwatchesGroupRef SwatchesGroup;
  TGadgetRef BdefineBrush, BloadBrush, BloadSet, BsaveBrush, BsaveSet, BdeleteBrush, BdeleteSet;
  TGadgetRef BswapBrush, BcutBrush, BpasteBrush;
  TGadgetRef Bok;

  TBrushDataSetRef ActiveBrushDataSet;
  std::shared_ptr<TBrushSwatch> SelectedSwatch;
  // Taken when "Cut" or "Swap" is pressed; both buttons share it.
  std::shared_ptr<TBrushSwatch> StoredSwatch;
  // What the grid reports while the pointer hovers a swatch.
  std::string brushImageName;

  static std::shared_ptr<TGGbrushManager> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);

  std::string SendMessage(const std::string& message, TObject* context) override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
  virtual int32_t ResetStored();

 private:
  void Build();
  // The grid shows the active set with `selected` marked (when it has a
  // cell), which becomes SelectedSwatch; the scroll client takes the grid's
  // height.
  void ShowActiveSet(const TBrushDataRef& selected);
  void FillSetsCombo();
  void PressStoreButton(const TGadgetRef& button);
  void ClickGrid();
  void Paste();
  void DefineImage();
  void LoadImage();
  void LoadSet();
  void SaveImage();
  void SaveSet();
  void DeleteImage();
  void DeleteSet();
};

extern std::shared_ptr<TGGbrushManager> GGbrushManager;

// ---- the file work behind the buttons, without any dialog ----

// True when a saved preset, the current brush or eraser or a spline pen
// draws with the image.
bool BrushImageInUse(const TBrushData& data);
bool BrushSetInUse(const TBrushDataSet& set);

// "Load image": the PNG file becomes an image of the set, named after the
// file. The added image, or null with the message to show in `message` (empty
// when nothing is said: a picture too small or all transparent).
TBrushDataRef ImportBrushImageFile(const TBrushDataSetRef& set, const std::string& path,
                                   std::string& message);

// "Load set": the folder (its name ends in "_QRK") is copied into the brush
// images folder, loaded and appended to BrushDataSets. The new set, or null
// with the message to show; a refused or failed import leaves nothing behind.
TBrushDataSetRef ImportBrushSetFolder(const std::string& folder, std::string& message);

// "Delete set": the set's folder (a direct child of the brush images folder
// ending in "_QRK") is first renamed to a name the loader skips, then
// deleted. True when it is gone; else the folder is back under its own name.
bool DeleteBrushSetFolder(const TBrushDataSet& set);
