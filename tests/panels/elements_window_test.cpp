// The Elements window on a fixture board: the rows in the order the tree
// shows the model, the eye and its greying, and what each selection shows
// (buttons, parameters panel, toolbox).
#include <functional>
#include <vector>

#include "elements_test_setup.h"
#include "panels/elements/parameters_panels.h"

namespace {

using ElementsWindow = ElementsTest;

// The tree's text is compared twice: with ModelText, which follows the model, and with a literal.
// The literal catches a mistake that both texts would share, such as a wrong order. Two spaces of
// indent stand for one level, so a layer's mask sits three levels deep, under its layer and its
// group.
TEST_F(ElementsWindow, RowsShowTheBoardLastElementOnTop) {
  MakeFixtureBoard();
  EXPECT_EQ(TreeText(), ModelText());
  EXPECT_EQ(TreeText(),
            "Panel B\n"
            "  Poses\n"
            "    Figure 1\n"
            "  Texts\n"
            "    Text 1\n"
            "  Border\n"
            "    Expanded Area\n"
            "  Lower\n"
            "    L2\n"
            "    L1\n"
            "Panel A\n"
            "  Border\n"
            "    Expanded Area\n"
            "  Inks\n"
            "    Ink\n"
            "  Colour\n"
            "    Plain\n"
            "    Lines\n"
            "      Mask\n"
            "    Painted\n"
            "      Mask\n");
  // A layer added later is its group's topmost row.
  auto added = lower->AddNewBitmapLayer(1);
  // The layer went straight into the model, so the tree is updated by hand before its rows are
  // looked up.
  GGtreeView->UpdateTree(0);
  EXPECT_EQ(TreeText(), ModelText());
  EXPECT_EQ(ElementRow(added.get())->Parent, ElementRow(lower.get()).get());
  // Ids count from the top among the rows of one parent, so the new layer takes 0 and L2 and L1
  // move down.
  EXPECT_EQ(ElementRow(added.get())->id, 0);
}

// Two clicks on the group's eye are followed through the model's flag, the eye's own state and the
// pixmaps of the rows below. State and greying are separate: a row below is greyed by swapping its
// pixmap, while its own pressed state still tells whether that element itself is hidden.
TEST_F(ElementsWindow, TheEyeHidesAndGreysWhatLiesBelow) {
  MakeFixtureBoard();
  // The row and the eyes are fetched once and read again after UpdateTree(1) and both clicks. The
  // eyes are raw pointers, so the test needs those updates to keep the same buttons and not
  // rebuild the rows.
  TgtNodeRef groupRow = ElementRow(colour.get());
  auto* groupEye = dynamic_cast<TImageButton*>(groupRow->Gadget1.get());
  auto* paintedEye = dynamic_cast<TImageButton*>(ElementRow(painted.get())->Gadget1.get());
  auto* maskEye = dynamic_cast<TImageButton*>(ElementRow(painted->Mask.get())->Gadget1.get());
  // This layer is hidden by its own flag before the group is touched, so a later check can tell
  // its pressed state from the greying that comes from the group. The ASSERT stops the test here
  // if the starting state is already wrong.
  plain->hidden = 1;
  GGtreeView->UpdateTree(1);
  ASSERT_EQ(Look(ElementRow(plain.get())->Gadget1), TImageButton::ACTIVE);

  Click(groupRow->Gadget1);
  EXPECT_EQ(colour->hidden, 1);
  EXPECT_EQ(BoardModified, 1);
  EXPECT_EQ(groupEye->state, TImageButton::ACTIVE);
  // Greying puts the Greyed pixmap in the place of Normal. The mask is checked as well because it
  // lies two levels below the group (Colour, Painted, Mask), so greying that stopped at the direct
  // children would fail here.
  EXPECT_EQ(paintedEye->IconPixmaps->Normal, paintedEye->IconPixmaps->Greyed);
  EXPECT_EQ(maskEye->IconPixmaps->Normal, maskEye->IconPixmaps->Greyed);
  // The hidden layer keeps its own pressed state.
  EXPECT_EQ(Look(ElementRow(plain.get())->Gadget1), TImageButton::ACTIVE);
  // The selection did not change with the eye.
  EXPECT_EQ(SelectedElement, TLayerElementRef(second));

  // The second click must bring back the first look. Normal was overwritten by the greying, so the
  // original pixmap has to come from NormalStored.
  Click(groupRow->Gadget1);
  EXPECT_EQ(colour->hidden, 0);
  EXPECT_EQ(paintedEye->IconPixmaps->Normal, paintedEye->IconPixmaps->NormalStored);
  EXPECT_EQ(maskEye->IconPixmaps->Normal, maskEye->IconPixmaps->NormalStored);
}

// One table drives the test: each case clicks an element's row and then compares the buttons, the
// parameters panel, the toolbox and the tree's own selection. The last part repeats the checks
// with nothing selected.
TEST_F(ElementsWindow, EachSelectionShowsItsButtonsPanelAndToolbox) {
  MakeFixtureBoard();
  // With no copied element there is nothing to paste, so the paste column holds the same value, 2,
  // in each case. A leftover copy could change that column.
  CPelement = nullptr;
  auto* view = GGtreeView.get();
  struct TCase {
    const char* what;
    // A function and not a stored reference, so the element is looked up in the model each time it
    // is needed: for the click, for the selection and for the tree's row.
    std::function<TLayerElementRef()> element;
    std::vector<int32_t> looks;  // move up, move down, copy, cut, paste, merge, delete
    // A pointer to member names the field without needing a tree view. It is read through view at
    // the moment of the check, so the table doesn't hold a copy of the panel made before the
    // click.
    std::shared_ptr<TGadgetsGroup> TGGtreeView::*parameters;
    // Also a function, so the global toolbox is read when the check runs and not when the table is
    // built.
    std::function<std::shared_ptr<TGadgetsGroup>()> toolbox;
  };
  const auto border = [&] { return TLayerElementRef(first->BorderSplineLayer); };
  // The mask cases differ by owner: on a bitmap layer merge and delete are 0, on a splines layer
  // just delete is, and on the border all seven are 2, like the border itself. The three share one
  // parameters panel and one toolbox, so the buttons alone tell them apart.
  const std::vector<TCase> cases = {
      {"panel",
       [&] { return first; },
       {0, 0, 0, 0, 2, 2, 0},
       &TGGtreeView::ParametersPanel,
       [] { return GGpicturePanel; }},
      {"layers group",
       [&] { return colour; },
       {0, 0, 2, 2, 2, 2, 0},
       &TGGtreeView::ParametersLayersGroup,
       [] { return GGlayersGroup; }},
      {"border",
       border,
       {2, 2, 2, 2, 2, 2, 2},
       &TGGtreeView::ParametersPanelBorder,
       [] { return GGborderSpline; }},
      {"bitmap layer",
       [&] { return painted; },
       {0, 0, 0, 0, 2, 0, 0},
       &TGGtreeView::ParametersBitmapLayer,
       [] { return GGbitmapLayer; }},
      {"splines layer",
       [&] { return splines; },
       {0, 0, 0, 0, 2, 0, 0},
       &TGGtreeView::ParametersSplinesLayer,
       [] { return GGsplinesLayer; }},
      {"mask of a layer",
       [&] { return painted->Mask; },
       {2, 2, 2, 2, 2, 0, 0},
       &TGGtreeView::ParametersMaskLayer,
       [] { return GGbitmapLayer; }},
      {"mask of a splines layer",
       [&] { return splines->Mask; },
       {2, 2, 2, 2, 2, 2, 0},
       &TGGtreeView::ParametersMaskLayer,
       [] { return GGbitmapLayer; }},
      {"mask of the border",
       [&] { return first->BorderSplineLayer->Mask; },
       {2, 2, 2, 2, 2, 2, 2},
       &TGGtreeView::ParametersMaskLayer,
       [] { return GGbitmapLayer; }},
      {"texts group",
       [&] { return second->TextsGroups->front(); },
       {2, 2, 2, 2, 2, 2, 0},
       &TGGtreeView::ParametersTextsGroup,
       [] { return GGtextsGroup; }},
      {"text",
       [&] { return text; },
       {0, 0, 0, 0, 2, 2, 0},
       &TGGtreeView::ParametersText,
       [] { return GGtext; }},
      {"poses group",
       [&] { return second->PosesGroups->front(); },
       {2, 2, 2, 2, 2, 2, 0},
       &TGGtreeView::ParametersPosesGroup,
       [] { return GGposesGroup; }},
      {"pose",
       [&] { return pose; },
       {0, 0, 0, 0, 2, 2, 0},
       &TGGtreeView::ParametersPose,
       [] { return GGpose; }},
  };
  // The cases share one board and one tree view, so each one also checks that the panel and
  // toolbox of the case before it have been replaced.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClickRow(c.element());
    EXPECT_EQ(SelectedElement, c.element());
    // The order must match the columns of looks in the table. Comparing whole vectors prints all
    // seven values when one differs.
    const std::vector<int32_t> looks = {Look(view->BMoveUpElement), Look(view->BMoveDownElement),
                                        Look(view->BCopyElement),   Look(view->BCutElement),
                                        Look(view->BPasteElement),  Look(view->BMergeElement),
                                        Look(view->BDeleteElement)};
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(view->SelectedParametersGroup, view->*c.parameters);
    // Being the chosen group isn't enough: its gadget must also be visible.
    EXPECT_FALSE(view->SelectedParametersGroup->Group->Hidden());
    EXPECT_EQ(ActiveToolbox, c.toolbox());
    EXPECT_EQ(view->Tree->SelectedNode, ElementRow(c.element().get()));
  }
  // Nothing selected: only a copied panel could be pasted.
  first->MakeCPelement();
  // The selection is cleared after the copy is made, and the window is read after UpdateTree(0),
  // so paste is judged with a copy at hand and no element selected.
  ClearActiveElements();
  view->UpdateTree(0);
  EXPECT_EQ(view->SelectedParametersGroup, nullptr);
  EXPECT_EQ(ActiveToolbox, nullptr);
  EXPECT_EQ(Look(view->BDeleteElement), TImageButton::DISABLED);
  EXPECT_EQ(Look(view->BPasteElement), TImageButton::NORMAL);
  EXPECT_EQ(view->CBElementKind->CountItems(), 1);
  EXPECT_EQ(TransformMode, "none");
}

}  // namespace
