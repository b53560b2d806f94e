/*
 * Edits the size, page areas, guides and colors of a board, working directly on ActiveBoard and
 * not on a draft. Init must follow Make and come before any event: it puts a new board in place of
 * the active one, or copies the present parameters, so that Cancel can go back. Each event then
 * runs through ManageEvent to EditBoard, which changes the parameters, and to UpdateGadgets, which
 * shows them again. Ok and Cancel both set canceled, and from then on events are ignored until the
 * next Init.
 */
#include "panels/dialogs/board_setup.h"

#include <algorithm>
#include <cstdint>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/text_format.h"
#include "panels/dialogs/resize_board.h"
#include "panels/panels_hooks.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"

std::shared_ptr<TGGBoardSetup> GGBoardSetup;

namespace {

constexpr int32_t kSwatchSide = 20;

TPixmapRef SwatchPixmap(const TColor& c) {
  TPixmapRef pixmap = MakeColorPixmap(kSwatchSide, kSwatchSide, c.R, c.G, c.B, 1.0, nullptr);
  DrawPixmapFrame(pixmap, 2);
  return pixmap;
}

// A side typed out of reach of a board: the nearest one allowed, with the
// message the resize dialog gives too.
int32_t ClampedBoardSide(int32_t pixels) {
  if (pixels > PanelMaxSize) {
    Notify("Maximum size is " + std::to_string(PanelMaxSize) + " pixels!");
    return PanelMaxSize;
  }
  if (pixels < MinBoardSize) {
    Notify("Minimum size is " + std::to_string(MinBoardSize) + " pixels!");
    return MinBoardSize;
  }
  return pixels;
}

// Clamped while still a double, because converting a double outside the int32 range is undefined
// in C++. The fraction is dropped: 101 times 1.5 gives 151.
int32_t ScaledSide(int32_t value, double f) {
  return static_cast<int32_t>(std::clamp(value * f, -2147483648.0, 2147483647.0));
}

}  // namespace

