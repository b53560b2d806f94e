// TTextsGroup: the text elements of a panel, in drawing order. It adds and
// pastes texts at the panel's focus, finds the text under the pointer,
// draws, follows the panel's vector-content transforms and font resizing,
// pastes its texts into a flattened page, and is saved as "txgr" (named
// "Texts") holding an int16 count and one "text" chunk per text.
#pragma once

#include <cstdint>
#include <memory>

#include "document/panel_element_group.h"

class TText;

class TTextsGroup : public TPanelElementsGroup {
 public:
  TElementListRef Texts = std::make_shared<TElementList>();

  TPanelGroupKind GroupKind() const override { return TEXTS_GROUP; }
  TElementListRef Items() override { return Texts; }
  TPanelElementsGroup* Make(TSuperPanel* panel) override;
  TPanelElementsGroupRef Copy(TSuperPanel* panel) override;
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  // A new text with DefaultText in the current style at the panel's focus,
  // after the active text; selected.
  std::shared_ptr<TText> AddNewText(int32_t addUndo);
  TLayerElementRef CPpaste(int32_t addUndo) override;
  // TextMouseOver = the last (topmost) text whose image holds the point.
  int32_t GetTextMouseOver(double px, double py);
  int32_t Draw() override;
  int32_t TransformContent(double cx, double cy, double dx, double dy, double angle, double dScale,
                           int32_t mode) override;
  int32_t MirrorContent(double cx, double cy, int32_t kind) override;
  int32_t TransformToStoredPanelPosition() override;
  int32_t ResizeTexts(double factor, TPixmapBuffer* buffer) override;
  int32_t UpdateTexts(TPixmapBuffer* buffer) override;
  int32_t PasteTexts(const TPixmapRef& page, double boardX, double boardY,
                     double boardScale) override;
  int64_t GetMemoryUsage() override;
  int32_t DeleteNodes() override;
  int32_t DeleteData() override;

 private:
  void InsertText(const std::shared_ptr<TText>& text, int32_t addUndo);
};
