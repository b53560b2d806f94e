// TTransformSplinesEngine: moves, scales, rotates and mirrors every spline
// of a splines layer at once, about the panel's centre. While the user
// drags only outlines are drawn; the splines are rendered again once, at
// the release, and the change is stored as two layer snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/tool_engine.h"
#include "vector/splines/splines_layer.h"

class TUtransformSplinesLayer;

class TTransformSplinesEngine : public TToolEngine {
 public:
  static constexpr int32_t IDLE = 0;
  static constexpr int32_t TRANSFORMING = 1;

  std::shared_ptr<TSplinesLayer> WorkingSplinesLayer;
  double widthStart = 0, heightStart = 0, widthTransformed = 0, heightTransformed = 0;
  int32_t dxPos = 0, dyPos = 0;
  double dScaleX = 0, dScaleY = 0, dAngle = 0;
  int32_t xMouse = 0, yMouse = 0;
  std::shared_ptr<TUtransformSplinesLayer> UStartTransformSplinesLayer;
  int32_t colorSpline = 0;
  TTileList StoredTiles;
  std::string operation;  // "translate", "scale" or "rotate"
  int32_t scaleWidth = 0;
  int32_t transformed = 0;
  int32_t state = IDLE;

  // The layer to transform; another layer first ends a running drag.
  virtual int32_t Init(const std::shared_ptr<TSplinesLayer>& layer);
  // Kind 1 horizontally, 2 vertically, about the panel's centre.
  virtual int32_t Mirror(int32_t kind);
  int32_t Logic() override;
  int32_t Draw() override;

 private:
  void Pivot(double& cx, double& cy) const;
  void TakeBeforeSnapshot();
  // Renders every spline again and refreshes the old and new areas, then
  // stores the snapshots.
  void Finish();
};

extern std::shared_ptr<TTransformSplinesEngine> TransformSplinesEngine;