std::shared_ptr<TGGBoardSetup> TGGBoardSetup::Make(int32_t x, int32_t y, int32_t width,
                                                   int32_t height, TGadget* parent) {
  auto d = MakeFillingGroup<TGGBoardSetup>(x, y, width, height, parent);
  TGadget* panel = d->Group.get();
  const int32_t w = panel->ClientWidth();
  // Ties a finished gadget to the dialog through extra and hands it back; the text fields, color
  // buttons and spinners take d as an argument of their own constructors instead.
  const auto own = [&](TGadgetRef made) {
    made->extra = d;
    return made;
  };
  const auto field = [&](int32_t fx, int32_t fy, int32_t fw, TGadget* in) {
    return CreateTextFieldB(fx, fy, fw, 22, in, 0, d);
  };
  // White is only a starting color; UpdateGadgets replaces the swatch with the board's color.
  const auto colorButton = [&](int32_t bx, int32_t by, TGadget* in, const std::string& tip) {
    return TSimpleImageButton::Make(SwatchPixmap(TColor::Create(255, 255, 255, 1.0f)), bx, by,
                                    kSwatchSide, kSwatchSide, in, 0, d, tip);
  };
  const auto label = [](const std::string& text, int32_t lx, int32_t ly, int32_t lw, int32_t lh,
                        TGadget* in) { CreateLabel(text, lx, ly, lw, lh, in, LABEL_RIGHT); };
  const auto separator = [](int32_t sx, int32_t sy, int32_t sw, TGadget* in) {
    CreateLabel("", sx, sy, sw, 5, in, LABEL_SEPARATOR);
  };

  label("Name:", 10, 15, 70, 22, panel);
  d->TFname = field(85, 15, 180, panel);
  d->BOk = own(CreateButton("Ok", w - 170, 15, 70, 22, panel, BUTTON_OK));
  d->BCancel = own(CreateButton("Cancel", w - 90, 15, 70, 22, panel, BUTTON_CANCEL));
  separator(10, 52, w - 20, panel);
  label("Template:", 10, 67, 70, 22, panel);
  d->CBtemplates = own(CreateComboBox(85, 67, w - 105, 22, panel));
  separator(10, 104, w - 20, panel);
  label("Normal image: ", 10, 114, 100, 20, panel);
  d->SizeInPixelsLabel = CreateLabel("", 115, 114, 170, 20, panel, LABEL_LEFT);
  label("Hi-res image: ", 10, 134, 100, 20, panel);
  d->SizeInPixelsHiresLabel = CreateLabel("", 115, 134, 200, 20, panel, LABEL_LEFT);
  label("Ppi: ", w - 160, 114, 50, 22, panel);
  d->CBdpi = own(CreateComboBox(w - 110, 114, 70, 22, panel));
  label("Unit: ", w - 160, 146, 50, 22, panel);
  d->CBunits = own(CreateComboBox(w - 110, 146, 70, 22, panel));

  // The board, page and panels-border boxes are nested, and each one's contents are placed by the
  // client width of that box. A change to one margin therefore narrows the boxes inside it as
  // well.
  TGadgetRef board = CreatePanel(10, 178, w - 20, 400, panel, PANEL_GROUP, "Board size");
  TGadget* b = board.get();
  const int32_t bw = b->ClientWidth();
  label("Width:", 5, 10, 50, 22, b);
  d->TFBoardWidth = field(60, 10, 55, b);
  label("Height:", 145, 10, 50, 22, b);
  d->TFBoardHeight = field(200, 10, 55, b);
  d->BcolorPaper = colorButton(bw - 30, 0, b, "Paper color");
  separator(5, 40, bw - 10, b);
  CreateLabel("Guide lines", 5, 50, bw - 10, 20, b, LABEL_CENTER);

  TGadgetRef trim = CreatePanel(10, 70, bw - 20, 300, b, PANEL_GROUP, "Page (trim area)");
  TGadget* t = trim.get();
  const int32_t tw = t->ClientWidth();
  label("Width:", 5, 10, 50, 22, t);
  d->TFtrimWidth = field(60, 10, 55, t);
  label("Height:", 145, 10, 50, 22, t);
  d->TFtrimHeight = field(200, 10, 55, t);
  d->BtrimColor = colorButton(tw - 30, 0, t, "Page frame color");
  label("X:", 5, 35, 50, 22, t);
  d->TFtrimX = field(60, 35, 55, t);
  label("Y:", 145, 35, 50, 22, t);
  d->TFtrimY = field(200, 35, 55, t);
  d->BtrimCenter = own(CreateButton("center", tw - 85, 35, 75, 20, t, BUTTON_CHECKBOX));

  TGadgetRef safe = CreatePanel(10, 65, tw - 20, 210, t, PANEL_GROUP, "Panels border (safe area)");
  TGadget* s = safe.get();
  const int32_t sw = s->ClientWidth();
  label("Width:", 5, 10, 50, 22, s);
  d->TFsafeWidth = field(60, 10, 55, s);
  label("Height:", 135, 10, 50, 22, s);
  d->TFsafeHeight = field(190, 10, 55, s);
  d->BsafeColor = colorButton(sw - 30, 0, s, "Panels border color");
  label("X:", 5, 35, 50, 22, s);
  d->TFsafeX = field(60, 35, 55, s);
  label("Y:", 135, 35, 50, 22, s);
  d->TFsafeY = field(190, 35, 55, s);
  d->BsafeCenter = own(CreateButton("center", sw - 85, 35, 75, 20, s, BUTTON_CHECKBOX));
  separator(5, 65, sw - 10, s);
  CreateLabel("Panel guides", 10, 75, 220, 20, s, LABEL_LEFT);
  d->BguidesColor = colorButton(sw - 30, 75, s, "Panel guides color");
  label("Horizontal:", 5, 100, 80, 22, s);
  d->SnPanelsHorizontal = CreateSpinner(90, 100, 50, 22, s, 0, d);
  label("Vertical:", 150, 100, 80, 22, s);
  d->SnPanelsVertical = CreateSpinner(235, 100, 50, 22, s, 0, d);
  for (const TSpinnerRef& spinner : {d->SnPanelsHorizontal, d->SnPanelsVertical}) {
    SetSpinnerRange(spinner, 1, 10, 0);
    SetSpinnerValue(spinner, 1);
  }
  separator(5, 127, sw - 10, s);
  CreateLabel("Spacing", 10, 137, 220, 20, s, LABEL_LEFT);
  label("Horizontal:", 5, 162, 80, 22, s);
  d->TFborderHorizontal = field(90, 162, 50, s);
  label("Vertical:", 150, 162, 80, 22, s);
  d->TFborderVertical = field(235, 162, 50, s);
  return d;
}

