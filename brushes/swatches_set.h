// A swatch set: a named list of colours for the Colors window's swatch grid
// (column after column, six rows a column), saved as a "swatches" preset in
// the swatch presets folder. The sets, the one on show and the set of
// recently used colours ("dynamic") are globals here.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_item.h"

class TSwatchesSet : public TListItem {
 public:
  std::vector<int32_t> colors;  // packed, red in bits 0-7, alpha in 24-31

  TSwatchesSet* Make(const std::string& setName);
  // Whole columns of six only: a last group of fewer colours is not written.
  // Null stream: the set's own file. 1, or -1 when it cannot be written.
  int32_t SaveParameters(TStream* stream) override;
  // Null stream: the set's own file, which must open with "swatches"
  // (else 0 and nothing changes). The colours come back opaque.
  virtual int32_t LoadParameters(TStream* stream);
  // The file takes the new name first; the set only when that worked (an
  // existing file of that name is never replaced).
  int32_t Rename(const std::string& newName) override;
  std::string PresetPath() const;
};

using TSwatchesSetRef = std::shared_ptr<TSwatchesSet>;

extern std::list<TSwatchesSetRef> SwatchesSets;
extern TSwatchesSetRef CurrentSwatchesSet;
extern TSwatchesSetRef DynamicSwatchesSet;
