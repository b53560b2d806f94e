// Brush shapes (TBrushData: one or several template dabs) and brush sets
// (TBrushDataSet: a folder of shapes ending in "_QRK" with a "listorder.txt").
// Also the round-dab constructor that regenerates soft round template dabs,
// and the loaders that read the brush images folder at start-up.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "brushes/brush_dab.h"
#include "foundation/list_item.h"
#include "platform/pixmap.h"

class TBrushData;
class TBrushDataSet;
class TSuperBrushTool;
using TBrushDataRef = std::shared_ptr<TBrushData>;
using TBrushDataSetRef = std::shared_ptr<TBrushDataSet>;

inline constexpr int32_t BrushThumbnailSize = 36;
inline constexpr int32_t BrushSwatchDabSize = 25;
inline constexpr int32_t BrushSwatchSize = 50;

class TBrushData : public TListItem {
 public:
  TBrushDataSet* ParentSet = nullptr;  // the set owns its shapes
  std::vector<TBrushDabRef> TemplateDabs;
  std::vector<std::string> templateDabsPaths;
  int32_t continousSizes = 0;
  int32_t gammaSharpen = 0;
  TPixmapRef SizeSelectorMaxPixmap;
  TPixmapRef SwatchPixmap;
  TPixmapRef SwatchPixmapSelected;
  double opacityRange = 0.0;

  TBrushData* Make(const std::string& shapeName);
  TBrushDabRef AddTemplateDab(const TPixmapRef& pixmap, int32_t index);
  TBrushDataRef Copy(int32_t flag) const;
  // Loads the template dabs of every non-empty path; an image that cannot
  // be read leaves its slot empty.
  void LoadDataDabs();
  void DeleteDataDabs();
  int32_t UsedInTools(const TSuperBrushTool* tool) const;
  void ResaveUsedTools();
  void MakeSwatchPixmaps();
};

class TBrushDataSet : public TListItem {
 public:
  std::list<TBrushDataRef> List;

  TBrushDataSet() = default;
  TBrushDataSet(const TBrushDataSet&) = delete;
  TBrushDataSet& operator=(const TBrushDataSet&) = delete;
  // A shape a tool still holds outlives its set: it forgets the set.
  ~TBrushDataSet() override;

  TBrushDataSet* Make(const std::string& setName);
  void AddBrushData(const TBrushDataRef& data);
  void RemoveBrushData(const TBrushData* data);
  TBrushDataRef GetBrushDataByName(const std::string& shapeName) const;
  int32_t UsedInTools() const;
  void SwapBrushData(const TBrushData* a, const TBrushData* b);
  TBrushDataRef AddBrushDataFromPixmap(const TPixmapRef& pixmap, const std::string& shapeName);
  bool AddBrushDataFromOtherSet(const TBrushDataRef& data);
  std::string AutoRenameBrushDataIfDuplicateName(const std::string& shapeName) const;
  void DeleteBrushDataFromSystem(const TBrushDataRef& data);
  int32_t SaveParameters(TStream* stream) override;
  int32_t Rename(const std::string& newName) override;

  std::string FolderPath() const;
};

class TBrushDabConstructor {
 public:
  TBrushDataRef OriginalBrushData;
  TBrushDabRef OriginalEditingDab;
  TBrushDataRef BrushData;
  int32_t EditingDabSize = 0;

  virtual ~TBrushDabConstructor() = default;
  virtual void SetBrushData(const TBrushDataRef& data) { BrushData = data; }
  virtual void ModifyBrushData() = 0;
  virtual TPixmapRef ModifyDabPixmap(const TBrushDab& dab) = 0;
};

class TRoundDabConstructor : public TBrushDabConstructor {
 public:
  TRoundDabConstructor* Make(const TBrushDataRef& data, int32_t size);
  void ModifyBrushData() override;
  TPixmapRef ModifyDabPixmap(const TBrushDab& dab) override;
};

extern std::list<TBrushDataSetRef> BrushDataSets;

int64_t GetBrushDataMemoryUsage();

// Start-up: every "_QRK" folder of the brush images folder becomes a set and
// is loaded; returns 0 (an unreadable folder raises "failed to read:").
int32_t LoadBrushDataSets();
// Loads the shapes of one set from its folder (also for a set the brush
// images manager has just imported).
int32_t LoadBrushDataSet(const TBrushDataSetRef& set);