// Opens an editing session and remembers everything Cancel has to put back. It must not run again
// before Ok or Cancel has ended the session, since the stored values would then be those of the
// session itself.
int32_t TGGBoardSetup::Init(int32_t forNewBoard) {
  newBoard = forNewBoard;
  CurrentBoardTemplateStored = CurrentBoardTemplate;
  // Without an active board there is nothing to edit, so the request becomes one for a new board.
  // Cancel and Ok read newBoard later and must find the corrected value.
  if (newBoard == 1 || !ActiveBoard) {
    newBoard = 1;
    ActiveBoardOld = ActiveBoard;
    auto board = std::make_shared<TBoard>();
    // The board gets a copy of the template, so edits in the dialog leave the template as it was.
    board->Make(CurrentBoardTemplate->Copy());
    ActiveBoard = board;
  } else {
    // EditBoard writes straight into ActiveBoard->PP, so the earlier state survives only in this
    // copy.
    PPstored = ActiveBoard->PP->Copy();
    ActiveBoardOld = nullptr;
  }
  nameStored = ActiveBoard->name;
  edited = 0;
  canceled = 0;
  ActiveBoard->UpdateParameters();
  showBoardAreasFramesStored = ShowBoardAreasFrames;
  showBoardGuidesForPanelsStored = ShowBoardGuidesForPanels;
  // Both overlays are shown during the session so that the areas and guides being edited can be
  // seen; the user's own choice was stored just above and returns with RestoreViewToggles.
  ShowBoardAreasFrames = ShowBoardGuidesForPanels = 1;
  UpdateGadgets();
  return 0;
}

// Fills every gadget from the parameters of the active board. It runs after each event as well, so
// whatever a field held is replaced by the value the board really has.
int32_t TGGBoardSetup::UpdateGadgets() {
  // A missing BOk means that Make has not built the gadgets yet.
  if (!ActiveBoard || !ActiveBoard->PP || !BOk) return 0;
  const TBoardParameters& pp = *ActiveBoard->PP;
  const int32_t dpi = BoardDialogDpi(pp.dpi);
  const int32_t unit = BoardDialogUnit(pp.unit);

  CBtemplates->ClearItems();
  int32_t index = 0;
  if (BoardTemplates) {
    for (const auto& templ : *BoardTemplates) {
      CBtemplates->AddItem(templ->name);
      if (templ == CurrentBoardTemplate) CBtemplates->SelectItem(index);
      // Counts every template, chosen or not, because EditBoard uses the row number as the
      // position in BoardTemplates.
      ++index;
    }
  }
  CBdpi->ClearItems();
  index = 0;
  for (int32_t value = 150; value <= 600; value += 50) {
    // Offers only the resolutions whose scaled board still fits, by the same test as ChangeDpi. A
    // board 3000 wide at 300 ppi would need 6000 at 600, so 600 is left out when PanelMaxSize is
    // below that.
    const double f = static_cast<double>(value) / dpi;
    if (static_cast<int64_t>(pp.width * f) > PanelMaxSize ||
        static_cast<int64_t>(pp.height * f) > PanelMaxSize)
      continue;
    CBdpi->AddItem(std::to_string(value));
    if (value == pp.dpi) CBdpi->SelectItem(index);
    // Counted only for rows really added, since a skipped resolution takes no place in the list.
    ++index;
  }
  FillUnitsCombo(*CBunits, unit);

  TFname->SetText(ActiveBoard->name);
  // Remembers the text as the field gives it back, not as it was sent, because EditBoard compares
  // it with a later GetText.
  shownTexts_[TFname.get()] = TFname->GetText();
  const auto show = [&](const TTextFieldBRef& f, int32_t pixels) {
    f->SetText(PixelsToUnitString(pixels, unit, dpi));
    shownTexts_[f.get()] = f->GetText();
  };
  show(TFBoardWidth, pp.width);
  show(TFBoardHeight, pp.height);
  show(TFtrimX, pp.xTrimArea);
  show(TFtrimY, pp.yTrimArea);
  show(TFtrimWidth, pp.wTrimArea);
  show(TFtrimHeight, pp.hTrimArea);
  show(TFsafeX, pp.xSafeArea);
  show(TFsafeY, pp.ySafeArea);
  show(TFsafeWidth, pp.wSafeArea);
  show(TFsafeHeight, pp.hSafeArea);
  show(TFborderHorizontal, pp.panelsSpacingHorizontal);
  show(TFborderVertical, pp.panelsSpacingVertical);

  BcolorPaper->SetButtonPixmap(SwatchPixmap(pp.ColorPaper));
  BtrimColor->SetButtonPixmap(SwatchPixmap(pp.ColorTrimArea));
  BsafeColor->SetButtonPixmap(SwatchPixmap(pp.ColorSafeArea));
  BguidesColor->SetButtonPixmap(SwatchPixmap(pp.ColorPanelsGuides));

  const auto centre = [](const TGadgetRef& box, int32_t on, const TTextFieldBRef& x,
                         const TTextFieldBRef& y) {
    box->SetState(on == 1 ? 1 : 0);
    // The position of a centred area is not for typing, so its X and Y fields are disabled while
    // the box is ticked.
    for (const TTextFieldBRef& f : {x, y}) on == 1 ? f->Disable() : f->Enable();
  };
  centre(BtrimCenter, pp.trimAreaCenter, TFtrimX, TFtrimY);
  centre(BsafeCenter, pp.safeAreaCenter, TFsafeX, TFsafeY);
  SetSpinnerValue(SnPanelsHorizontal, pp.nPanelsHorizontal);
  SetSpinnerValue(SnPanelsVertical, pp.nPanelsVertical);

  SizeInPixelsLabel->SetText(std::to_string(pp.width) + " x " + std::to_string(pp.height) + " pix");
  // Widened to 64 bits before doubling, so a large side cannot overflow int32.
  SizeInPixelsHiresLabel->SetText(std::to_string(2 * int64_t{pp.width}) + " x " +
                                  std::to_string(2 * int64_t{pp.height}) + " pix (" +
                                  std::to_string(2 * int64_t{dpi}) + " ppi)");
  return 0;
}

