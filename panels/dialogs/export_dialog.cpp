/*
 * Collects format, quality and size for an image export and records where it should go; no image
 * is written here. UpdateGadgets starts from the active board's size and fixes the ratio. An edit
 * of width, height or scale becomes one requested side, from which SetSide works out both sizes,
 * and ShowSizes writes them back to all three fields. Save As stores the chosen path in the global
 * of the chosen format together with the board, then closes the window.
 */
#include "panels/dialogs/export_dialog.h"

#include <algorithm>
#include <cmath>

#include "document/board.h"
#include "document/board_parameters.h"
#include "foundation/numbers.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "raster/start_up_limits.h"
#include "widgets/base/decimal_text.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/save_path.h"

std::shared_ptr<TGGexportBoard> GGexportBoard;
std::string ExportPNGPath, ExportJPEGPath;

namespace {

// The window is made as tall as it once was; the content needs less.
constexpr int32_t kHeightCut = 220, kMoveDown = 100;
constexpr int32_t kDefaultQuality = 80;

int32_t ClampSide(int64_t side) {
  // The inner max keeps the upper bound from falling below 1, since std::clamp requires its bounds
  // in order.
  return static_cast<int32_t>(std::clamp<int64_t>(side, 1, std::max(1, PanelMaxSize)));
}

// The other side from one at the ratio, rounded in single precision as the
// sizes always were; a ratio that cannot give a finite side gives 1.
int64_t Derived(int32_t side, double ratio, bool multiply) {
  // The ratio is width over height, so a height is multiplied to get the width and a width is
  // divided to get the height: at ratio 2, width 500 gives height 250.
  const float value =
      multiply ? static_cast<float>(side * ratio) : static_cast<float>(side / ratio);
  if (!std::isfinite(value)) return 1;
  // As a float this constant is 2147483648, so values too large for 32 bits are replaced before
  // RoundToInt gets them.
  if (value >= 2147483647.0f) return INT64_C(2147483647);
  return RoundToInt(value);
}

}  // namespace

std::shared_ptr<TGGexportBoard> TGGexportBoard::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGexportBoard>(x, y, width, height, parent);
  // The window shrinks only once the content fills it: a hidden window
  // places its client at its new size when shown, and content made after
  // the shrink would keep the old bottom gap and lose its lower part.
  if (parent && parent->kind == GADGET_WINDOW && height > kHeightCut) {
    height -= kHeightCut;
    parent->SetShape(parent->X(), parent->Y() + kMoveDown, parent->Width(), height);
    // The group was made at the full height, so its h has to follow the window's: 600 becomes 380.
    dialog->h = height;
  }
  TGadget* panel = dialog->Group.get();
  const int32_t w = panel->ClientWidth();
  auto own = [&](TGadgetRef gadget) {
    gadget->extra = dialog;
    return gadget;
  };
  const int32_t groupW = w - 20, groupH = 220;
  TGadgetRef group = CreatePanel(10, 10, groupW, groupH, panel, PANEL_GROUP, "Flat image");
  TGadget* g = group.get();
  dialog->Bpng = own(CreateButton("PNG", 20, 10, 50, 22, g, BUTTON_RADIO));
  dialog->Bpng->SetState(1);
  dialog->BpngTransparentBackground =
      own(CreateButton("Transparent background", 40, 34, 220, 22, g, BUTTON_CHECKBOX));
  dialog->Bjpg = own(CreateButton("JPG", 20, 66, 50, 22, g, BUTTON_RADIO));
  CreateLabel("Quality: ", 40, 92, 50, 22, g, LABEL_RIGHT);
  dialog->BjpgLevelSpinner = CreateSpinner(90, 90, 130, 22, g, 2, dialog);
  SetSpinnerRange(dialog->BjpgLevelSpinner, 1, 100, 0);
  SetSpinnerValue(dialog->BjpgLevelSpinner, kDefaultQuality);
  const int32_t lineW = g->ClientWidth() - 10;
  CreateLabel("", (g->ClientWidth() - lineW) / 2, 127, lineW, 2, g, LABEL_SEPARATOR);
  CreateLabel("Width:", 20, 137, 50, 20, g, LABEL_RIGHT);
  dialog->TFwidth = own(CreateTextField(75, 137, 60, 22, g));
  CreateLabel("Height:", 145, 137, 60, 22, g, LABEL_RIGHT);
  dialog->TFheight = own(CreateTextField(210, 137, 60, 22, g));
  CreateLabel("Scale:", 20, 169, 50, 22, g, LABEL_RIGHT);
  dialog->TFscale = own(CreateTextField(75, 169, 60, 22, g));
  CreateLabel("%", 135, 169, 15, 22, g);
  const int32_t buttonsY = 10 + groupH + 15;
  dialog->Bsave = own(CreateButton("Save As", w / 3 - 37, buttonsY, 75, 22, panel, BUTTON_OK));
  dialog->Bcancel =
      own(CreateButton("Cancel", 2 * w / 3 - 37, buttonsY, 75, 22, panel, BUTTON_CANCEL));
  return dialog;
}

