// The brush editor: which brush it edits, which controls each brush and kind
// allows, the anti-aliasing rule, what each control writes, the previews'
// delay, the size held at the preview limit until Ok, the image grid and the
// set combo, and an open board left alone.
#include "widgets/brushes/brush_editor.h"

#include <functional>

#include "brush_editor_setup.h"
#include "document/records/undo_manager.h"
#include "raster/start_up_limits.h"

namespace {

// The fixture replaces the millisecond clock with its member now, so time passes in these tests
// only where one of them adds to it. Requests for a window state end up in states and move no
// window.
class BrushEditor : public BrushEditorFixture {};

// Taking the base reference lets buttons, labels and spinners go through the same check. The
// gadget must not be null.
bool Enabled(const TGadgetRef& g) {
  return !g->Disabled();
}

TEST_F(BrushEditor, EditsTheSplinePenOrTheActiveBrushOrEraser) {
  struct Case {
    const char* name;
    std::function<void()> show;
    // The expected tool is copied when the table is built, before any button is pressed. That
    // works because the rows switch between tools and do not replace the current brush, eraser or
    // spline pen.
    TSuperBrushToolRef expected;
  };
  const std::vector<Case> cases = {
      {"brush", [&] { Select(bitmap.get()); }, CurrentBrushTool},
      {"eraser",
       [&] {
         Select(bitmap.get());
         Press(GGbitmapLayer->IBeraser);
       },
       CurrentEraserTool},
      {"bucket",
       [&] {
         Select(bitmap.get());
         Press(GGbitmapLayer->IBbucket);
       },
       nullptr},
      {"splines layer", [&] { ShowLayer(); }, SplineBrushTool},
      {"panel frame", [&] { ShowFrame(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    EXPECT_EQ(TGGbrushEditor::BrushToEdit(), c.expected);
    // Going back to the brush after each row keeps the eraser or bucket choice from carrying over
    // into the next one.
    Press(GGbitmapLayer->IBbrush);
  }
}

TEST_F(BrushEditor, WithNoBrushToEditNothingChanges) {
  Select(bitmap.get());
  Press(GGbitmapLayer->IBbucket);
  Open();
  // With the bucket active there is nothing to edit, so opening must leave the editor as it was
  // made: no brush, an empty set combo and no preview picture.
  EXPECT_EQ(editor->EditedBrush, nullptr);
  EXPECT_EQ(editor->CBbrushesSets->CountItems(), 0);
  EXPECT_EQ(editor->DabPreviewPanel->Pixmap(), nullptr);
  // Ok still leaves the dialog.
  SimulateClick(editor->Bok.get());
  Pump();
  // Comparing the whole list checks that Ok asked for the normal state and that it asked just
  // once.
  EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::NORMAL});
}

// The table crosses the two kinds of tool with the two colouring kinds. A pen loses the colouring
// choice, blending loses the shape controls, pressure needs a brush that covers, and lifting
// colour needs blending.
TEST_F(BrushEditor, TheSplinePenAndTheBlendKindDisableTheirControls) {
  struct Case {
    const char* name;
    bool pen;
    int32_t kind;
    bool coloring, shape, pressure, lift;
    int32_t maxSize;
  };
  const Case cases[] = {
      {"brush, cover", false, 0, true, true, true, false, BrushMaxSize},
      {"brush, blend", false, 1, true, false, false, true, BrushMaxSize},
      {"pen, cover", true, 0, false, true, false, false, MaxSplineBrushSize},
      {"pen, blend", true, 1, false, false, false, true, MaxSplineBrushSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pen)
      ShowLayer();
    else
      Select(bitmap.get());
    TSuperBrushToolRef brush = TGGbrushEditor::BrushToEdit();
    ASSERT_TRUE(brush);
    brush->kind = c.kind;
    Open();
    // The radios must show the brush's kind even for a pen, where both of them are disabled.
    EXPECT_EQ(editor->BcoloringCover->State(), c.kind == 0);
    EXPECT_EQ(editor->BcoloringBlend->State(), c.kind == 1);
    for (const TGadgetRef& g :
         {editor->BcoloringCover, editor->BcoloringBlend, editor->BtransparencyAdd})
      EXPECT_EQ(Enabled(g), c.coloring) << g->Text();
    // A braced list in a range-for needs one element type, so the spinners are converted to
    // TGadgetRef beside the plain gadgets.
    for (const TGadgetRef& g :
         {editor->MinSizeLabel, TGadgetRef(editor->MinSizeSpinner), editor->BoneTone,
          editor->AngleLabel, TGadgetRef(editor->AngleSpinner), editor->MirrorLabel,
          editor->BmirrorX, editor->BmirrorY, editor->SizeJitterLabel,
          TGadgetRef(editor->SizeJitterSpinner), editor->AngleJitterLabel,
          TGadgetRef(editor->AngleJitterSpinner), editor->MirrorJitterLabel, editor->BmirrorXjitter,
          editor->BmirrorYjitter})
      EXPECT_EQ(Enabled(g), c.shape) << g->Text();
    EXPECT_EQ(Enabled(editor->BpressureSize), c.pressure);
    EXPECT_EQ(Enabled(editor->BpressureOpacity), c.pressure);
    EXPECT_EQ(Enabled(editor->LiftColorLabel), c.lift);
    EXPECT_EQ(Enabled(editor->BliftColorSpinner), c.lift);
    // These controls have no column in the table because they stay enabled in all four rows.
    for (const TGadgetRef& g :
         {TGadgetRef(editor->OpacitySpinner), TGadgetRef(editor->SpacingSpinner),
          editor->Bantialiasing, TGadgetRef(editor->PositionJitterSpinner)})
      EXPECT_TRUE(Enabled(g));
    // 5000 is typed to run into the upper end of the spinner's range, which depends on the tool:
    // BrushMaxSize for a brush and MaxSplineBrushSize for a pen.
    Type(editor->SizeSpinner, "5000");
    EXPECT_EQ(SpinnerValue(editor->SizeSpinner), c.maxSize);
    brush->kind = 0;
  }
}

TEST_F(BrushEditor, SwitchingToBlendChangesControlsNotThePreviews) {
  Select(bitmap.get());
  Open();
  SimulateClick(editor->BcoloringBlend.get());
  Pump();
  EXPECT_EQ(CurrentBrushTool->kind, 1);
  EXPECT_EQ(editor->BcoloringCover->State(), 0);
  EXPECT_TRUE(Enabled(editor->BliftColorSpinner));
  EXPECT_FALSE(Enabled(editor->BmirrorX));
  Type(editor->BliftColorSpinner, "40");
  EXPECT_DOUBLE_EQ(CurrentBrushTool->liftBackgroundColor, 0.4);
  // Neither the change of kind nor the lift amount marks the previews as out of date, so no
  // refresh is waiting after these edits.
  EXPECT_EQ(editor->updatePreviewPanel, 0);
  SimulateClick(editor->BcoloringCover.get());
  Pump();
  EXPECT_EQ(CurrentBrushTool->kind, 0);
  EXPECT_EQ(editor->BcoloringBlend->State(), 0);
  EXPECT_EQ(editor->updatePreviewPanel, 0);
}

// The box is disabled when the size follows pressure and the dab is also turned or mirrored. An
// angle or angle jitter of 0.05 still counts as none and 0.2 does not, and the sign of the angle
// makes no difference.
TEST_F(BrushEditor, AntiAliasingGivesWayToATurnedDabThatFollowsPressure) {
  struct Case {
    const char* name;
    int32_t pressure;
    double angle, angleJitter;
    int32_t mirrorX, mirrorYjitter;
    bool enabled;
  };
  const Case cases[] = {
      {"angle 0.05", 1, 0.05, 0, 0, 0, true},
      {"angle 0.2", 1, 0.2, 0, 0, 0, false},
      {"angle -0.2", 1, -0.2, 0, 0, 0, false},
      {"angle 0.2, no pressure", 0, 0.2, 0, 0, 0, true},
      {"angle jitter 0.05", 1, 0, 0.05, 0, 0, true},
      {"angle jitter 0.2", 1, 0, 0.2, 0, 0, false},
      {"mirror", 1, 0, 0, 1, 0, false},
      {"mirror jitter", 1, 0, 0, 0, 1, false},
  };
  Select(bitmap.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row writes all five of these fields, so nothing of the row before takes part in its
    // result.
    TSuperBrushTool& b = *CurrentBrushTool;
    b.sizeFromPressure = c.pressure;
    b.angle = c.angle;
    b.angleJitter = c.angleJitter;
    b.mirrorX = c.mirrorX;
    b.mirrorYjitter = c.mirrorYjitter;
    Open();
    EXPECT_EQ(Enabled(editor->Bantialiasing), c.enabled);
  }
  // The controls that take part re-check it at once.
  TSuperBrushTool& b = *CurrentBrushTool;
  // This starting point has pressure on and no turn, so the box is enabled and each single mirror
  // click below is enough to disable it.
  b.sizeFromPressure = 1;
  b.angle = b.angleJitter = 0;
  b.mirrorX = b.mirrorYjitter = 0;
  Open();
  ASSERT_TRUE(Enabled(editor->Bantialiasing));
  for (const TGadgetRef& box :
       {editor->BmirrorX, editor->BmirrorY, editor->BmirrorXjitter, editor->BmirrorYjitter}) {
    // The first click turns the mirror on and the second turns it off again, so the next mirror is
    // tested alone.
    SimulateClick(box.get());
    Pump();
    EXPECT_FALSE(Enabled(editor->Bantialiasing)) << box->Text();
    SimulateClick(box.get());
    Pump();
    EXPECT_TRUE(Enabled(editor->Bantialiasing)) << box->Text();
  }
  Type(editor->AngleSpinner, "30");
  EXPECT_FALSE(Enabled(editor->Bantialiasing));
  // The click turns pressure off. The angle is still 30, but without pressure it no longer
  // matters, so the box is enabled again.
  SimulateClick(editor->BpressureSize.get());
  Pump();
  EXPECT_TRUE(Enabled(editor->Bantialiasing));
}

TEST_F(BrushEditor, EachControlWritesItsFieldAndMarksThePreviews) {
  Select(bitmap.get());
  Open();
  TSuperBrushTool& b = *CurrentBrushTool;
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<bool()> written;
  };
  // Spinner and text are copied into the returned function, because the parameters of this one are
  // gone by the time the row runs.
  const auto type = [&](const TSpinnerRef& s, const char* text) {
    return [this, s, text] { Type(s, text); };
  };
  const auto click = [&](const TGadgetRef& g) {
    return [this, g] {
      SimulateClick(g.get());
      Pump();
    };
  };
  // The rows run in order on one brush and their edits add up. The anti-aliasing row must stay
  // before the pressure size row: from there on the angle of 45 and the mirrors would keep its box
  // disabled. Spinners in percent write fractions, so 25 becomes 0.25, while size, spacing and
  // angle are written as typed.
  const std::vector<Case> cases = {
      {"airbrush", click(editor->BtransparencyAdd), [&] { return b.transparencyAdd == 1; }},
      {"one tone", click(editor->BoneTone), [&] { return b.oneTone == 1; }},
      {"pressure opacity", click(editor->BpressureOpacity),
       [&] { return b.opacityFromPressure == 1; }},
      {"anti-aliasing", click(editor->Bantialiasing), [&] { return b.antialiasing == 0; }},
      {"size", type(editor->SizeSpinner, "37"), [&] { return b.sizeDefault == 37; }},
      {"min. size", type(editor->MinSizeSpinner, "25"), [&] { return b.minSizeScale == 0.25; }},
      {"opacity", type(editor->OpacitySpinner, "60"), [&] { return b.opacityDefault == 0.6; }},
      {"spacing", type(editor->SpacingSpinner, "150"), [&] { return b.spacing == 150; }},
      {"angle", type(editor->AngleSpinner, "45"), [&] { return b.angle == 45; }},
      {"mirror x", click(editor->BmirrorX), [&] { return b.mirrorX == 1; }},
      {"mirror y", click(editor->BmirrorY), [&] { return b.mirrorY == 1; }},
      {"pressure size", click(editor->BpressureSize), [&] { return b.sizeFromPressure == 1; }},
      {"position jitter", type(editor->PositionJitterSpinner, "30"),
       [&] { return b.positionJitter == 0.3; }},
      {"size jitter", type(editor->SizeJitterSpinner, "20"), [&] { return b.sizeJitter == 0.2; }},
      {"angle jitter", type(editor->AngleJitterSpinner, "10"),
       [&] { return b.angleJitter == 0.1; }},
      {"mirror x jitter", click(editor->BmirrorXjitter), [&] { return b.mirrorXjitter == 1; }},
      {"mirror y jitter", click(editor->BmirrorYjitter), [&] { return b.mirrorYjitter == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mark and the time are cleared and the clock moved on before each row. A control that
    // forgot to set them can't pass on what the row before left behind.
    editor->updatePreviewPanel = 0;
    LastParameterChangeTime = 0;
    now += 10;
    c.act();
    EXPECT_TRUE(c.written());
    EXPECT_EQ(editor->updatePreviewPanel, 1);
    EXPECT_EQ(LastParameterChangeTime, now);
  }
  // Read back, every control shows what it wrote.
  editor->SizeSpinner->SetValue_(1);
  // The spinner was just set to 1 while the brush still has 37, so the 37 expected next can only
  // come from reading the brush again.
  Open();
  EXPECT_EQ(SpinnerValue(editor->SizeSpinner), 37);
  EXPECT_EQ(SpinnerValue(editor->SpacingSpinner), 150);
  EXPECT_EQ(SpinnerValue(editor->AngleJitterSpinner), 10);
  EXPECT_EQ(editor->BmirrorYjitter->State(), 1);
  EXPECT_EQ(editor->Bantialiasing->State(), 0);
}

// The clock starts at 100000 with the first edit and the second follows at 100200. At 100550
// exactly 350 ms have passed, which is not yet enough; at 100551 the refresh runs.
TEST_F(BrushEditor, PreviewsRefreshOnce350MillisecondsAfterTheLastEdit) {
  Select(bitmap.get());
  Open();
  const TPixmapRef opened = editor->DabPreviewPanel->Pixmap();
  ASSERT_TRUE(opened);
  // The middle of the dab is opaque when opened, with an alpha of 255 in the top byte. At an
  // opacity of 40 percent it becomes 0.4 * 255 = 102.
  const uint32_t openedCentre = opened->ReadPixel(opened->width / 2, opened->height / 2);
  Type(editor->OpacitySpinner, "50");
  now += 200;
  Type(editor->OpacitySpinner, "40");
  // 350 ms after the second edit, not the first.
  now += 350;
  editor->Logic();
  // A refresh puts a new pixmap in the panel, so comparing the pointers is enough to tell whether
  // one has run.
  EXPECT_EQ(editor->DabPreviewPanel->Pixmap(), opened);
  EXPECT_EQ(editor->updatePreviewPanel, 1);
  now += 1;
  editor->Logic();
  const TPixmapRef refreshed = editor->DabPreviewPanel->Pixmap();
  ASSERT_NE(refreshed, opened);
  EXPECT_EQ(editor->updatePreviewPanel, 0);
  const uint32_t centre = refreshed->ReadPixel(refreshed->width / 2, refreshed->height / 2);
  EXPECT_NEAR(openedCentre >> 24, 255, 1);
  EXPECT_NEAR(centre >> 24, 102, 1);
  now += 1000;
  // With the mark cleared, the passing of time alone must not draw the previews again.
  editor->Logic();
  EXPECT_EQ(editor->DabPreviewPanel->Pixmap(), refreshed);
}

// While the editor is open the spinner keeps the real size and the brush itself is held at 50.
// Both ways out have to put the 300 back, otherwise the brush would stay at the preview size.
TEST_F(BrushEditor, ABigBrushPreviewsAt50AndGetsItsSizeBackOnOkAndOnTheCloseBox) {
  Select(bitmap.get());
  for (const char* way : {"Ok", "close box"}) {
    SCOPED_TRACE(way);
    states.clear();
    CurrentBrushTool->sizeDefault = 300;
    Open();
    EXPECT_EQ(SpinnerValue(editor->SizeSpinner), 300);
    EXPECT_EQ(CurrentBrushTool->sizeDefault, 50);
    // A stroke 50 wide at its widest, in the middle.
    const TPixmapRef stroke = editor->StrokePreviewPanel->Pixmap();
    ASSERT_TRUE(stroke);
    EXPECT_TRUE(stroke->ReadPixel(175, 43) >> 24);
    // At 50 pixels wide the stroke reaches about 25 pixels from its middle, so a point 40 below is
    // clear. At the full 300 it would be covered.
    EXPECT_FALSE(stroke->ReadPixel(175, 43 + 40) >> 24);
    // An edit of another field followed by a refresh must neither bring the real size back early
    // nor lose it.
    Type(editor->SpacingSpinner, "20");
    now += 400;
    editor->Logic();
    EXPECT_EQ(CurrentBrushTool->sizeDefault, 50);
    // The name is turned into a std::string because == on two char pointers would compare
    // addresses and not text.
    if (std::string(way) == "Ok") {
      SimulateClick(editor->Bok.get());
      Pump();
    } else {
      // What the main loop runs for the window's close box.
      GGbrushEditor->Ok();
    }
    EXPECT_EQ(CurrentBrushTool->sizeDefault, 300);
    EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::NORMAL});
  }
}

TEST_F(BrushEditor, OkRefreshesTheOptionsOfTheEditedTool) {
  Select(bitmap.get());
  Open();
  // 64 is above the preview limit of 50, so the toolbox shows the right size only if Ok restores
  // it before refreshing the options.
  Type(editor->SizeSpinner, "64");
  Type(editor->OpacitySpinner, "30");
  SimulateClick(editor->Bok.get());
  Pump();
  EXPECT_EQ(GGbitmapLayer->GGbrush->BrushSizeSelector->size, 64);
  EXPECT_EQ(SpinnerValue(GGbitmapLayer->GGbrush->OpacitySpinner), 30);

  ShowLayer();
  Open();
  Type(editor->SizeSpinner, "12");
  SimulateClick(editor->Bok.get());
  Pump();
  EXPECT_EQ(SplineBrushTool->sizeDefault, 12);
  // With the pen edited, the options to refresh are those of the splines toolbox and not of the
  // bitmap one.
  EXPECT_EQ(GGsplinesLayer->GGmakeSpline->BrushSizeSelector->size, 12);
}

TEST_F(BrushEditor, TheGridMarksTheShapeAndAClickChoosesAnotherOnce) {
  Select(bitmap.get());
  Open();
  ASSERT_TRUE(editor->SelectedSwatch);
  EXPECT_EQ(editor->SelectedSwatch->BrushData, round);
  EXPECT_EQ(editor->SelectedSwatch->Panel->Pixmap(), round->SwatchPixmapSelected);
  // The image is stored as _bran_round, and the label leaves out that beginning.
  EXPECT_EQ(editor->BrushImageNameLabel->Text(), "Brush image: round");

  const auto [dx, dy] = CellOf("dot");
  // CellOf answers -1 for an image that is not in the grid, and a press there would test nothing.
  ASSERT_GE(dx, 0);
  // Holding the old swatch keeps it alive after the selection has moved on, so its picture can be
  // checked to be the unselected one again.
  const std::shared_ptr<TBrushSwatch> old = editor->SelectedSwatch;
  PressGrid(dx, dy);
  ASSERT_TRUE(editor->SelectedSwatch);
  EXPECT_EQ(editor->SelectedSwatch->BrushData->name, "dot");
  EXPECT_EQ(CurrentBrushTool->BrushData, editor->SelectedSwatch->BrushData);
  EXPECT_EQ(old->Panel->Pixmap(), round->SwatchPixmap);
  EXPECT_EQ(editor->updatePreviewPanel, 1);

  // The same cell again, and a press on the line between two cells.
  editor->updatePreviewPanel = 0;
  const std::shared_ptr<TBrushSwatch> chosen = editor->SelectedSwatch;
  // Choosing the image that is already chosen is no edit and must not ask for a refresh.
  PressGrid(dx, dy);
  EXPECT_EQ(editor->SelectedSwatch, chosen);
  EXPECT_EQ(editor->updatePreviewPanel, 0);
  PressGrid(0, 20);
  EXPECT_EQ(editor->SelectedSwatch, chosen);
  EXPECT_EQ(CurrentBrushTool->BrushData->name, "dot");
  EXPECT_EQ(editor->updatePreviewPanel, 0);
}

TEST_F(BrushEditor, TheSetComboListsSetsWithoutTheirEndingAndShowsTheChosenOne) {
  Select(bitmap.get());
  Open();
  EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"basic", "second"}));
  EXPECT_EQ(editor->CBbrushesSets->SelectedItem(), 0);
  EXPECT_EQ(editor->ActiveBrushDataSet, basic);
  SimulateChooseItem(editor->CBbrushesSets.get(), 1);
  Pump();
  EXPECT_EQ(editor->ActiveBrushDataSet, BrushDataSets.back());
  // CellOf serves here as a test of presence: a coordinate below 0 means that the grid has no cell
  // for the image.
  EXPECT_GE(CellOf("leaf").first, 0);
  EXPECT_LT(CellOf("dot").first, 0);
  // The brush's shape stays until an image is clicked.
  EXPECT_EQ(CurrentBrushTool->BrushData, round);
  // The brush still has its round shape, but the second set does not contain it, so there is no
  // cell to mark. Going back to the first set marks it again without a click.
  EXPECT_EQ(editor->SelectedSwatch, nullptr);
  EXPECT_EQ(editor->updatePreviewPanel, 0);
  SimulateChooseItem(editor->CBbrushesSets.get(), 0);
  Pump();
  ASSERT_TRUE(editor->SelectedSwatch);
  EXPECT_EQ(editor->SelectedSwatch->BrushData, round);
}

