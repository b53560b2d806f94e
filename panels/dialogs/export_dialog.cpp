#include "panels/dialogs/export_dialog.h"

std::shared_ptr<TGGexportBoard> GGexportBoard;

std::shared_ptr<TGGexportBoard> TGGexportBoard::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGexportBoard>(x, y, width, height, parent);
}