int32_t TGGexportBoard::UpdateGadgets() {
  const bool board = ActiveBoard && ActiveBoard->PP;
  // At least 1, because ShowSizes divides by it; the height below is kept above 0 for the ratio in
  // the same way.
  boardWidth_ = board ? std::max(1, ActiveBoard->PP->width) : 1;
  widthNew = boardWidth_;
  heightNew = board ? std::max(1, ActiveBoard->PP->height) : 1;
  // Taken once per refresh from the board itself. Later edits derive from this value and not from
  // the rounded sizes, so rounding does not build up over several edits.
  ratio = static_cast<double>(widthNew) / heightNew;
  ShowSizes();
  return 0;
}

void TGGexportBoard::ShowSizes() {
  if (TFwidth) TFwidth->SetText(std::to_string(widthNew));
  if (TFheight) TFheight->SetText(std::to_string(heightNew));
  if (TFscale)
    TFscale->SetText(
        std::to_string(RoundToInt(static_cast<float>(widthNew * 100.0 / boardWidth_))));
}

// When the derived side leaves the range, it is clamped and the requested side is worked out again
// from it. With a limit of 10000 and ratio 0.5, width 8000 would need height 16000, so the result
// is 5000 by 10000 and false. At ratio 400, width 1 gives a height that rounds to 0, so the result
// is 400 by 1 and still true.
bool TGGexportBoard::SetSide(int64_t side, bool byHeight) {
  int32_t& mine = byHeight ? heightNew : widthNew;
  int32_t& other = byHeight ? widthNew : heightNew;
  // Only the upper limit counts here: a side of 0 or less is raised to 1 without a message.
  bool fits = side <= PanelMaxSize;
  mine = ClampSide(side);
  const int64_t derived = Derived(mine, ratio, byHeight);
  if (derived > PanelMaxSize || derived < 1) {
    fits = fits && derived <= PanelMaxSize;
    other = ClampSide(derived);
    mine = ClampSide(Derived(other, ratio, !byHeight));
  } else {
    other = static_cast<int32_t>(derived);
  }
  return fits;
}

int32_t TGGexportBoard::Transparent() const {
  // The box keeps its state when JPG is chosen, so the PNG button is checked as well.
  return Bpng && Bpng->State() == 1 && BpngTransparentBackground &&
                 BpngTransparentBackground->State() == 1
             ? 1
             : 0;
}

int32_t TGGexportBoard::JpegQuality() const {
  if (!BjpgLevelSpinner) return kDefaultQuality;
  return std::clamp(static_cast<int32_t>(std::lround(SpinnerValue(BjpgLevelSpinner))), 1, 100);
}

int32_t TGGexportBoard::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == Bpng || source == Bjpg) {
    // The handler sets both radio buttons itself, so exactly one of them is on after a click.
    Bpng->SetState(source == Bpng ? 1 : 0);
    Bjpg->SetState(source == Bjpg ? 1 : 0);
  } else if (source == TFwidth || source == TFheight || source == TFscale) {
    int64_t side = 0;
    // A scale is turned into a width, so only the height field sets this.
    bool byHeight = source == TFheight;
    if (source == TFscale) {
      // A scale below 1 counts as 1. The width it gives is cut to a whole number: 50 percent of
      // 1001 is 500.5 and becomes 500.
      const int64_t scale = std::max(1, DecimalTextToInt(TFscale->Text()));
      // Clamped before multiplying, so a huge scale cannot overflow.
      side = static_cast<int64_t>(static_cast<float>(
          boardWidth_ * static_cast<double>(std::min<int64_t>(scale, 100000)) / 100));
    } else {
      side = DecimalTextToInt((byHeight ? TFheight : TFwidth)->Text());
    }
    const bool fits = SetSide(side, byHeight);
    // The fields are rewritten before the message, so they already show the reduced sizes when it
    // appears.
    ShowSizes();
    if (!fits) Notify("Maximum size is " + std::to_string(PanelMaxSize) + " pixels!");
  } else if (source == Bsave) {
    const bool png = Bpng && Bpng->State() == 1;
    std::string start;
    // A board with a path proposes that path without its extension, because the export adds its
    // own; otherwise the proposal is made from the board's name.
    if (ActiveBoard && !ActiveBoard->path.empty())
      start = StripExtension(ActiveBoard->path);
    else
      start = ProposedSavePath(ActiveBoard ? ActiveBoard->name : std::string());
    TSaveRequest request;
    request.title = "Export image";
    request.filterName = png ? "PNG Image File" : "JPG Image File";
    request.extensions =
        png ? std::vector<std::string>{"png"} : std::vector<std::string>{"jpg", "jpeg"};
    request.appendExtension = true;
    // An empty result leaves no export waiting, but the window closes all the same.
    const std::string path = RequestSavePath(request, start);
    (png ? ExportPNGPath : ExportJPEGPath) = path;
    // Held weakly, so a waiting export does not keep a closed board alive.
    Board = ActiveBoard;
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  } else if (source == Bcancel) {
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}
