/*
 * Defines the state shared across the interface, with empty or zero start values that other code
 * fills in.
 */
#include "widgets/base/interface_globals.h"

// Stays 0 until InitGuiBaseModule allocates the id.
int32_t EventRunLogic = 0;
TGuiFontRef SmallGuiFont;
std::string lastAccessedDirectory;
std::shared_ptr<TLayerElement> DeferredRefreshElement;
int64_t LastParameterChangeTime = 0;
std::vector<std::shared_ptr<TBlendModeHelper>> BlendModes;

std::shared_ptr<TBlendModeHelper> TBlendModeHelper::Make(const std::string& nameID, int32_t value) {
  auto helper = std::make_shared<TBlendModeHelper>();
  helper->nameID = nameID;
  helper->value = value;
  return helper;
}
