// The toolboxes' initialiser: the commands of the buttons that keys and
// menu commands press (the tool buttons, the transform rows, the brush
// editor and size arrows), and what those keys ask of the bitmap toolbox.
#pragma once

#include <memory>
#include <string>

class TBrushSizeSelector;
class TGGbrush;

// Registers the toolbox commands ("toolbox.bitmap.brush", ...); once.
void InitToolboxesModule();

// The brush or eraser option panel of ActiveTool, or null.
std::shared_ptr<TGGbrush> ActiveBrushPanel();
// The size selector of that panel, or null.
std::shared_ptr<TBrushSizeSelector> ActiveBrushSizeSelector();
// The bitmap toolbox shows the button of that command as its chosen tool.
bool BitmapToolChosen(const std::string& command);
