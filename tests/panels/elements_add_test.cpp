// The Add row: the combo's items and chosen kind per selection, where "Add"
// puts the new element, and a separator snapping back to the default.
#include <functional>
#include <vector>

#include "document/records/undo_manager.h"
#include "elements_test_setup.h"
#include "panels/elements/add_element_combo.h"

namespace {

class ElementsAdd : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    MakeFixtureBoard();
  }
  // Read from the combo on each call, because its items change with the selection.
  static std::vector<std::string> Items() {
    std::vector<std::string> items;
    TGadget* combo = GGtreeView->CBElementKind.get();
    for (int32_t i = 0; i < combo->CountItems(); i++) items.push_back(combo->ItemText(i));
    return items;
  }
  static std::string Chosen() {
    TGadget* combo = GGtreeView->CBElementKind.get();
    return combo->ItemText(combo->SelectedItem());
  }
  // Picks an item by its full text through a simulated choice. The leading spaces that show the
  // depth belong to the text, so "Layer" alone would not be found. A missing item is reported, but
  // the test goes on.
  static void Choose(const std::string& text) {
    TGadget* combo = GGtreeView->CBElementKind.get();
    for (int32_t i = 0; i < combo->CountItems(); i++)
      if (combo->ItemText(i) == text) {
        SimulateChooseItem(combo, i);
        Pump();
        return;
      }
    ADD_FAILURE() << "no item " << text;
  }
};

