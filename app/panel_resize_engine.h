// TPanelResizeEngine: moves the edges of the selected panel's frame by
// dragging its handles; draws the handles while a panel is selected.
#pragma once

#include <cstdint>
#include <memory>

class TPanelResizeEngine {
 public:
  virtual ~TPanelResizeEngine() = default;
  virtual int32_t Draw();
};

extern std::shared_ptr<TPanelResizeEngine> PanelResizeEngine;
