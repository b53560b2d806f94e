/*
 * Keeps a board's place and scale on the canvas together with its list of panels, and passes
 * camera moves and resizing on to the picture panels. PP holds the board's size in unscaled
 * pixels, while x, y, w and h are canvas values, so w is PP->width times scale. The zoom methods
 * work out a relative change, send it through TransformCamera, then drop the tile images and
 * refresh the composites. New panels go through AddPanel, except a pasted one, which is read from
 * the clipboard file. Make has to come first, since the rest relies on PP.
 */
#include "document/board.h"

#include <algorithm>
#include <cmath>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board_parameters.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/snap_system.h"
#include "document/temp_data_file.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "foundation/list_item.h"
#include "foundation/numbers.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/start_up_limits.h"

TBoardRef ActiveBoard;
std::list<TBoardRef> OpenBoards;
std::shared_ptr<TSnapSystem> SnapSystem;
// -1 means not chosen yet; InitCurrentFontSize replaces it once, and later boards keep the size
// then in use.
int32_t CurrentFontSize = -1;
// In unscaled board pixels: Resize divides by scale before comparing with it.
int32_t PanelMinSize = 50;
int32_t BoardResizing = 0;

// Later calls do nothing, so boards already in OpenBoards and the snap system in use survive them.
void InitBoards() {
  static bool done = false;
  if (done) return;
  done = true;
  OpenBoards.clear();
  SnapSystem = std::make_shared<TSnapSystem>();
}

namespace {

// Visits picture panels in list order and passes over other elements. The list is being iterated
// meanwhile, so visit must not remove panels from it.
template <class Visit>
void ForEachPanel(const TBoard& board, Visit visit) {
  for (const auto& element : *board.Panels)
    if (auto panel = std::dynamic_pointer_cast<TPicturePanel>(element)) visit(*panel);
}

}  // namespace

// PP is set before anything that reads it, and ZoomFit comes last because it scales the w and h
// set here.
TBoard* TBoard::Make(const std::shared_ptr<TBoardParameters>& parameters) {
  PP = parameters;
  name = "New Board";
  w = PP->width;
  h = PP->height;
  ScaledPixmapTileSize = scale * pixmapTileSize;
  InitCurrentFontSize();
  SetActiveElements();
  ZoomFit();
  return this;
}

int32_t TBoard::InitCurrentFontSize() {
  if (CurrentFontSize != -1) return 0;
  const int32_t m = std::max(PP->width, PP->height);
  // The longer side decides, and each limit belongs to the next size up: a board of 3000 by 1800
  // gets 37, one of 2999 gets 25.
  CurrentFontSize = m < 2000 ? 17 : m < 3000 ? 25 : m < 4000 ? 37 : m < 5000 ? 50 : 60;
  return 0;
}

// The stored selection is used only while that element is still alive; otherwise the last panel in
// the list is selected. An empty board ends with nothing chosen here.
int32_t TBoard::SetActiveElements() {
  ClearActiveElements();
  if (TLayerElementRef stored = ElementSelectedStored.lock()) {
    ChangeSelectedElementHook(stored.get());
  } else if (!Panels->empty()) {
    ChangeSelectedElementHook(Panels->back().get());
  }
  return 0;
}

// Only forgets the node pointers and the expanded state down to layers and group items; no node is
// deleted here.
int32_t TBoard::ResetGuiNodes() {
  auto reset = [](TLayerElement& element) {
    element.Node = nullptr;
    element.nodeExpanded = 0;
  };
  ForEachPanel(*this, [&](TPicturePanel& panel) {
    reset(panel);
    for (const auto& group : *panel.LayersGroups) {
      reset(*group);
      if (auto* layers = dynamic_cast<TSuperLayersGroup*>(group.get()))
        for (const auto& layer : *layers->Layers) reset(*layer);
    }
    for (const TElementListRef& list :
         {panel.PosesGroups, panel.PerspectivesGroups, panel.TextsGroups})
      for (const auto& element : *list) {
        reset(*element);
        if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get()))
          for (const auto& item : *group->Items()) reset(*item);
      }
  });
  return 0;
}

// Call after PP has changed. The size is rebuilt from PP and the current scale rather than
// adjusted from the old w and h, so no rounding builds up.
int32_t TBoard::UpdateParameters() {
  w = PP->width * scale;
  h = PP->height * scale;
  PP->Update_();
  ZoomFit();
  return 0;
}