TEST_F(BrushEditor, ASetBiggerThanTheGridIsListedWhole) {
  std::vector<std::string> names;
  // The names run from i100 to i179, all of one length, so they have the same order as text and as
  // numbers.
  for (int32_t i = 0; i < 80; i++) names.push_back("i" + std::to_string(100 + i));
  MakeSet("many_QRK", names, 0);
  BrushDataSets.clear();
  LoadBrushDataSets();
  // Loading again fills the cleared list with new sets, so basic is fetched anew; the old pointer
  // would not match the active set further down.
  basic = BrushDataSets.front();
  TBrushDataSetRef many = GetBrushDataSetForName("many_QRK", 1);
  ASSERT_EQ(many->List.size(), 80u);
  // The brush gets an image of the big set before the editor opens, so opening has to find that
  // set and mark its last cell.
  CurrentBrushTool->SetBrushData(many->List.back());
  Select(bitmap.get());
  editorWindow->Show();
  Open();
  EXPECT_EQ(editor->ActiveBrushDataSet, many);
  ASSERT_TRUE(editor->SelectedSwatch);
  EXPECT_EQ(editor->SelectedSwatch->BrushData, many->List.back());
  // 80 images take eight rows of 49 pixels; the scroll client follows.
  TGadget* scroll = editor->SwatchesScroll.get();
  // Ten images fit in a row, so 80 take eight rows: 8 * 49 + 1 = 393 pixels, the extra one closing
  // the last row. The single row further down gives 49 + 1 = 50.
  EXPECT_EQ(scroll->ScrollClient()->Height(), 8 * 49 + 1);
  EXPECT_TRUE(ScrollBarShown(scroll, SLIDER_VERTICAL));
  // Three images fill one row: nothing below it to scroll to.
  SimulateChooseItem(editor->CBbrushesSets.get(), 0);
  Pump();
  EXPECT_EQ(editor->ActiveBrushDataSet, basic);
  EXPECT_EQ(scroll->ScrollClient()->Height(), 50);
  // The toolkit gets to handle its pending events before the scroll bar is expected to be gone.
  ProcessToolkitEvents();
  EXPECT_FALSE(ScrollBarShown(scroll, SLIDER_VERTICAL));
}