int32_t TGGBoardSetup::ManageEvent(const TEventRef& event) {
  // After Ok or Cancel a late event must not touch the board, which may by then be a different
  // one.
  if (canceled == 1 || !event || !event->source || !ActiveBoard || !ActiveBoard->PP) return 0;
  if (event->source == BOk) {
    Ok();
    return 0;
  }
  if (event->source == BCancel) {
    // Cancel restores the board but leaves the window state alone, so the dialog is closed here;
    // Ok changes the state itself.
    Cancel();
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
    return 0;
  }
  if (EditBoard(event)) edited = 1;
  // Runs even when EditBoard returned false, so a refused choice or a clamped number is replaced
  // by the value in force.
  UpdateGadgets();
  return 0;
}

// Applies one event to the board by comparing its source with the gadgets. It returns false for a
// field whose text is unchanged, a choice that cannot be used or an unknown source, and
// ManageEvent then leaves edited as it is.
bool TGGBoardSetup::EditBoard(const TEventRef& event) {
  TBoard& board = *ActiveBoard;
  TBoardParameters& pp = *board.PP;
  const TObjectRef& source = event->source;
  if (auto f = std::dynamic_pointer_cast<TTextFieldB>(source)) {
    // A field can send an event although nothing was typed. Converting its text back to pixels
    // could then shift the value by rounding, so a text equal to the one last shown is ignored.
    const auto shown = shownTexts_.find(f.get());
    if (shown != shownTexts_.end() && shown->second == f->GetText()) return false;
  }
  const int32_t dpi = BoardDialogDpi(pp.dpi);
  const int32_t unit = BoardDialogUnit(pp.unit);
  const auto pixels = [&](const TTextFieldBRef& f) {
    // Uses the unit and resolution from before this event, the same ones the field was filled
    // with. Text without a readable number counts as 0.
    return UnitToPixels(TextToDouble(f->GetText()), unit, dpi);
  };
  // Areas lie on the board: sizes of 1 .. the side, places and spacings of
  // 0 .. the side.
  const auto size = [&](const TTextFieldBRef& f, int32_t side) {
    // On a side of 800, 1000 pixels become 800 and 0 becomes 1. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp(pixels(f), 1, std::max(side, 1));
  };
  const auto place = [&](const TTextFieldBRef& f, int32_t side) {
    return std::clamp(pixels(f), 0, std::max(side, 0));
  };

  if (source == CBtemplates) {
    const int32_t chosen = CBtemplates->SelectedItem();
    // The row is checked before std::next, which must not step past the end of the list.
    if (!BoardTemplates || chosen < 0 || chosen >= static_cast<int32_t>(BoardTemplates->size()))
      return false;
    CurrentBoardTemplate = *std::next(BoardTemplates->begin(), chosen);
    // Replaces all parameters at once, including earlier edits. The reference pp still means the
    // former object and must not be used in this branch after this line.
    board.PP = CurrentBoardTemplate->Copy();
  } else if (source == CBunits) {
    const std::string text = CBunits->ItemText(CBunits->SelectedItem());
    const int32_t chosen = UnitOfText(text);
    if (chosen < 0) {
      Notify("BoardSetup/ManageEvent ActiveBoard.PP.unit ERROR text:" + text + "-", true);
      return false;
    }
    pp.unit = chosen;
  } else if (source == CBdpi) {
    ChangeDpi(TextToInt(CBdpi->ItemText(CBdpi->SelectedItem())));
  } else if (source == TFname) {
    // The name has no effect on the measurements, so this branch returns without UpdateParameters.
    board.name = TFname->GetText();
    return true;
  } else if (source == TFBoardWidth) {
    pp.width = ClampedBoardSide(pixels(TFBoardWidth));
  } else if (source == TFBoardHeight) {
    pp.height = ClampedBoardSide(pixels(TFBoardHeight));
  } else if (source == TFtrimX) {
    pp.xTrimArea = place(TFtrimX, pp.width);
  } else if (source == TFtrimY) {
    pp.yTrimArea = place(TFtrimY, pp.height);
  } else if (source == TFtrimWidth) {
    pp.wTrimArea = size(TFtrimWidth, pp.width);
  } else if (source == TFtrimHeight) {
    pp.hTrimArea = size(TFtrimHeight, pp.height);
  } else if (source == BtrimCenter) {
    pp.trimAreaCenter = pp.trimAreaCenter == 1 ? 0 : 1;
  } else if (source == TFsafeX) {
    pp.xSafeArea = place(TFsafeX, pp.width);
  } else if (source == TFsafeY) {
    pp.ySafeArea = place(TFsafeY, pp.height);
  } else if (source == TFsafeWidth) {
    pp.wSafeArea = size(TFsafeWidth, pp.width);
  } else if (source == TFsafeHeight) {
    pp.hSafeArea = size(TFsafeHeight, pp.height);
  } else if (source == BsafeCenter) {
    pp.safeAreaCenter = pp.safeAreaCenter == 1 ? 0 : 1;
  } else if (source == SnPanelsHorizontal) {
    pp.nPanelsHorizontal = static_cast<int32_t>(SpinnerValue(SnPanelsHorizontal));
  } else if (source == SnPanelsVertical) {
    pp.nPanelsVertical = static_cast<int32_t>(SpinnerValue(SnPanelsVertical));
  } else if (source == TFborderHorizontal) {
    pp.panelsSpacingHorizontal = place(TFborderHorizontal, pp.width);
  } else if (source == TFborderVertical) {
    pp.panelsSpacingVertical = place(TFborderVertical, pp.height);
  } else if (source == BcolorPaper) {
    // Opening the picker already counts as an edit, because the color itself changes later,
    // outside EditBoard.
    PickColor(pp.ColorPaper);
    return true;
  } else if (source == BtrimColor) {
    PickColor(pp.ColorTrimArea);
    return true;
  } else if (source == BsafeColor) {
    PickColor(pp.ColorSafeArea);
    return true;
  } else if (source == BguidesColor) {
    PickColor(pp.ColorPanelsGuides);
    return true;
  } else {
    return false;
  }
  ActiveBoard->UpdateParameters();
  return true;
}

