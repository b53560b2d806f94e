// The pose mode's logic step, run by the application while a pose is
// selected: move, rotate and scale drags of the active pose, arrow nudges,
// joint drags and picking from the view with the select-from-scene key,
// each change framed by pose snapshots in the undo history.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TLayerElement;
class TUPoseTransform;

class TPoseMode {
 public:
  int32_t xMouse = 0, yMouse = 0;
  int32_t transformed = 0;
  std::shared_ptr<TUPoseTransform> PoseTransformStart;
  double xSelectedJoint = 0, ySelectedJoint = 0;
  int32_t selectFromSceneActive = 0;

  // What the shell answers: whether the select-from-scene key is held, and
  // what follows when a pick made another pose active (its tree row and
  // the toolbox).
  std::function<bool()> SelectFromSceneHeld = [] { return false; };
  std::function<void(TLayerElement* pose)> PoseSelected = [](TLayerElement*) {};

  // One step with the pose toolbox's transform ("translate", "rotate",
  // "scale", "pointer", ...). Returns 0.
  int32_t Logic(const std::string& transformMode);
  // The end of a drag: the start snapshot (unless the newest record already
  // is one of the pose) and one of now, when something changed.
  int32_t SetUndoPoseTransform();

 private:
  void StartJointDrag();
};
