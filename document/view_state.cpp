#include "document/view_state.h"

int32_t ViewFlippedHorizontally = 0;
int32_t ViewFlippedVertically = 0;
int32_t ViewCenterX = 0;
int32_t ViewCenterY = 0;
