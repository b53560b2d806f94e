/*
 * Takes the primary colour from under the pen while the button is held. Logic limits the rate,
 * chooses between the whole page and the working layer, and announces a colour change only if the
 * packed value differs afterwards. Both pick methods write straight into PrimaryColor and turn
 * canvas positions into panel pixels with the board's scale.
 */
#include "tools/eye_dropper_engine.h"

#include "brushes/digitizer.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/board_parameters.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation/shortcuts.h"
#include "platform/events.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "tools/panel_composite.h"

std::shared_ptr<TEyeDropperEngine> EyeDropperEngine;

int32_t TEyeDropperEngine::Init(const std::shared_ptr<TEyeDropperTool>& tool,
                                const std::shared_ptr<TBaseBitmapLayer>& layer) {
  EyeDropperTool = tool;
  WorkingLayer = layer;
  FlushKeysBuffered();
  return 0;
}

int32_t TEyeDropperEngine::Logic() {
  if (Mouse.b1 != 1 || !PrimaryColor || !Digitazer) return 0;
  const int64_t now = Millisecs();
  // At most one pick every 200 ms; the time is stored even when the pick then finds nothing.
  if (now - timeStored < 200) return 0;
  timeStored = now;
  const int32_t before = PrimaryColor->RGBA;
  int32_t source = EyeDropperToolSettings ? EyeDropperToolSettings->source : 0;
  // Shift swaps the two sources for as long as it is held: 0 becomes 4, and other values become 0.
  if (ShiftKeyShortcut && ShiftKeyShortcut->IsDown()) source = source == 0 ? 4 : 0;
  if (source == 4)
    PickFromPage();
  else if (source == 0)
    PickFromLayer();
  if (PrimaryColor->RGBA != before) {
    EmitEvent(TEvent::Make(EventColorChanged));
    DebugLine("PrimaryColor R:", PrimaryColor->R, " G:", PrimaryColor->G, " B:", PrimaryColor->B);
  }
  return 0;
}

void TEyeDropperEngine::PickFromPage() {
  TSuperBoard* board = EditedBoard();
  if (!board || board->scale == 0) return;
  const double x = Digitazer->x, y = Digitazer->y;
  // The paper colour is set first as a fallback and remains if no panel has a visible pixel here.
  if (board->x < x && x < board->x + board->w && board->y < y && y < board->y + board->h &&
      board->PP)
    PrimaryColor->SetRGBA(board->PP->ColorPaper.RGBA, 0);
  const double side = pixmapTileSize * board->scale;
  // Panels are searched from the end of the list, and the first one with a visible pixel under the
  // pen wins. A fully transparent pixel lets the search go on to the next panel.
  for (auto it = board->Panels->rbegin(); it != board->Panels->rend(); ++it) {
    auto panel = std::dynamic_pointer_cast<TSuperPanel>(*it);
    if (!panel || panel->hidden) continue;
    if (!(panel->xBitmapGrid < x && x < panel->xBitmapGrid + panel->nTilesX * side &&
          panel->yBitmapGrid < y && y < panel->yBitmapGrid + panel->nTilesY * side))
      continue;
    // With the pen at 150, the grid at 50 and scale 0.5, the panel pixel is 200.
    const int32_t rgba =
        PanelCompositePixel(panel.get(), int32_t((x - panel->xBitmapGrid) / board->scale),
                            int32_t((y - panel->yBitmapGrid) / board->scale), panel == ActivePanel);
    DebugLine("Inside panel: ", panel->name);
    if (rgba != -1 && (uint32_t(rgba) >> 24) > 0) {
      PrimaryColor->SetRGBA(rgba, 0);
      return;
    }
  }
}

void TEyeDropperEngine::PickFromLayer() {
  TSuperBoard* board = EditedBoard();
  if (!WorkingLayer || !ActivePanel || !board || board->scale == 0) return;
  SelectedElement = WorkingLayer;
  int32_t rgba = 0;
  const int32_t status = WorkingLayer->GetPixelRGBA(
      rgba, int32_t((Digitazer->x - ActivePanel->xBitmapGrid) / board->scale),
      int32_t((Digitazer->y - ActivePanel->yBitmapGrid) / board->scale), 0, 1);
  DebugLine("working layer:", WorkingLayer->name, " colorOK:", status);
  // Picking an empty spot keeps red, green and blue and makes the colour transparent, a state in
  // which the bucket does not fill.
  if (status == -1 || (uint32_t(rgba) >> 24) == 0)
    PrimaryColor->Set(PrimaryColor->R, PrimaryColor->G, PrimaryColor->B, 0.0f);
  else
    PrimaryColor->SetRGBA(int32_t(uint32_t(rgba) | 0xFF000000u), 1);
}
