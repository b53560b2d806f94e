// The toolbar's view section (TGGUview, declared in toolbar.h).
#include <string>
#include <utility>

#include "document/board.h"
#include "document/view_state.h"
#include "foundation/text_format.h"
#include "widgets/base/interface_images.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolbar/toolbar_controls.h"

namespace {

// A zoom list item's extra: the zoom it stands for, as text.
class TZoomItem : public TObject {
 public:
  explicit TZoomItem(std::string z) : text(std::move(z)) {}
  // Digits alone, such as "75" beside the label "75%", because ManageEvent turns this text
  // straight into a number.
  std::string text;
};

int32_t Look(int32_t flag) {
  return flag == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL;
}

// The rotation folded into -180..180, so that the slider's range holds it
// whatever the View menu's quarter turns added up to.
int32_t FoldedRotation(int32_t degrees) {
  // In C++ the remainder keeps the sign of the dividend, so r lies within -359..359 and one
  // correction is enough: 450 gives 90, 270 gives -90, and -270 gives 90. Both 180 and -180 stay
  // as they are.
  int32_t r = degrees % 360;
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r;
}

// The factor is negated, not derived from the flag, so the two stay in step only if they are
// changed together.
void Flip(int32_t& flag, float& mirror) {
  flag = flag == 1 ? 0 : 1;
  mirror = -mirror;
}

void Toggle(int32_t& flag) {
  flag = flag == 1 ? 0 : 1;
}

}  // namespace

