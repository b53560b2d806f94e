/*
 * Reads each path from GameCustom at the moment of the call, so a later change there is seen at
 * once, and tests the pointer first so that an early call does not dereference null.
 */
#include "foundation/preset_folders.h"

#include "foundation/user_folders.h"

std::string BoardPresetsFolder() {
  return GameCustom ? GameCustom->pathPresetsBoards : "";
}
std::string ToolPresetsFolder() {
  return GameCustom ? GameCustom->pathPresetsTools : "";
}
std::string SwatchPresetsFolder() {
  return GameCustom ? GameCustom->pathPresetsSwatches : "";
}
std::string BrushImagesFolder() {
  return GameCustom ? GameCustom->pathBrushImages : "";
}
std::string BoardTexturesFolder() {
  return GameCustom ? GameCustom->pathBoardTextures : "";
}
std::string TemporaryFilesFolder() {
  return GameCustom ? GameCustom->pathTemporaryFiles : "";
}