// Changes the resolution while keeping the printed size, by scaling the pixel measurements. Going
// from 300 to 450 gives a factor of 1.5, so a width of 2000 becomes 3000.
void TGGBoardSetup::ChangeDpi(int32_t newDpi) {
  TBoardParameters& pp = *ActiveBoard->PP;
  // TextToInt gives 0 for an item without a readable number, and that would scale the board away
  // to nothing.
  if (newDpi < 1) return;
  // Needs the old resolution, so it is worked out before pp.dpi is overwritten. Both sides are
  // tested before the first one is scaled, which leaves a refused change without any effect.
  const double f = static_cast<double>(newDpi) / BoardDialogDpi(pp.dpi);
  if (static_cast<int64_t>(pp.width * f) > PanelMaxSize ||
      static_cast<int64_t>(pp.height * f) > PanelMaxSize) {
    Notify("Dpi too high! Maximum size is " + std::to_string(PanelMaxSize) + " pixels!");
    return;
  }
  for (int32_t* value : {&pp.width, &pp.height, &pp.wTrimArea, &pp.hTrimArea, &pp.wSafeArea,
                         &pp.hSafeArea, &pp.panelsSpacingHorizontal, &pp.panelsSpacingVertical})
    *value = ScaledSide(*value, f);
  pp.dpi = newDpi;
}