std::shared_ptr<TPicturePanel> TBoard::AddPanel(double px, double py, double pw, double ph,
                                                int32_t flags) {
  // A width of -1 asks for a default size centred on the board; the position and height passed in
  // are then ignored.
  if (pw == -1) {
    if (PP->nPanelsHorizontal > 1 && PP->nPanelsVertical > 1) {
      // The gaps lie only between panels: a safe area 1000 wide with 3 panels and a spacing of 20
      // gives (1000 - 40) / 3 = 320.
      pw = static_cast<double>(PP->wSafeArea -
                               PP->panelsSpacingHorizontal * (PP->nPanelsHorizontal - 1)) /
           PP->nPanelsHorizontal;
      ph = static_cast<double>(PP->hSafeArea -
                               PP->panelsSpacingVertical * (PP->nPanelsVertical - 1)) /
           PP->nPanelsVertical;
    } else {
      pw = PP->width / 2;
      ph = PP->height / 2;
    }
    // The default size was worked out in unscaled pixels, while the panel takes canvas values.
    pw *= scale;
    ph *= scale;
    px = x + (w - pw) / 2;
    py = y + (h - ph) / 2;
  }
  auto panel = std::make_shared<TPicturePanel>();
  panel->Make(this, px, py, pw, ph);
  // The number is used up by every panel added, so removing one does not free its name.
  panel->name = (TemplatePanel ? TemplatePanel->name : std::string("Panel")) + " " +
                std::to_string(idNamePanel++);
  Panels->push_back(panel);
  if (flags & ADD_PANEL_UNDO) SetUndoAddElement(panel, Panels);
  if (flags & ADD_PANEL_COMPOSITE) panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  ChangeSelectedElementHook(panel.get());
  return panel;
}

std::shared_ptr<TPicturePanel> TBoard::MakePanelFromPixmap(double px, double py, double pw,
                                                           double ph, const TPixmapRef& pixmap,
                                                           int32_t flags, int32_t dx, int32_t dy) {
  // Added with no flags, so undo and compositing wait until the layer has its pixels; otherwise
  // both would work on an empty panel.
  auto panel = AddPanel(px, py, pw, ph, 0);
  auto group = panel->AddLayersGroup(0, 0);
  auto layer = group->AddNewBitmapLayer(0);
  // The distance from the board's corner is taken back to unscaled pixels while the corner stays
  // put: x = 100, panel->x = 300 and scale 0.5 give 100 + 200 / 0.5 = 500, less dx.
  layer->CoverPastePixmapOnEmptyTiles(pixmap, x + (panel->x - x) / scale - dx,
                                      y + (panel->y - y) / scale - dy);
  layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  layer->GetMemoryUsage();
  if (flags & ADD_PANEL_UNDO) SetUndoAddElement(panel, Panels);
  if (flags & ADD_PANEL_COMPOSITE) panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  return panel;
}

// Needs a plain bitmap layer and a selection with pixels on that layer's own panel. It returns 0
// whether or not a panel was made.
int32_t TBoard::MakePanelFromLayerSelection() {
  std::shared_ptr<TBitmapLayer> layer = ActiveBitmapLayer;
  if (!layer || layer->HoldsSplines() || !Selection || Selection->Tiles.empty() ||
      !Selection->MPixmap || Selection->GetPanel() != layer->GetPanel())
    return 0;
  auto* panel = dynamic_cast<TPicturePanel*>(layer->GetPanel());
  if (!panel) return 0;
  // How far the selection starts inside its tile. A selection 10 pixels into a tile moves the new
  // panel 10 further, and the same 10 is subtracted when the pixels are pasted.
  const int32_t sx = Selection->x % pixmapTileSize, sy = Selection->y % pixmapTileSize;
  const int32_t sw = Selection->MPixmap->width, sh = Selection->MPixmap->height;
  int32_t ox = 0, oy = 0;
  TPixmapRef pixmap = layer->MakePixmapForTransform(ox, oy, nullptr, 8);
  if (!pixmap || !pixmap->pixels) return 0;
  if (layer->format == PF_A8 && layer->tileSizeFactor == 2) {
    // A hi-res layer's pixels at panel size, black with the averaged alpha.
    TPixmapRef half = CreatePixmapSafe(pixmap->width / 2, pixmap->height / 2, PF_RGBA8888,
                                       "TBoard/MakePanelFromLayerSelection");
    if (!half->pixels) return 0;
    pixmap = HalveApixmapToRGBA(pixmap, 0, half);
    // The offset is in the layer's own pixels, so it halves along with them: 130 becomes 65.
    ox /= 2;
    oy /= 2;
  }
  MakePanelFromPixmap(panel->xBitmapGrid + (ox + sx) * scale,
                      panel->yBitmapGrid + (oy + sy) * scale, sw * scale, sh * scale, pixmap,
                      ADD_PANEL_UNDO | ADD_PANEL_COMPOSITE, sx, sy);
  UpdateGUIHook(nullptr, 0);
  return 0;
}

