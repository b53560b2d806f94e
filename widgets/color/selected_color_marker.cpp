/*
 * Shows the shared primary and secondary painting colours as two overlapping squares and turns
 * presses into a swap or a choice of colour. Make builds the panels but draws no squares, so
 * Update has to run before they appear and again when a colour changes elsewhere. OnEvent changes
 * the colours or ActivatedColor first and reports afterwards, so the owner reads the new state.
 */
#include "widgets/color/selected_color_marker.h"

#include <utility>

#include "brushes/painting_colors.h"
#include "raster/pixmap_utilities.h"
#include "widgets/base/paste_pixmap.h"

std::shared_ptr<TSelectedColorMarker> TSelectedColorMarker::Make(
    int32_t x, int32_t y, int32_t wColorRectangle, int32_t hColorRectangle, TGadget* group,
    const TPixmapRef& swapPixmap, const TObjectRef& owner) {
  auto m = std::make_shared<TSelectedColorMarker>();
  m->wColorRectangle = wColorRectangle;
  m->hColorRectangle = hColorRectangle;
  const int32_t swapW = swapPixmap ? swapPixmap->width : 0;
  const int32_t swapH = swapPixmap ? swapPixmap->height : 0;
  const int32_t mainW = static_cast<int32_t>(1.5 * wColorRectangle);
  // Squares 20 wide need 30 pixels for the half-width offset; the panel adds a 2-pixel gap and the
  // swap picture's width, which is 0 without a picture.
  const int32_t w = static_cast<int32_t>(1.5 * wColorRectangle + 2 + swapW);
  const int32_t h = hColorRectangle + 2;
  m->Panel = CreatePanel(x, y, w, h, group);
  m->SetInner(m->Panel, owner);
  m->MainArea = CreatePanel(0, 0, mainW, h, m->Panel.get(), PANEL_ACTIVE);
  m->MainArea->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED);
  m->Bswap = CreatePanel(w - swapW, (h - swapH) / 2, swapW, swapH, m->Panel.get(), PANEL_ACTIVE);
  m->Bswap->SetPixmap(swapPixmap);
  m->ActivatedColor = PrimaryColor;
  m->RegisterHook();
  return m;
}

namespace {

// One colour square: the colour (or the chess pattern of a transparent
// colour) inside a black frame with a white ring.
TPixmapRef ColorSquare(const TColorRef& color, int32_t w, int32_t h) {
  const TColor c = color ? *color : TColor::Create(0, 0, 0, 0);
  TPixmapRef square = MakeColorPixmap(w, h, c.R, c.G, c.B, c.alpha, nullptr);
  DrawPixmapFrame(square, 2);
  return square;
}

}  // namespace

TPixmapRef TSelectedColorMarker::MakeMainAreaPixmap() const {
  TPixmapRef pixmap =
      TPixmap::Create(std::max(MainArea->Width(), 1), std::max(MainArea->Height(), 1), PF_RGBA8888);
  if (!pixmap->pixels) return pixmap;
  pixmap->ClearPixels(0);
  // The secondary square goes first so that the primary covers the overlap: at width 20 they span
  // x 10 to 29 and 0 to 19.
  PastePixmap(pixmap, ColorSquare(SecondaryColor, wColorRectangle, hColorRectangle),
              wColorRectangle / 2, 0);
  PastePixmap(pixmap, ColorSquare(PrimaryColor, wColorRectangle, hColorRectangle), 0, 2);
  return pixmap;
}

void TSelectedColorMarker::Update() {
  MainArea->SetPixmap(MakeMainAreaPixmap());
}

TEventRef TSelectedColorMarker::OnEvent(const TEventRef& event) {
  if (event->id != EVENT_MOUSE_DOWN) return event;
  if (From(event, Bswap)) {
    // ActivatedColor is left alone and still refers to the colour object it had before the swap.
    std::swap(PrimaryColor, SecondaryColor);
    Update();
    Report(0, nullptr);
    return nullptr;
  }
  if (From(event, MainArea)) {
    ActivatedColor = event->x < wColorRectangle ? PrimaryColor : SecondaryColor;
    Report(0, nullptr);
    return nullptr;
  }
  return event;
}
