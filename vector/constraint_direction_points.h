// TConstraintDirectionPoints: the brush's direction constraint (angle steps,
// vanishing points), which no control switches on. An empty object so far;
// the vector module's initialiser makes the one instance.
#pragma once

#include <memory>

class TConstraintDirectionPoints {
 public:
  virtual ~TConstraintDirectionPoints() = default;
};

extern std::shared_ptr<TConstraintDirectionPoints> ConstraintDirectionPoints;
