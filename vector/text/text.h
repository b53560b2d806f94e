// TText: a block of lettering on a panel: a UTF-16 text whose every unit
// carries its own font, size and colour, broken into rows at line feeds,
// each row rendered through FreeType, the rows stacked centred and the
// result cut into pool tiles drawn at the board's scale around (x, y).
// The panel re-places it from its stored panel offsets when the view
// changes; the group, its chunks and the undo records are beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/panel_element_group.h"
#include "vector/text/composed_tiles.h"
#include "vector/text/text_character.h"
#include "vector/text/text_line.h"

class TTextsGroup;
class TPixmapBuffer;

inline constexpr const char* TextChunkSignature = "text";
inline constexpr const char* CharactersChunkSignature = "sdcp";

class TText : public TPanelGroupItem {
 public:
  std::weak_ptr<TTextsGroup> TextsGroup;
  std::u16string text;
  std::vector<TTCharacterRef> Characters;
  std::vector<TTLine> Lines;
  double dyFactor = 1.0;
  int32_t heightEmptyLine = 0;
  double x = 0, y = 0;
  std::shared_ptr<TComposedTiles> ComposedTiles;
  double dxPanel = 0, dyPanel = 0;
  double scaleBoard = 0;

  ~TText() override;

  TText* Make(TTextsGroup* group, double px, double py);
  int32_t UpdatePositionInsidePanel();
  int32_t TransformToStoredPanelPosition() override;
  // Copy in the group; rendered (PanelBuffer, rewound) unless bit 0 of
  // noUpdate is set.
  std::shared_ptr<TText> Copy(TTextsGroup* group, int32_t noUpdate);
  // Text, characters and both row values of the source, rendered.
  int32_t CopyTextOnly(const TText& source);
  int32_t Save(TChunkWriter& writer);
  // 0, or -1 with LoadErrorMessage set.
  int32_t Load(TChunkReader& reader);
  int32_t Resize(double delta, TPixmapBuffer* buffer);
  int32_t Update(TPixmapBuffer* buffer);
  // Update, then the buffer rewound to where it was.
  int32_t Render(TPixmapBuffer* buffer);
  // Replaces the text keeping the styles of the unchanged start and end;
  // new units take the current font, size and colour.
  int32_t SetText(const std::u16string& newText, TPixmapBuffer* buffer);
  int32_t UpdateLines(TPixmapBuffer* buffer);
  int32_t UpdateSelection(int32_t start, int32_t count, TPixmapBuffer* buffer);
  int32_t MakePixmap(TPixmapBuffer* buffer);
  // The rows stacked into one cleared RGBA pixmap from the buffer; null
  // when they measure 0 either way.
  TPixmapRef StackRows(TPixmapBuffer* buffer) const;
  int32_t Different(const TText& other) const;
  int32_t Draw();
  // Alpha-pastes the rendered image onto a flattened page, centred on the
  // text's page position.
  int32_t PasteOnPage(const TPixmapRef& page, double boardX, double boardY, double boardScale);

  TPanelElementsGroup* GetGroup() override;
  int32_t UpdateOnSelect(TPixmapBuffer* buffer) override;
  // Its image at `factor` times its size: the composed tiles read back, or
  // at another factor rendered from a resized copy; null without tiles.
  TPixmapRef MakeExportImage(double factor, TPixmapBuffer* buffer, double& tx, double& ty) override;
  int32_t MakeCPelement() override;
  int64_t GetMemoryUsage() override;
  int32_t DeleteData() override;

  TTextsGroup* GetTextsGroup() const;
  TSuperPanel* GetPanel() const;
};

using TTextRef = std::shared_ptr<TText>;

// The text of new texts.
extern const std::u16string DefaultText;
// The text under the pointer in text mode, or null.
extern std::shared_ptr<TText> TextMouseOver;
