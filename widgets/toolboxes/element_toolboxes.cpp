#include "widgets/toolboxes/element_toolboxes.h"

#include "widgets/base/interface_windows.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/splines_toolboxes.h"

std::shared_ptr<TGadgetsGroup> ActiveToolbox;

int32_t MakeElementToolboxes() {
  TGadget* tools = ToolsWindow.get();
  GGbitmapLayer = TGGbitmapLayer::Make(0, 0, tools ? tools->ClientWidth() : 0,
                                       tools ? tools->ClientHeight() : 0, tools);
  GGsplinesLayer = TGGsplinesLayer::Make(0, 0, tools ? tools->ClientWidth() : 0,
                                         tools ? tools->ClientHeight() : 0, tools);
  GGborderSpline = TGGborderSpline::Make(0, 0, tools ? tools->ClientWidth() : 0,
                                         tools ? tools->ClientHeight() : 0, tools);
  ActiveToolbox = nullptr;
  return 0;
}