// CPelement only tells that a panel was copied; its content is read from the clipboard file. Null
// is returned when the element is something else or the file cannot be read.
TLayerElementRef TBoard::CPpaste(int32_t flag) {
  if (!dynamic_cast<TPicturePanel*>(CPelement.get())) return nullptr;
  PointerShapeCallback(3);
  // Every failure after the pointer change leaves through here, so the busy pointer does not stay
  // on.
  auto fail = [](const std::string& message) {
    Notify(message);
    PointerShapeCallback(0);
    return nullptr;
  };
  TStreamRef stream = OpenReadStream(TempDataFilePath("cp"));
  if (!stream) return fail("Stream=null for TBoard/CPpaste!");
  const bool header = stream->ReadChars(4) == TempFileSignature &&
                      stream->ReadInt() == TempFileVersion && !stream->Failed();
  auto panel = std::make_shared<TPicturePanel>();
  panel->Board = std::dynamic_pointer_cast<TSuperBoard>(weak_from_this().lock());
  TChunkReader reader(*stream, "Load panel");
  if (!header || panel->Load(reader, 1) != 1) {
    stream->Close();
    panel->DeleteData();
    return fail("Load CP Data error for TBoard/CPpaste!");
  }
  stream->Close();
  std::string pasted = panel->name;
  // All earlier suffixes go before one is added, so "Panel 3 copy copy" becomes "Panel 3 copy".
  // The text is removed anywhere in the name: "A copy B" turns into "A B copy".
  for (size_t at; (at = pasted.find(" copy")) != std::string::npos;) pasted.erase(at, 5);
  panel->name = pasted + " copy";
  panel->ScaleToStoredBoardScale(0);
  if (ActivePanel) {
    ListInsertObjectAfter(*Panels, TLayerElementRef(panel), ActivePanel.get());
  } else {
    Panels->push_back(panel);
  }
  if (flag == 1) SetUndoAddElement(panel, Panels);
  for (const auto& groupElement : *panel->LayersGroups)
    if (auto* group = dynamic_cast<TSuperLayersGroup*>(groupElement.get()))
      for (const auto& element : *group->Layers)
        if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get());
            layer && layer->HoldsSplines()) {
          // The splines are recomputed before their tiles are rendered, and the one-colour pass
          // runs last because it has to judge the finished tiles.
          layer->RecalculateSplines();
          layer->UpdatePixmapTiles(nullptr, 0);
          layer->SetOneColorPixmapsAndDeleteEmptyTiles();
        }
  ChangeSelectedElementHook(panel.get());
  SetStatusTextLeft("");
  PointerShapeCallback(0);
  return panel;
}

// ---- zoom and camera ----

int32_t TBoard::ZoomIn() {
  // Moves to the next step above, also from a zoom between steps. The lower end of each interval
  // is included, so with neighbouring steps 50 and 100 both 50 and 75 go to 100.
  if (zoom >= ZoomSteps.back()) return 0;
  if (zoom < ZoomSteps.front()) {
    zoom = ZoomSteps.front();
  } else {
    for (size_t i = 0; i + 1 < ZoomSteps.size(); i++)
      if (ZoomSteps[i] <= zoom && zoom < ZoomSteps[i + 1]) {
        zoom = ZoomSteps[i + 1];
        break;
      }
  }
  return Zoom_();
}

// The mirror of ZoomIn: here the upper end is included, so with neighbouring steps 50 and 100 both
// 75 and 100 go to 50.
int32_t TBoard::ZoomOut() {
  if (zoom <= ZoomSteps.front()) return 0;
  if (zoom > ZoomSteps.back()) {
    zoom = ZoomSteps.back();
  } else {
    for (size_t i = 1; i < ZoomSteps.size(); i++)
      if (ZoomSteps[i - 1] < zoom && zoom <= ZoomSteps[i]) {
        zoom = ZoomSteps[i - 1];
        break;
      }
  }
  return Zoom_();
}

