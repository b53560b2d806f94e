/*
 * Filters typed characters by code, letting a null event through.
 */
#include "widgets/controls/name_field_keys.h"

int FilterNameFieldKeys(const TEventRef& event, TObject*) {
  if (!event) return 1;
  if (event->id == EVENT_KEY_CHAR && event->data > 126) return 0;
  return 1;
}