TEST_F(BrushEditor, HoverNamesTheImageAndTheBackgroundMoveClearsIt) {
  Select(bitmap.get());
  Open();
  // An empty message is not taken and gets an empty answer. A name is stored and answered with
  // "ok", and a single space, sent at the end, clears the stored name.
  EXPECT_EQ(editor->SendMessage("", nullptr), "");
  EXPECT_EQ(editor->SendMessage("dot", nullptr), "ok");
  EXPECT_EQ(editor->brushImageName, "dot");
  const auto [dx, dy] = CellOf("square");
  SimulateMouseMove(editor->SwatchesGroup->Panel.get(), dx, dy);
  Pump();
  EXPECT_EQ(editor->brushImageName, "square");
  EXPECT_EQ(editor->BrushImageNameLabel->Text(), "Brush image: square");
  SimulateMouseLeave(editor->SwatchesGroup->Panel.get());
  Pump();
  // Off the cells the grid names the chosen image.
  EXPECT_EQ(editor->BrushImageNameLabel->Text(), "Brush image: round");
  EXPECT_EQ(editor->SendMessage(" ", nullptr), "ok");
  EXPECT_EQ(editor->brushImageName, "");
}

TEST_F(BrushEditor, EditingLeavesTheBoardAndItsHistoryAlone) {
  Select(bitmap.get());
  const size_t records = UndoManager->StoredStates.size();
  // The last state is compared beside the count, because a history that dropped an old record for
  // a new one would keep its length.
  const auto last = UndoManager->LastState;
  Open();
  Type(editor->SizeSpinner, "80");
  const auto [dx, dy] = CellOf("square");
  PressGrid(dx, dy);
  now += 400;
  editor->Logic();
  SimulateClick(editor->Bok.get());
  Pump();
  EXPECT_EQ(UndoManager->StoredStates.size(), records);
  EXPECT_EQ(UndoManager->LastState, last);
  EXPECT_TRUE(bitmap->IsEmpty());
  // 80 is above the preview limit, so this also shows that Ok gave the brush its typed size back.
  EXPECT_EQ(CurrentBrushTool->sizeDefault, 80);
}

// The size field's place in the window, which the GUI smoke test clicks
// (twice as far at 200 %).
TEST_F(BrushEditor, TheSizeFieldLiesWhereTheSmokeTestTypes) {
  Select(bitmap.get());
  Open();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(GadgetOriginInWindow(editor->SizeSpinner->textfield.get(), x, y));
  EXPECT_EQ(editor->CommonGroup->Y(), 342);
  // The clicked point lies 20 pixels right of and 11 below the field's corner and may be off by 6.
  // The corner may therefore lie at x 185 to 197 and y 366 to 378; a layout change beyond that
  // needs new coordinates in the smoke test too.
  EXPECT_NEAR(x + 20, 211, 6);
  EXPECT_NEAR(y + 11, 383, 6);
}

}  // namespace
