/*
 * Holds the shared engine pointer, empty until assigned; this Draw draws nothing.
 */
#include "app/panel_resize_engine.h"

std::shared_ptr<TPanelResizeEngine> PanelResizeEngine;

int32_t TPanelResizeEngine::Draw() {
  return 0;
}
