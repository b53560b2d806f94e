// TGGpresetsManager: the content of the "Presets Manager" window, made by
// the application object. For one kind of user preset at a time (brushes,
// erasers, swatch sets, poses, board templates) it lists the presets in
// their user order and moves, renames (through the "New Name" window,
// TGGrename), imports, exports and deletes them; its lower rows save the
// brush or eraser, the swatch set and the board template in use, under their
// own name or as a new preset. Every name the user gives a preset, typed or
// taken from an imported file, must be a valid entry name that no other file
// of the kind's folder has.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_item.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/brushes/rename_dialog.h"
#include "widgets/controls/text_field_b.h"

class TGGpresetsManager : public TGadgetsGroup {
 public:
  // The kinds in the order the combo box lists them.
  enum TKind : int32_t { BRUSHES, ERASERS, SWATCHES, POSES, BOARD_TEMPLATES, KIND_COUNT };

  TGadgetRef CBtypes, LBPresetList;
  TGadgetRef BpushUp, BpushDown, Brename, Bload, BsaveAllitems, Bdelete;
  TTextFieldBRef TFcurrentTool, TFcurrentSwatches, TFcurrentBoardTemplate;
  TGadgetRef BsaveTool, BsaveSwatches, BsaveBoardTemplate;
  TGadgetRef Bok;

  // The kind listed; -1 until the dialog first opens.
  int32_t presetKind = -1;
  // The preset chosen in the list box, or null.
  std::shared_ptr<TListItem> PresetItem;

  static std::shared_ptr<TGGpresetsManager> Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  // Run each time the dialog opens: the first time it lists the brushes;
  // the three lower rows show what is in use.
  int32_t UpdateGadgets() override;
  // The list box afresh from the listed kind, then the other windows that
  // list presets of that kind.
  virtual int32_t UpdatePresetList();
  // The four buttons acting on the chosen preset are enabled with one.
  virtual int32_t UpdateDisabled();
  // The chosen preset swaps its place with the one before (after) it.
  virtual int32_t PushItemUp();
  virtual int32_t PushItemDown();
  // The chosen preset and its file take the name (the "New Name" window's Ok).
  virtual int32_t RenameItem(const std::string& name);

  // What the buttons run once their requester or question was answered.
  // A copy of the preset file at path joins the listed kind.
  int32_t ImportPreset(const std::string& path);
  // Every preset file of the listed kind copied into the folder.
  int32_t ExportPresets(const std::string& folder);
  // The chosen preset and its file go.
  int32_t DeleteItem();
  // The "Save" buttons of the lower rows.
  int32_t SaveTool();
  int32_t SaveSwatches();
  int32_t SaveBoardTemplate();

  // The presets of the listed kind in list order (none before it opens).
  std::vector<std::shared_ptr<TListItem>> Presets() const;
  // The file of the kind's preset of that name.
  static std::string PresetFilePath(int32_t kind, const std::string& name);
  // Why a new preset of the kind may not take the name: "" when it may,
  // else the message the user is shown.
  static std::string RefuseName(int32_t kind, const std::string& name);

 private:
  void ShowToolRow();
  void ChooseKind(int32_t kind);
  int32_t PushItem(bool down);
  void Import();
  void Export();
  void AskDelete();
  void ReplaceDeletedCurrent(int32_t kind, const std::shared_ptr<TListItem>& deleted);
};

extern std::shared_ptr<TGGpresetsManager> GGpresetsManager;