std::shared_ptr<TGGUview> TGGUview::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                         TGadget* parent) {
  auto g = std::make_shared<TGGUview>();
  g->Group = CreatePanel(x, y, w, h, parent);
  g->h = h;
  TGadget* panel = g->Group.get();
  // The cell numbers follow the icon strip, not the order on the panel: cell 5 stands before cells
  // 3 and 4.
  const TPixmapRef& strip = PixmapView;
  g->IBpan = MakeToolbarButton(strip, 0, 10, panel, g, "Move Tool");
  g->IBzoomIn = MakeToolbarButton(strip, 1, 44, panel, g, "Zoom In");
  g->IBzoomOut = MakeToolbarButton(strip, 2, 68, panel, g, "Zoom Out");
  g->CBzoom = CreateComboBox(97, ToolbarRowY, 70, 22, panel);
  g->CBzoom->extra = g;
  CreateLabel("rot.:", 177, 5, 40, 20, panel, LABEL_RIGHT);
  g->SRotate = CreateSlider(217, ToolbarRowY, 100, 22, panel, SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
  // One slider step is ten degrees, so -18..18 covers -180..180; ManageEvent multiplies by 10 and
  // ShowRotation divides by it.
  g->SRotate->SetRange(-18, 18);
  g->SRotate->SetValue(0);
  g->SRotate->extra = g;
  g->IBresetRotate = MakeToolbarButton(strip, 5, 317, panel, g, "Reset Rotation");
  g->IBflipHorizontally = MakeToolbarButton(strip, 3, 351, panel, g, "Flip Horizontally");
  g->IBflipVertically = MakeToolbarButton(strip, 4, 375, panel, g, "Flip Vertically");
  MakeToolbarSpacer(409, panel);
  g->IBshowBoardAreasFrames = MakeToolbarButton(strip, 6, 421, panel, g, "Board areas frames");
  g->IBshowBoardGuidesForPanels =
      MakeToolbarButton(strip, 7, 445, panel, g, "Board guides for panels");
  g->IBshowPanelsGuides = MakeToolbarButton(strip, 8, 469, panel, g, "Panels guides");
  g->IBshowPanelsOuterFrame = MakeToolbarButton(strip, 9, 493, panel, g, "Panels outer frame");
  g->IBshowGrid = MakeToolbarButton(strip, 10, 517, panel, g, "Grid");
  MakeToolbarSpacer(551, panel);
  // The width passed in gives way to the one the controls need: the last spacer ends at 553, plus
  // a gap of 10.
  panel->SetShape(x, y, 563, h);
  return g;
}

int32_t TGGUview::ManageEvent(const TEventRef& event) {
  // Without an active board no control of this section acts, not even the toggles that never touch
  // the board.
  if (!ActiveBoard || !event || !event->source) return 0;
  const TObjectRef& source = event->source;
  if (source == IBpan) {
    // Any mode other than "pan" is replaced by it, and a second press leaves "none" rather than
    // the mode that was set before.
    ViewToolMode = ViewToolMode != "pan" ? "pan" : "none";
    SetLook(IBpan, ViewToolMode == "pan" ? TImageButton::ACTIVE : TImageButton::NORMAL);
  } else if (source == IBzoomIn) {
    ActiveBoard->ZoomIn();
    // The zoom box lists the current zoom as its first item, so it has to be rebuilt after a zoom
    // step.
    UpdateGadgets();
  } else if (source == IBzoomOut) {
    ActiveBoard->ZoomOut();
    UpdateGadgets();
  } else if (source == CBzoom) {
    // The index is negative when nothing is selected; the extra is then not asked for and the item
    // stays null.
    const int32_t index = CBzoom->SelectedItem();
    auto item =
        std::dynamic_pointer_cast<TZoomItem>(index >= 0 ? CBzoom->ItemExtra(index) : nullptr);
    // No zoom reads from an item without one (or a broken one): the view
    // stays as it is rather than collapsing to nothing.
    const int32_t zoom = TextToInt(item ? item->text : std::string());
    if (zoom > 0) {
      // Stored before Zoom_() is called, as that call is given no value of its own.
      ActiveBoard->zoom = zoom;
      ActiveBoard->Zoom_();
    }
  } else if (source == SRotate) {
    // Slider position 9 becomes 90 degrees. This replaces the whole rotation, including any turns
    // beyond 180 that ShowRotation had folded.
    ViewRotation = SRotate->Value() * 10;
    ActiveBoard->UpdateCompositeTilesOnTransformCamera(1);
  } else if (source == IBresetRotate) {
    ViewRotation = 0;
    // The slider is set by hand here, since this branch does not go through UpdateGadgets.
    SRotate->SetValue(0);
    ActiveBoard->UpdateCompositeTilesOnTransformCamera(1);
  } else if (source == IBflipHorizontally) {
    // Flag and mirror factor are both changed before the matching Sync call, so whatever it reads
    // is already the new state.
    Flip(ViewFlippedHorizontally, ViewMirrorFactorX);
    SyncFlipHorizontallyToggle();
  } else if (source == IBflipVertically) {
    Flip(ViewFlippedVertically, ViewMirrorFactorY);
    SyncFlipVerticallyToggle();
  } else if (source == IBshowBoardAreasFrames) {
    Toggle(ShowBoardAreasFrames);
    SyncBoardAreasFramesToggle();
  } else if (source == IBshowBoardGuidesForPanels) {
    Toggle(ShowBoardGuidesForPanels);
    SyncBoardGuidesForPanelsToggle();
  } else if (source == IBshowPanelsGuides) {
    Toggle(ShowPanelsGuides);
    SyncPanelsGuidesToggle();
  } else if (source == IBshowPanelsOuterFrame) {
    Toggle(ShowPanelsOuterFrame);
    SyncPanelsOuterFrameToggle();
  } else if (source == IBshowGrid) {
    Toggle(ShowGrid);
    SyncGridToggle();
  }
  return 0;
}

// Brings the controls in line with the view's state and changes none of that state. Apart from the
// zoom list, which needs a board, it also works with no board open.
int32_t TGGUview::UpdateGadgets() {
  SetLook(IBpan, ViewToolMode == "pan" ? TImageButton::ACTIVE : TImageButton::NORMAL);
  if (ActiveBoard && CBzoom) {
    const int32_t z = ActiveBoard->zoom;
    // The list is built anew each time: the current zoom comes first and selected, then the fixed
    // steps without it. At a zoom of 75 the box shows "75%", and a step of 75, if there is one, is
    // not listed twice.
    CBzoom->ClearItems();
    CBzoom->AddItem(std::to_string(z) + "%", GADGETITEM_SELECTED, -1, {},
                    std::make_shared<TZoomItem>(std::to_string(z)));
    for (int32_t step : ZoomSteps)
      if (step != z)
        CBzoom->AddItem(std::to_string(step) + "%", GADGETITEM_NORMAL, -1, {},
                        std::make_shared<TZoomItem>(std::to_string(step)));
  }
  ShowRotation();
  SetLook(IBflipHorizontally, Look(ViewFlippedHorizontally));
  SetLook(IBflipVertically, Look(ViewFlippedVertically));
  SetLook(IBshowBoardAreasFrames, Look(ShowBoardAreasFrames));
  SetLook(IBshowBoardGuidesForPanels, Look(ShowBoardGuidesForPanels));
  SetLook(IBshowPanelsGuides, Look(ShowPanelsGuides));
  SetLook(IBshowPanelsOuterFrame, Look(ShowPanelsOuterFrame));
  SetLook(IBshowGrid, Look(ShowGrid));
  return 0;
}

// Only the slider is folded; ViewRotation keeps its value. 270 folds to -90 and sets the slider to
// -9, and the whole-number division drops a remainder, so 95 shows as 9.
void TGGUview::ShowRotation() {
  if (SRotate) SRotate->SetValue(FoldedRotation(ViewRotation) / 10);
}
