/*
 * Holds the shared pointer itself, which starts out null until assigned.
 */
#include "vector/constraint_direction_points.h"

std::shared_ptr<TConstraintDirectionPoints> ConstraintDirectionPoints;
