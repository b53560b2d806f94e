// The panel's other element groups: poses, perspective guides and texts
// (vector/ builds them; the panel makes them through the element kinds by
// their chunk tags "pogr", "pegr", "txgr"). What the panel and the board do
// with such a group goes through this base: making and copying it, its
// chunk, drawing, the vector-content transforms and the texts' rendering.
// TPanelGroupItem is the base of what such a group holds (a pose, a
// perspective guide, a text).
#pragma once

#include <cstdint>
#include <memory>

#include "document/element_base.h"
#include "platform/pixmap.h"

class TChunkWriter;
class TChunkReader;
class TPixmapBuffer;

inline constexpr const char* PosesGroupSignature = "pogr";
inline constexpr const char* PerspectivesGroupSignature = "pegr";
inline constexpr const char* TextsGroupSignature = "txgr";

enum TPanelGroupKind : int32_t {
  POSES_GROUP = 1,
  PERSPECTIVES_GROUP = 2,
  TEXTS_GROUP = 3,
};

class TPanelElementsGroup : public TLayerElement {
 public:
  std::weak_ptr<TSuperPanel> Panel;

  virtual TPanelGroupKind GroupKind() const = 0;
  // The list of its poses, perspectives or texts.
  virtual TElementListRef Items() = 0;
  // Made for the panel: this group, or null for a kind that makes none.
  virtual TPanelElementsGroup* Make(TSuperPanel* panel) = 0;
  // A copy for another panel (null for a kind that makes none).
  virtual std::shared_ptr<TPanelElementsGroup> Copy(TSuperPanel* panel) = 0;
  // Its whole chunk; Load reads it, tag and size included: 1, or -1 with
  // LoadErrorMessage set.
  virtual int32_t Save(TChunkWriter& writer) = 0;
  virtual int32_t Load(TChunkReader& reader) = 0;
  virtual int32_t Draw() { return 0; }

  // The panel's vector content transforms: move, rotate (degrees) and scale
  // about (cx, cy); mirror about the axis through it; place the items again
  // from their stored panel-relative positions.
  virtual int32_t TransformContent(double /*cx*/, double /*cy*/, double /*dx*/, double /*dy*/,
                                   double /*angle*/, double /*dScale*/, int32_t /*mode*/) {
    return 0;
  }
  virtual int32_t MirrorContent(double /*cx*/, double /*cy*/, int32_t /*kind*/) { return 0; }
  virtual int32_t TransformToStoredPanelPosition() { return 0; }
  // Texts: scaled by 1 + factor, rendered again, pasted into a flattened
  // page (alpha over, centred on each text's page position).
  virtual int32_t ResizeTexts(double /*factor*/, TPixmapBuffer* /*buffer*/) { return 0; }
  virtual int32_t UpdateTexts(TPixmapBuffer* /*buffer*/) { return 0; }
  virtual int32_t PasteTexts(const TPixmapRef& /*page*/, double /*boardX*/, double /*boardY*/,
                             double /*boardScale*/) {
    return 0;
  }

  TLayerElement* GetParent() override { return Panel.lock().get(); }
  TSuperPanel* GetPanel() const { return Panel.lock().get(); }
};

using TPanelElementsGroupRef = std::shared_ptr<TPanelElementsGroup>;

class TPanelGroupItem : public TLayerElement {
 public:
  virtual TPanelElementsGroup* GetGroup() = 0;
  // What selecting it renders again (a text).
  virtual int32_t UpdateOnSelect(TPixmapBuffer* /*buffer*/) { return 0; }
  virtual int32_t TransformToStoredPanelPosition() { return 0; }

  TLayerElement* GetParent() override { return GetGroup(); }
};

// A new group of the kind registered for the tag, made for the panel; null
// when no kind is registered or the kind makes none.
TPanelElementsGroupRef MakePanelElementsGroup(const std::string& tag, TSuperPanel* panel);