void TGGBoardSetup::PickColor(TColor& color) {
  if (!MainColorPicker) return;
  // The picker edits the colour where the parameters hold it; the alias
  // keeps the parameters alive as long as the picker does.
  MainColorPicker->InitByColorObject(TColorRef(ActiveBoard->PP, &color));
  // Set before the switch to COLOR_PICKER, so the owner is already known when the state changes.
  WindowsManagerState.ColorPickerOwner =
      std::static_pointer_cast<TGadgetsGroup>(shared_from_this());
  WindowsManagerState.SetState(TWindowsManagerState::COLOR_PICKER);
}

void TGGBoardSetup::RestoreViewToggles() {
  ShowBoardAreasFrames = showBoardAreasFramesStored;
  ShowBoardGuidesForPanels = showBoardGuidesForPanelsStored;
}

int32_t TGGBoardSetup::Cancel() {
  // Makes a second call harmless and keeps a Cancel that follows Ok from undoing the accepted
  // board.
  if (canceled == 1) return 0;
  RestoreViewToggles();
  CurrentBoardTemplate = CurrentBoardTemplateStored;
  if (newBoard == 1) {
    // With no earlier board the program returns to having none, and the block near the end of the
    // method is skipped.
    if (!ActiveBoardOld) {
      if (ActiveBoard) ActiveBoard->DeleteData();
      ActiveBoard = nullptr;
    } else {
      // The provisional board is emptied while ActiveBoard still refers to it; only then does the
      // earlier board take its place again.
      ActiveBoard->DeleteData();
      ActiveBoard->DeleteNodes();
      ActiveBoard = ActiveBoardOld;
    }
    ActiveBoardOld = nullptr;
  } else if (ActiveBoard && PPstored) {
    // Puts back the stored copy as a whole, so the board now holds a different object than during
    // the session. A pointer kept to the edited parameters no longer reaches the board.
    ActiveBoard->PP = PPstored;
    ActiveBoard->name = nameStored;
  }
  PPstored = nullptr;
  if (ActiveBoard) {
    ActiveBoard->UpdateParameters();
    // The earlier board or its old parameters are in force again, so what was derived from the
    // edited ones is refreshed.
    ActiveBoard->SetActiveElements();
  }
  canceled = 1;
  return 0;
}

// Accepts the session. A changed board keeps what EditBoard already wrote and is only marked as
// modified, while a new board still has to replace the earlier one and receive its first panel.
void TGGBoardSetup::Ok() {
  RestoreViewToggles();
  PPstored = nullptr;
  // Set before the window state changes, so an event or a Cancel arriving during the switch finds
  // the session over.
  canceled = 1;
  // The dialog goes first: the new board's layer brings the Colors and
  // Presets windows, and a window shown while the keyboard is in another
  // window not its owner is stacked below that one by mutter and metacity,
  // and marked as wanting the user's attention.
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  if (newBoard == 1) {
    // Holds the new board while ActiveBoard points to the earlier one for a moment.
    TBoardRef board = ActiveBoard;
    if (ActiveBoardOld) {
      // The close hook takes no argument, so the earlier board is made active for the call and the
      // new one returns right after it.
      ActiveBoard = ActiveBoardOld;
      CloseActiveBoardHook();
      ActiveBoard = board;
    }
    ActiveBoardOld = nullptr;
    PointerShapeCallback(3);
    // The first panel covers the board's whole area and holds one group with one bitmap layer,
    // which becomes the selected element, so there is something to draw on at once.
    auto panel = board->AddPanel(board->x, board->y, board->w, board->h, ADD_PANEL_COMPOSITE);
    auto group = panel->AddLayersGroup(0, 0);
    auto layer = group->AddNewBitmapLayer(0);
    ChangeSelectedElementHook(layer.get());
    if (panel->BorderSplineLayer) panel->BorderSplineLayer->hidden = 1;
    panel->locked = 1;
    panel->name = "Background Panel";
    board->idNamePanel = 1;
    PointerShapeCallback(0);
    OpenActiveBoardHook();
  } else if (edited == 1) {
    // Page setup changes take no undo step, but the file must be saved.
    BoardModified = 1;
  }
}
