// Sequences of the program's own operations on the fixture board (a third
// panel of another size added): deleting, cutting, copying and pasting
// elements between panels of other grids, merging, resizing and mirroring a
// panel, resizing the board, zooming, with undo and redo in between. Each
// ends with every layer and mask on its panel's grid and a board that the
// board reader opens again.
#include <sstream>
#include <string>
#include <vector>

#include "document/board_parameters.h"
#include "document/records/panel_transform_shape_record.h"
#include "document/records/undo_manager.h"
#include "elements_test_setup.h"

namespace {

class ElementSequences : public ElementsTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    MakeFixtureBoard();
    auto third = board->AddPanel(100, 450, 700, 500, 0);
    third->name = "Panel C";
    auto group = third->AddLayersGroup(0, 0);
    group->name = "Third";
    group->AddNewBitmapLayer(0)->name = "C1";
    // The pastes into this panel test a change of grid only if its columns differ from Panel A's,
    // so a fixture change that makes them equal stops here.
    ASSERT_NE(third->nTilesX, first->nTilesX);
    ChangeSelectedElementHook(second.get());
    // Building the board is not part of a sequence: with the history emptied, an undo step can
    // reach only what the sequence did. The tree is then rebuilt, since the panel was added to the
    // model directly.
    UndoManager->Reset();
    GGtreeView->Init();
    Pump();
  }

  // The element of that name on the board ("<layer> mask" for a mask).
  static TLayerElementRef Named(const std::string& name) {
    // The suffix is five characters long, and the size check leaves at least one for the layer:
    // "Painted mask" gives "Painted". Any other name leaves this empty.
    const std::string maskOf =
        name.size() > 5 && name.ends_with(" mask") ? name.substr(0, name.size() - 5) : "";
    // Searches the live board and not the fixture's pointers, so a step acts on what undo, redo or
    // paste left there. The first match in list order wins.
    for (const auto& element : *ActiveBoard->Panels) {
      if (element->name == name) return element;
      auto* p = dynamic_cast<TPicturePanel*>(element.get());
      for (const auto& g : *p->LayersGroups) {
        if (g->name == name) return g;
        for (const auto& l : *dynamic_cast<TSuperLayersGroup*>(g.get())->Layers) {
          auto* layer = dynamic_cast<TBitmapLayer*>(l.get());
          if (l->name == name) return l;
          // This may be null when the layer has no mask; the assertion in Run then reports the
          // name.
          if (layer && layer->name == maskOf) return layer->Mask;
        }
      }
    }
    return nullptr;
  }
  static std::shared_ptr<TPicturePanel> PanelNamed(const std::string& name) {
    return std::dynamic_pointer_cast<TPicturePanel>(Named(name));
  }

  // Carries out one step, a verb with an optional element name. Only the first space splits them,
  // so "resize Panel A" becomes "resize" and "Panel A". An unknown verb fails the test, though
  // only after its name was found as a panel.
  void Run(const std::string& step) {
    SCOPED_TRACE(step);
    const size_t space = step.find(' ');
    const std::string verb = step.substr(0, space);
    const std::string name = space == std::string::npos ? "" : step.substr(space + 1);
    // Selects the element's row and then presses the button, as a user would. A failed assertion
    // leaves only this lambda, so the loop in the test body has to look for fatal failures itself.
    const auto click = [&](TGadgetRef TGGtreeView::*button) {
      const TLayerElementRef element = Named(name);
      ASSERT_TRUE(element) << name;
      ClickRow(element);
      Click(GGtreeView.get()->*button);
    };
    if (verb == "delete") {
      click(&TGGtreeView::BDeleteElement);
    } else if (verb == "copy") {
      click(&TGGtreeView::BCopyElement);
    } else if (verb == "cut") {
      click(&TGGtreeView::BCutElement);
    } else if (verb == "paste") {
      click(&TGGtreeView::BPasteElement);
    } else if (verb == "merge") {
      click(&TGGtreeView::BMergeElement);
    } else if (verb == "undo") {
      UndoManager->Undo();
    } else if (verb == "redo") {
      UndoManager->Redo();
    } else if (verb == "zoom") {
      ActiveBoard->ZoomIn();
    } else if (verb == "board") {
      // What Resize Board does.
      ActiveBoard->Resize(ActiveBoard->PP->width * 3 / 2, ActiveBoard->PP->height * 3 / 2);
    } else {
      const std::shared_ptr<TPicturePanel> panel = PanelNamed(name);
      ASSERT_TRUE(panel) << name;
      // Kept from before the operation, for the check at the end that the grid really changed.
      const int32_t columns = panel->nTilesX;
      if (verb == "resize") {
        // What fitting a panel to the page does.
        const double s = ActiveBoard->scale;
        // The record is made before the resize, because it has to hold the shape to go back to.
        SetUndoPanelTransformShape(panel.get());
        // The panel's size is divided by the board's scale first, so the factors 1.4 and 1.2 apply
        // to the unscaled size, whatever the zoom.
        panel->Resize(panel->w / s * 1.4, panel->h / s * 1.2, 1);
      } else if (verb == "edge") {
        // An edge dragged 150 to the right.
        panel->ResizeFrame(150, 1);
      } else if (verb == "mirror") {
        panel->Mirror(1, 1);
        // Mirroring leaves the column count alone, so it must skip the check below.
        return;
      } else {
        FAIL() << "no step " << step;
      }
      // A resize that kept the same columns would make the sequence pass without testing anything.
      EXPECT_NE(panel->nTilesX, columns);
    }
  }

  // Every layer and mask whose grid is not its panel's.
  static std::string OutOfStep() {
    // Gathers names instead of stopping at the first, so a failure lists each layer and mask out
    // of step. An empty string means that all fit, in colour and hi-res groups alike.
    std::string names;
    for (const auto& element : *ActiveBoard->Panels) {
      auto* p = dynamic_cast<TPicturePanel*>(element.get());
      const auto check = [&](const TBaseBitmapLayer& surface) {
        if (surface.Columns() != p->nTilesX || surface.Rows() != p->nTilesY)
          names += surface.name + " ";
      };
      for (const auto& g : *p->LayersGroups)
        for (const auto& l : *dynamic_cast<TSuperLayersGroup*>(g.get())->Layers)
          if (auto* layer = dynamic_cast<TBitmapLayer*>(l.get())) {
            check(*layer);
            if (layer->Mask) check(*layer->Mask);
          }
    }
    return names;
  }
};

