// The perspective guide: a panel element meant to hold a one-, two- or
// three-point perspective with colours for its parts. The types keep their
// fields, but every operation is empty: no guide is ever made, drawn, saved,
// loaded, copied, transformed or undone. What works: the colour set (the
// line helpers the guides would draw with are the tools' clipped_line.h).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "document/panel_element_group.h"
#include "document/records/undo_state.h"
#include "foundation/color.h"
#include "foundation/geometry.h"
#include "tools/tools_hooks.h"

class TPerspective;
class TPerspectivesGroup;

class TVanishPoint : public TXYFloatPosition {
 public:
  TPerspective* Perspective = nullptr;

  TVanishPoint* Make() { return nullptr; }
  int32_t DeleteData() { return 0; }
  int32_t Draw() { return 0; }
  int32_t DrawParalelLines() { return 0; }
};

class TPerspectiveColors {
 public:
  TColorRef VP1, VP2, VP3, Sky, Ground, Horizont, Gravity;

  // Horizont is the same object as VP1, Gravity the same as VP3.
  TPerspectiveColors* MakePerspectiveColors(const TColor& vp1, const TColor& vp2, const TColor& vp3,
                                            const TColor& sky, const TColor& ground);
  // Seven separate colours.
  std::shared_ptr<TPerspectiveColors> Copy() const;
};

class TPerspective : public TPanelGroupItem {
 public:
  TPerspectivesGroup* PerspectivesGroup = nullptr;
  std::shared_ptr<TVanishPoint> VPLeft, VPRight, VPVertical;
  double yHorizont = 0, horizontAngle = 0;
  double standingAngle = 45.0;
  double x1PointPerspective = 0, y1PointPerspective = 0;
  int32_t VP = 3;
  int32_t FOV = 35;
  double angle = 0, xFocus = 0, yFocus = 0, frameSize = 0;
  int32_t lockedToPanelFrame = 0;
  double xStatic = 0, yStatic = 0, wStatic = 0, hStatic = 0, xFocusStatic = 0, yFocusStatic = 0,
         frameSizeStatic = 0;
  std::list<std::shared_ptr<TXYFloatPosition>> StaticRectanglePoints;
  int32_t linesDensity = 0;
  std::shared_ptr<TPerspectiveColors> Colors;
  int32_t showBackColors = 0;

  TPerspective* Make() { return nullptr; }
  TPanelElementsGroup* GetGroup() override { return nullptr; }
  TLayerElement* GetParent() override { return nullptr; }
  int32_t MakeCPelement() override { return 0; }
  std::shared_ptr<TPerspective> Copy() { return nullptr; }
  int32_t CalculateFrame() { return 0; }
  int32_t CalculateVanishPointsPositions(double, double, double) { return 0; }
  int32_t GetAnglesFromVanishPoints() { return 0; }
  int32_t SetPerpsectivePoints() { return 0; }
  int32_t Transform(double, double, double, double, double, double, int32_t) { return 0; }
  int32_t TransformToStoredPanelPosition() override { return 0; }
  int32_t TransformFrame(double, double, double, double, double, double, double) { return 0; }
  int32_t TransformVanishPoints() { return 0; }
  int32_t ResetRotation() { return 0; }
  int32_t Mirror(int32_t, int32_t) override { return 0; }
  int32_t DeleteData() override { return 0; }
  int32_t Draw() { return 0; }
};

// The guide's undo records: making one yields none.
class TUPerspectiveTransform : public TUndoState {
 public:
  std::weak_ptr<TPerspective> Perspective;
  std::shared_ptr<TPerspective> PerspectiveStoredData;

  static std::shared_ptr<TUPerspectiveTransform> Make(TPerspective*) { return nullptr; }
  int32_t Action(int32_t) override { return 0; }
  int32_t Different(const TUndoState*) override { return 0; }
  int32_t DeleteData() override { return 0; }
};

class TUperspectiveParameters : public TUndoState {
 public:
  std::weak_ptr<TPerspective> Perspective;
  int32_t VP = 0, FOV = 0;

  static std::shared_ptr<TUperspectiveParameters> Make(TPerspective*) { return nullptr; }
  int32_t Action(int32_t) override { return 0; }
  int32_t Different(const TUndoState*) override { return 0; }
  int32_t DeleteData() override { return 0; }
};

// Made at start-up; nothing reads it.
extern std::shared_ptr<TPerspectiveColors> DefaultPerspectiveColors;

// Run once by the vector module: DefaultPerspectiveColors.
void InitPerspectives();
// The perspective toolbox's field of view: changes nothing.
inline int32_t SetPerspectiveFOV(TPerspective*, int32_t, int32_t) {
  return 0;
}

// The visible guides of the panel's first perspectives group as the
// direction constraint reads them (none while no guide can be made); the
// vector module installs it as PanelPerspectivesHook.
std::vector<TPerspectiveDirections> PanelPerspectiveDirections(TSuperPanel* panel);