TEST_F(ElementsAdd, TheComboFollowsTheSelection) {
  struct TCase {
    const char* what;
    // A function and not a value, so the element is looked up when its case runs.
    std::function<TLayerElementRef()> select;
    const char* chosen;
    // The item right under the chosen one ("" for none to check).
    const char* next;
  };
  // The item under the chosen one shows whether a mask is on offer: "      Mask" follows "
  // Layer" for a layer without one, and is gone for a layer that has it. Selecting the mask itself
  // gives the same list as selecting its layer.
  const std::vector<TCase> cases = {
      {"panel", [&] { return first; }, "Panel", "---------------"},
      {"colour group", [&] { return colour; }, "  Layers Group", "    Layer"},
      {"layer without a mask", [&] { return lowerLayer; }, "    Layer", "      Mask"},
      {"layer with a mask", [&] { return painted; }, "    Layer", "    Splines Layer"},
      {"its mask", [&] { return painted->Mask; }, "    Layer", "    Splines Layer"},
      {"splines layer with a mask", [&] { return splines; }, "    Splines Layer", "  Hi-res Group"},
      {"hi-res group", [&] { return hires; }, "  Hi-res Group", "    Hi-res Layer"},
      {"hi-res layer", [&] { return hiresLayer; }, "    Hi-res Layer", "      Mask"},
      {"text", [&] { return text; }, "  Text", "  Perspective"},
      {"pose", [&] { return pose; }, "  Pose: Figure", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClickRow(c.select());
    EXPECT_EQ(Chosen(), c.chosen);
    const std::vector<std::string> items = Items();
    // For an item that is not in the list this is the list's size, so the bound check below fails
    // instead of reading past the end.
    const auto at = std::find(items.begin(), items.end(), c.chosen) - items.begin();
    if (*c.next) {
      ASSERT_LT(at + 1, static_cast<ptrdiff_t>(items.size()));
      EXPECT_EQ(items[at + 1], c.next);
    }
    // The first and last items stay the same for each selection; only what lies between them
    // varies.
    EXPECT_EQ(items.front(), "Panel");
    EXPECT_EQ(items.back(), "  Pose: Figure");
    EXPECT_FALSE(GGtreeView->CBElementKind->Disabled());
  }
  // A separator snaps back to the default.
  ClickRow(lowerLayer);
  Choose("---------------");
  EXPECT_EQ(Chosen(), "    Layer");
}

TEST_F(ElementsAdd, AddPutsTheElementWhereItsKindBelongs) {
  struct TCase {
    const char* what;
    std::function<TLayerElementRef()> select;
    const char* kind;
    // Where the new element is: its parent's name (the panel for a group).
    std::function<std::string()> parentOfNew;
  };
  // Adding an element selects it, so the parent of the selection tells where the new one went.
  const auto parentName = [] {
    TLayerElement* parent = SelectedElement ? SelectedElement->GetParent() : nullptr;
    return parent ? parent->name : std::string("none");
  };
  const std::vector<TCase> cases = {
      {"a layer beside a text goes to the topmost colour group", [&] { return text; }, "    Layer",
       parentName},
      {"a hi-res layer with none in the panel makes a hi-res group", [&] { return text; },
       "    Hi-res Layer", parentName},
      {"a splines layer in the selected group", [&] { return colour; }, "    Splines Layer",
       parentName},
      {"a group in the panel", [&] { return lowerLayer; }, "  Layers Group", parentName},
      {"a mask on the selected layer", [&] { return lowerLayer; }, "      Mask", parentName},
      {"a text", [&] { return pose; }, "  Text", parentName},
      {"a panel", [&] { return lowerLayer; }, "Panel", [] { return std::string("panel"); }},
  };
  // Matched to the cases by position, so the two lists must be changed together. Each entry is
  // only the beginning of the name: "Hi-res Group " accepts whatever follows the space in the new
  // group's name.
  const std::vector<std::string> expected = {"Lower", "Hi-res Group ", "Colour", "Panel B",
                                             "L1",    "Texts",         "panel"};
  // The board is not rebuilt between cases, so each one starts with what the earlier ones added.
  for (size_t i = 0; i < cases.size(); i++) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.what);
    ClickRow(c.select());
    // Emptied for each case, after the selection, so a record found below can only come from this
    // addition.
    UndoManager->Reset();
    Choose(c.kind);
    Click(GGtreeView->BAddElement);
    std::string where = c.parentOfNew();
    // A new panel is judged by being both selected and active, not by its parent; the question
    // mark makes the comparison fail if it is not.
    if (std::string(c.kind) == "Panel") where = ActivePanel == SelectedElement ? "panel" : "?";
    if (std::string(c.kind) == "      Mask") where = parentName();
    EXPECT_EQ(where.substr(0, expected[i].size()), expected[i]);
    EXPECT_FALSE(UndoManager->StoredStates.empty());
    EXPECT_EQ(TreeText(), ModelText());
    // The tree must have a row for the new element and show that row as selected, not merely list
    // it.
    EXPECT_EQ(ElementRow(SelectedElement.get()), GGtreeView->Tree->SelectedNode);
  }
  // A mask on a layer that has one: nothing.
  ClickRow(painted);
  const std::string before = BoardBytes();
  const size_t records = UndoManager->StoredStates.size();
  // Called directly, because the combo offers no mask item for a layer that already has a mask.
  AddElementOfKind(TemplateMask);
  // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two whole boards.
  EXPECT_TRUE(BoardBytes() == before);
  EXPECT_EQ(UndoManager->StoredStates.size(), records);
}

TEST_F(ElementsAdd, AddingAPoseCopiesTheChosenPreset) {
  auto other = std::make_shared<TPose>();
  other->Make();
  other->name = "Runner";
  TJoint* root = other->AddJoint(50, 50, 20, 0);
  root->id = 0;
  root->parentID = -1;
  other->SetJointsLinks(0);
  // Added before the row is clicked, so the combo that follows the selection can list the new
  // preset.
  PosePresets.push_back(other);
  ClickRow(pose);
  Choose("  Pose: Runner");
  Click(GGtreeView->BAddElement);
  EXPECT_EQ(CurrentPosePreset, other);
  // rfind with position 0 tests only the beginning, so the new pose's name may carry a suffix
  // after the preset's.
  EXPECT_EQ(SelectedElement->name.rfind("Runner", 0), 0u);
  // The new pose is now selected, and the combo must still show the preset it came from rather
  // than go back to "  Pose: Figure".
  EXPECT_EQ(Chosen(), "  Pose: Runner");
}

}  // namespace
