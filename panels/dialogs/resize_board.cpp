#include "panels/dialogs/resize_board.h"

std::shared_ptr<TGGresizeBoard> GGresizeBoard;

std::shared_ptr<TGGresizeBoard> TGGresizeBoard::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGresizeBoard>(x, y, width, height, parent);
}