int32_t TBoard::ZoomRealSize() {
  zoom = 100;
  return Zoom_();
}

// Brings the board to the percentage in zoom while the board point at the canvas centre stays
// there. The change is relative to the present width: PP->width 1000, w 500 and zoom 75 give s =
// (750 - 500) / 500 = 0.5.
int32_t TBoard::Zoom_() {
  const double s = (PP->width * static_cast<double>(zoom) / 100 - w) / w;
  const int32_t cx = static_cast<int32_t>(CanvasWidth / 2 - x);
  const int32_t cy = static_cast<int32_t>(CanvasHeight / 2 - y);
  TransformCamera(x, y, 0, 0, 0, s);
  // Scaling left x alone, so the centre point has drifted. With a canvas 800 wide, x = 100 and s =
  // 0.5, cx is 300, the point lands at 100 + 450 = 550, and the board moves back by 150.
  const double tx = x + cx * (1 + s) - CanvasWidth / 2;
  const double ty = y + cy * (1 + s) - CanvasHeight / 2;
  TransformCamera(x, y, -tx, -ty, 0, 0);
  DeleteTileImagesHook();
  UpdateCompositeTilesOnTransformCamera(1);
  return 0;
}

int32_t TBoard::ZoomFit() {
  const int32_t areaWidth = static_cast<int32_t>(CanvasWidth * 0.7f);
  const int32_t areaHeight = CanvasHeight - 20;
  // No canvas yet (before the window, in tests): nothing to fit into.
  if (areaWidth < 1 || areaHeight < 1) return 0;
  // The tighter direction wins. A board of 1000 by 500 in an area of 700 by 500 gives 0 for the
  // height and -0.3 for the width, so it shrinks by 0.3.
  const double s = std::min((areaHeight - h) / h, (areaWidth - w) / w);
  if (s != 0) {
    // Fitting does not enlarge beyond scale 1: when the result would be 1.2, the board keeps its
    // present scale and is only centred.
    if (!(scale * (1 + s) > 1)) TransformCamera(x, y, 0, 0, 0, s);
    zoom = static_cast<int32_t>(scale * 100);
  }
  const double tx = x + w / 2 - CanvasWidth / 2;
  const double ty = y + h / 2 - CanvasHeight / 2;
  TransformCamera(x, y, -tx, -ty, 0, 0);
  DeleteTileImagesHook();
  UpdateCompositeTilesOnTransformCamera(1);
  return 0;
}

// s is a relative change: 0 keeps the size, 0.5 makes it half as large again. The board itself
// only moves by dx and dy; the centre and angle go to the panels. cx and cy are copies, so a
// caller passing x and y gives the panels the position from before the move.
int32_t TBoard::TransformCamera(double cx, double cy, double dx, double dy, double angle,
                                double s) {
  x += dx;
  y += dy;
  w *= 1 + s;
  h *= 1 + s;
  scale *= 1 + s;
  zoom = RoundToInt(static_cast<float>(100 * scale));
  // The panels re-centre their tile grids with the new tile size.
  ScaledPixmapTileSize = scale * pixmapTileSize;
  ForEachPanel(*this, [&](TPicturePanel& panel) {
    panel.TransformFrame(cx, cy, dx, dy, angle, s, s);
    panel.TransformVectorContent(cx, cy, dx, dy, angle, s, 0);
  });
  return 0;
}

int32_t TBoard::UpdateCompositeTilesOnTransformCamera(int32_t flag) {
  ForEachPanel(*this,
               [&](TPicturePanel& panel) { panel.UpdateCompositeTilesOnTransformCamera(flag); });
  return 0;
}