TEST_P(ElementSequences, EndInABoardThatOpens) {
  std::istringstream steps(GetParam());
  for (std::string step; std::getline(steps, step, ',');) {
    // The steps are parted by a comma and a space; the comma goes with getline, the space here.
    if (step.front() == ' ') step.erase(0, 1);
    Run(step);
    // An assertion in Run returns only from Run. Going on would apply the remaining steps to a
    // board in an unplanned state.
    if (HasFatalFailure()) return;
  }
  // No operation may have shown a message, since a refused paste or undo would otherwise leave a
  // valid board and pass.
  EXPECT_EQ(responder->Texts(), std::vector<std::string>{});
  EXPECT_EQ(TreeText(), ModelText());
  EXPECT_EQ(OutOfStep(), "");
  EXPECT_EQ(ReopenError(), "");
}

// The orders matter more than the operations. "delete Painted, resize Panel A, undo, undo" brings
// a layer back after its panel went to another grid and returned, while "copy Lines, resize Panel
// C, paste C1" pastes a copy made before the target's grid changed.
INSTANTIATE_TEST_SUITE_P(
    Operations, ElementSequences,
    testing::Values("delete Inks, undo, redo, undo", "delete Painted, resize Panel A, undo, undo",
                    "delete Painted, undo, resize Panel A, redo, undo",
                    "resize Panel A, delete Painted, undo, redo, undo",
                    "delete Colour, undo, edge Panel A, redo, undo, undo",
                    "delete Painted mask, undo, edge Panel A, redo, undo",
                    "delete Panel A, zoom, undo, redo, undo", "delete Lines, board, undo",
                    "delete Inks, mirror Panel A, undo, undo, redo, undo",
                    "copy Painted, paste C1, undo, redo", "copy Ink, paste C1, undo, redo, undo",
                    "copy Lines, resize Panel C, paste C1, undo, redo",
                    "cut Painted, paste C1, undo, undo, redo, undo",
                    "copy Panel A, board, paste Panel B, undo, redo",
                    "copy Panel A, resize Panel A, paste Panel C, undo, redo",
                    "merge L2, edge Panel B, undo, redo",
                    "merge Painted mask, resize Panel A, undo, undo, redo"));

}  // namespace
