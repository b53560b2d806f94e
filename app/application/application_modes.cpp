// The element modes of the logic step that act on poses, perspective guides
// and texts, and the paper navigation.
#include <string>

#include "app/application/application.h"
#include "app/files/board_activation.h"
#include "app/windows/windows_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "vector/modes/paper_navigation.h"
#include "vector/modes/perspective_mode.h"
#include "vector/modes/pose_mode.h"
#include "vector/modes/text_mode.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

// A newly selected element shows in the tree and in its toolbox.
void RefreshSelectedElement(TLayerElement*) {
  UpdateGUI(nullptr, 2);
  if (ActiveToolbox) ActiveToolbox->UpdateGadgets();
}

TPaperNavigation& PaperNavigation() {
  static TPaperNavigation navigation;
  return navigation;
}

TPoseMode& PoseMode() {
  static TPoseMode mode = [] {
    TPoseMode made;
    made.PoseSelected = RefreshSelectedElement;
    made.SelectFromSceneHeld = [] {
      return SelectFromSceneShortcut && SelectFromSceneShortcut->IsDown() == 1;
    };
    return made;
  }();
  return mode;
}

TTextMode& TextMode() {
  static TTextMode mode = [] {
    TTextMode made;
    made.TextSelected = RefreshSelectedElement;
    made.OpenTextWindow = [] { WindowsManager->SetState(TWindowsManager::ENTER_TEXT); };
    return made;
  }();
  return mode;
}

TPerspectiveMode& PerspectiveMode() {
  static TPerspectiveMode mode;
  return mode;
}

}  // namespace

int32_t TApplication::Logic_mode_PERSPECTIVE() {
  MouseOverPanel = 1;
  return PerspectiveMode().Logic(TransformMode);
}

int32_t TApplication::Logic_mode_POSE() {
  MouseOverPanel = 1;
  PoseMode().Logic(TransformMode);
  SelectFromSceneActive = PoseMode().selectFromSceneActive;
  return 0;
}

int32_t TApplication::Logic_mode_TEXT() {
  return TextMode().Logic(EnterKeyHit);
}

// 1 while the view is being panned.
int32_t TApplication::Logic_NavigatePaper() {
  PaperNavigation().Logic();
  return PaperNavigation().PaperNavigationActive;
}