// Panels are resized while PP still holds the old board size; PP and the board's own w and h
// follow afterwards. The factors are relative, so going from 1000 to 1500 gives sx = 0.5.
int32_t TBoard::Resize(int32_t newWidth, int32_t newHeight) {
  UndoManager->Reset();
  const double w0 = PP->width, h0 = PP->height;
  const double sx = (newWidth - w0) / w0, sy = (newHeight - h0) / h0;
  const double d0 = std::sqrt(w0 * w0 + h0 * h0);
  const double d1 = std::sqrt(static_cast<double>(newWidth) * newWidth +
                              static_cast<double>(newHeight) * newHeight);
  // Fonts have one size for both directions, so they follow the diagonal: 300 by 400 to 600 by 800
  // takes it from 500 to 1000, and sd is 1.
  const double sd = (d1 - d0) / d0;
  BoardResizing = 1;
  ForEachPanel(*this, [&](TPicturePanel& panel) {
    // Taken back to unscaled pixels before the minimum applies: a panel 200 wide at scale 0.5 with
    // sx = 0.5 becomes 200 * 1.5 / 0.5 = 600.
    const double pw = std::max(panel.w * (1 + sx) / scale, static_cast<double>(PanelMinSize));
    const double ph = std::max(panel.h * (1 + sy) / scale, static_cast<double>(PanelMinSize));
    const double ox = panel.x - x, oy = panel.y - y;
    panel.Resize(pw, ph, 0);
    // First undoes any shift that Resize gave the panel's corner relative to the board, then the
    // second move stretches that offset: 200 with sx = 0.5 moves by 100. Both are cut to whole
    // pixels.
    panel.Translate(static_cast<int32_t>(ox - (panel.x - x)),
                    static_cast<int32_t>(oy - (panel.y - y)));
    panel.Translate(static_cast<int32_t>((panel.x - x) * sx),
                    static_cast<int32_t>((panel.y - y) * sy));
    panel.ResizeTextFonts(sd, PanelBuffer.get());
    // The arena is rewound after each panel, so the space used for one panel's texts is free for
    // the next.
    PanelBuffer->ResetPosition();
  });
  CurrentFontSize = RoundToInt(static_cast<float>(CurrentFontSize * (1 + sd)));
  // A size outside the range falls back to the default instead of the nearest limit; MaxFontSize
  // itself already counts as outside.
  if (CurrentFontSize < MinFontSize || CurrentFontSize >= MaxFontSize)
    CurrentFontSize = DefaultFontSize;
  RefreshUsedFontsHook(this);
  PP->width = newWidth;
  PP->height = newHeight;
  // Cuts toward zero: 33 * 1.5 = 49.5 is stored as 49.
  auto times = [](int32_t& v, double f) { v = static_cast<int32_t>(v * f); };
  for (int32_t* v : {&PP->xTrimArea, &PP->wTrimArea, &PP->xSafeArea, &PP->wSafeArea,
                     &PP->panelsSpacingHorizontal})
    times(*v, 1 + sx);
  for (int32_t* v :
       {&PP->yTrimArea, &PP->hTrimArea, &PP->ySafeArea, &PP->hSafeArea, &PP->panelsSpacingVertical})
    times(*v, 1 + sy);
  w *= 1 + sx;
  h *= 1 + sy;
  RefreshSideWindowsHook();
  BoardResizing = 0;
  return 0;
}

// The edges do not count as inside. Where panels overlap, the one latest in the list wins, and a
// click beside all of them leaves the selection as it was.
int32_t TBoard::GetActivePanel() {
  if (Mouse.h1 <= 0) return 0;
  TPicturePanel* hit = nullptr;
  ForEachPanel(*this, [&](TPicturePanel& panel) {
    if (Mouse.xP > panel.x && Mouse.xP < panel.x + panel.w && Mouse.yP > panel.y &&
        Mouse.yP < panel.y + panel.h)
      hit = &panel;
  });
  if (hit) ChangeSelectedElementHook(hit);
  return 0;
}

// Goes by the tile size of the groups, so a hi-res group counts even without layers.
int32_t TBoard::ContainHiresLayers() {
  for (const auto& element : *Panels)
    if (auto* panel = dynamic_cast<TSuperPanel*>(element.get()))
      for (const auto& group : *panel->LayersGroups)
        if (auto* layers = dynamic_cast<TSuperLayersGroup*>(group.get());
            layers && layers->tileSize == pixmapTileSizeHires)
          return 1;
  return 0;
}

// The busy pointer is set once around the whole loop, which is why the panels are told to leave it
// alone.
int32_t TBoard::UpdateCompositeTiles() {
  PointerShapeCallback(3);
  ForEachPanel(*this, [](TPicturePanel& panel) {
    panel.UpdateCompositeTiles(nullptr, COMPOSITE_NO_BUSY_POINTER);
  });
  PointerShapeCallback(0);
  return 0;
}

// The panels stay in the list after their data is deleted.
int32_t TBoard::DeleteData() {
  TSuperBoard::DeleteData();
  for (const auto& panel : *Panels) panel->DeleteData();
  return 0;
}

int32_t TBoard::DeleteNodes() {
  for (const auto& panel : *Panels) panel->DeleteNodes();
  Node = nullptr;
  return 0;
}
