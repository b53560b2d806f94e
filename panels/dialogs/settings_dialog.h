// The "Settings" dialog: the graphics driver and the temporary folder (both
// taken over at the next start), the minimum brush spacing switch, the
// selection outline's colours, the straight-line angle step and the brush
// size below which straight lines are drawn live.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/text_field_b.h"

class TGGsettings : public TGadgetsGroup {
 public:
  TGadgetRef CBgfxDrivers;
  TGadgetRef BsetTmpDir;
  TGadgetRef LabelTmpDirGadget;
  TGadgetRef BuseBrushSpacingMinFactor;
  std::shared_ptr<TSimpleImageButton> Bcolor1, Bcolor2;
  TTextFieldBRef TFangleStep, TFquickStraightLineBrushSize;
  TGadgetRef Bok, Bcancel;
  std::string newTmpDir, newGfxDriver;
  int32_t useBrushSpacingMinFactorOLD = 0;

  static std::shared_ptr<TGGsettings> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t Ok();

 private:
  // Set while the colour picker edits one of the outline colours: coming
  // back refreshes the swatches only, so a folder chosen before stays.
  bool pickingColor_ = false;
  void ShowColors();
  void ChooseTemporaryFolder();
};

extern std::shared_ptr<TGGsettings> GGsettings;

// Every "\" of the path turned into "/".
std::string BackslashesToSlashes(const std::string& path);
// The name of the program's own folder inside a chosen temporary folder.
inline constexpr const char* DedicatedTemporaryFolderName = "quillora-tmp";
// The folder the program keeps its temporary files in for a folder the user
// names: the folder itself when it already is a "quillora-tmp" folder (or the
// user data folder's "tmp/"), else its "quillora-tmp/" inside, made when
// missing. "" when the folder is not absolute, holds a "." or ".." part, or
// what would be used cannot be made or written to (a test file is written
// and removed).
std::string DedicatedTemporaryFolder(const std::string& folder);
