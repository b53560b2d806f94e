// The perspective mode's logic step, run by the application while a
// perspective guide is selected. The guide's operations are empty and no
// guide is ever made, so it changes nothing; it keeps the mode's drags,
// nudges and frame-size limits for when guides exist. Its records are null
// and never reach the history.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TUPerspectiveTransform;

class TPerspectiveMode {
 public:
  int32_t xMouse = 0, yMouse = 0;
  int32_t transformed = 0;
  std::shared_ptr<TUPerspectiveTransform> PerspectiveTransformStart;

  int32_t Logic(const std::string& transformMode);
  int32_t SetUndoPerspectiveTransform();
};
