#include "panels/elements/elements_window.h"

std::shared_ptr<TGGtreeView> GGtreeView;
int32_t SaveDeletedElementData = 1;

std::shared_ptr<TGGtreeView> TGGtreeView::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent) {
  return MakeFillingGroup<TGGtreeView>(x, y, width, height, parent);
}

int32_t TGGtreeView::Init() {
  return 0;
}

int32_t TGGtreeView::UpdateTree(int32_t) {
  return 0;
}

int32_t TGGtreeView::MoveNode(TElementNode*, TElementNode*, int32_t) {
  return 0;
}

int32_t TGGtreeView::RemoveNode(TElementNode*, int32_t) {
  return 0;
}

int32_t TGGtreeView::RefreshTree() {
  return 0;
}

int32_t TGGtreeView::TreeNodesMouseOverLogic() {
  return 0;
}
