/*
 * Checks brush shapes, the brush and eraser tools that draw with them, pen input and the pixel
 * routines that build dabs. Most fixture tests take the same path: LoadBrushDataSets fills the
 * global BrushDataSets, Make ties a tool to one shape, LoadDataDabs brings in that shape's
 * template pixels, and GetBrushDab then turns a pen sample into a dab. Presets travel through text
 * files under GameCustom->pathPresetsTools, or through a stream handed to LoadParameters.
 * BrushDataSets, BrushPresets, TabletCalls and UseBrushSpacingMinFactor are globals, so a test
 * sets what it relies on before it asks for a result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "brushes/brush_data.h"
#include "brushes/brush_point.h"
#include "brushes/brush_sets_fixture.h"
#include "brushes/brushes_module.h"
#include "brushes/digitizer.h"
#include "brushes/other_tool_settings.h"
#include "brushes/pixel_helpers.h"
#include "brushes/swatches_set.h"
#include "brushes/tablet_calls.h"
#include "brushes/tool_settings.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"

// The order of the list comes from listOrder: multi has 1 and dot has 2, while wide carries 99999
// and so sorts behind them.
TEST_F(BrushToolsTest, BrushSetsLoadFromTheirFolders) {
  LoadBrushDataSets();
  ASSERT_EQ(BrushDataSets.size(), 2u);
  auto set = GetBrushDataSetForName("basic_QRK", 1);
  std::vector<std::string> names;
  for (auto& d : set->List) names.push_back(d->name);
  EXPECT_EQ(names, (std::vector<std::string>{"multi", "dot", "wide"}));  // "broken" has no image
  auto multi = set->GetBrushDataByName("multi");
  EXPECT_EQ(multi->listOrder, 1);
  EXPECT_EQ(set->GetBrushDataByName("dot")->listOrder, 2);
  EXPECT_EQ(set->GetBrushDataByName("wide")->listOrder, 99999);
  EXPECT_EQ(multi->continousSizes, 1);
  // Slots are indexed by template size, so a largest template of 38 needs 39 slots. Only sizes
  // that have an image hold a path: 8 and 18 do, 9 stays empty.
  ASSERT_EQ(multi->templateDabsPaths.size(), 39u);
  EXPECT_FALSE(multi->templateDabsPaths[8].empty());
  EXPECT_FALSE(multi->templateDabsPaths[18].empty());
  EXPECT_TRUE(multi->templateDabsPaths[9].empty());
  ASSERT_TRUE(multi->SwatchPixmap);
  EXPECT_EQ(multi->SwatchPixmap->width, 50);
  EXPECT_EQ(multi->SwatchPixmapSelected->ReadPixel(25, 45) >> 24, 255u);
  ASSERT_TRUE(multi->SizeSelectorMaxPixmap);
  EXPECT_LE(multi->SizeSelectorMaxPixmap->width, 36);
  // The paths are known after loading the sets, but the template pixels are asked for separately,
  // and slot 38 then holds the dab of size 38.
  multi->LoadDataDabs();
  EXPECT_EQ(multi->TemplateDabs[38]->size, 38);
  EXPECT_GT(GetBrushDataMemoryUsage(), 0);
  // The second argument decides what an unknown name does: 0 returns nullptr, 1 throws. Callers
  // that pass 1 may use the result without a null check.
  EXPECT_EQ(GetBrushDataFromSets("dot", 0)->ParentSet, set.get());
  EXPECT_EQ(GetBrushDataFromSets("nope", 0), nullptr);
  EXPECT_THROW(GetBrushDataFromSets("nope", 1), TRuntimeError);
  // A name already in the set gets a suffix, so dot becomes dot_brn2, and an unused name comes
  // back unchanged.
  EXPECT_EQ(set->AutoRenameBrushDataIfDuplicateName("dot"), "dot_brn2");
  EXPECT_EQ(set->AutoRenameBrushDataIfDuplicateName("fresh"), "fresh");
}

// Saves a brush and an eraser, then reads files back by name alone: with a null stream,
// LoadParameters finds the file from the tool's name. Fractions are stored as whole percents, so
// the values chosen here (0.37, 0.25, 0.5) survive the round trip exactly.
TEST_F(BrushToolsTest, PresetsWriteAndReadBack) {
  LoadBrushDataSets();
  auto brush = std::make_shared<TBrushTool>();
  GetBrushDataFromSets("dot", 1)->LoadDataDabs();
  brush->Make("ink", GetBrushDataFromSets("dot", 1));
  brush->kind = 1;
  brush->opacityDefault = 0.37;
  brush->sizeJitter = 0.25;
  // The angle is kept as a whole number and the fraction is dropped, not rounded: 33.9 reads back
  // as 33.
  brush->angle = 33.9;
  brush->liftBackgroundColor = 0.5;
  brush->listOrder = 4;
  ASSERT_EQ(brush->SaveParameters(nullptr), 1);
  auto eraser = std::make_shared<TEraserTool>();
  eraser->Make("rub", GetBrushDataFromSets("wide", 1));
  ASSERT_EQ(eraser->SaveParameters(nullptr), 1);
  TStreamRef file = OpenReadStream(eraser->PresetPath());
  std::string text;
  while (!file->Eof()) text += file->ReadLine() + "\n";
  // An eraser's file leaves out the lines that belong to brushes only, whatever the object holds
  // for them.
  EXPECT_EQ(text.find("kind("), std::string::npos);
  EXPECT_EQ(text.find("liftBackgroundColor"), std::string::npos);
  EXPECT_NE(text.find("bitmap:basic_QRK/wide"), std::string::npos);

  // A brush file read into an eraser object accepts the brush-only lines.
  auto back = std::make_shared<TEraserTool>();
  back->name = "ink";
  back->LoadParameters(nullptr);
  EXPECT_EQ(back->kind, 1);
  EXPECT_DOUBLE_EQ(back->opacityDefault, 0.37);
  EXPECT_DOUBLE_EQ(back->sizeJitter, 0.25);
  EXPECT_EQ(back->angle, 33);
  EXPECT_DOUBLE_EQ(back->liftBackgroundColor, 0.5);
  EXPECT_EQ(back->listOrder, 4);
  EXPECT_EQ(back->BrushData->name, "dot");
  EXPECT_EQ(back->sizeDefault, 100);

  // A preset whose shape no longer exists must still load. BrushData falls back to the first shape
  // of the first set, so it is not null, and the remaining lines, here size:7, are still read.
  WriteText(GameCustom->pathPresetsTools + "lost.txt",
            "brush\r\nbitmap:gone_QRK/nothing\r\nsize:7\r\n");
  auto lost = std::make_shared<TBrushTool>();
  lost->name = "lost";
  lost->LoadParameters(nullptr);
  EXPECT_EQ(lost->BrushData, BrushDataSets.front()->List.front());
  EXPECT_EQ(lost->sizeDefault, 7);
  // A hand-edited file cannot make a dab larger than the arenas hold.
  WriteText(GameCustom->pathPresetsTools + "huge.txt",
            "brush\r\nbitmap:basic_QRK/dot\r\nsize:2000000000\r\nminimum size:900000\r\n"
            "sizeFromPressure:1\r\nsizeJitter:5000\r\n");
  auto huge = std::make_shared<TBrushTool>();
  huge->name = "huge";
  huge->LoadParameters(nullptr);
  // Each value is held to its own limit: the size to BrushMaxSize, and the two percentages to 100,
  // which is 1.0 in memory.
  EXPECT_EQ(huge->sizeDefault, BrushMaxSize);
  EXPECT_DOUBLE_EQ(huge->minSizeScale, 1.0);
  EXPECT_DOUBLE_EQ(huge->sizeJitter, 1.0);
  // The dab can be made because dot's templates were loaded at the top of this test. The bound
  // leaves room for a jittered dab of twice the largest size.
  EXPECT_LE(huge->GetBrushDab(Sample(5, 5, 0.5), 1)->Pixmap->width, 2 * BrushMaxSize + 100);
  // The first line must name a matching kind. With "swatches" there, the rest of the file is
  // ignored, so the size stays at 10 and does not become 9.
  WriteText(GameCustom->pathPresetsTools + "odd.txt", "swatches\r\nsize:9\r\n");
  auto odd = std::make_shared<TBrushTool>();
  odd->name = "odd";
  odd->LoadParameters(nullptr);
  EXPECT_EQ(odd->sizeDefault, 10);
}

// Feeds one value to every numeric key and checks how each group of fields limits it: switches
// become 0 or 1, size and spacing stay between 1 and their maximum, percentages become 0.0 to 1.0,
// and the angle wraps round the circle.
TEST_F(BrushToolsTest, HandEditedPresetValuesAreHeldToWhatTheControlsOffer) {
  struct TExpected {
    const char* values;  // every key takes this value
    int32_t flag, size, spacing, angle;
    double fraction;
  };
  const char* intKeys[] = {"kind(cover=0,blend=1)",
                           "transparencyAdd",
                           "oneTone",
                           "sizeFromPressure",
                           "opacityFromPressure",
                           "mirrorX",
                           "mirrorY",
                           "antialiasing",
                           "mirrorXjitter",
                           "mirrorYjitter",
                           "size",
                           "spacing",
                           "angle",
                           "opacity",
                           "minimum size",
                           "liftBackgroundColor",
                           "sizeJitter",
                           "angleJitter",
                           "positionJitter"};
  // Angles wrap modulo 360 into 0 to 359. 2147483647 leaves 127, and -2147483648 leaves -128,
  // which becomes 232, just as -30 becomes 330. The two extremes also show that limiting the
  // values does not overflow. "nan" reads as 0, which size and spacing then raise to their minimum
  // of 1.
  const TExpected cases[] = {{"2147483647", 1, BrushMaxSize, BrushMaxSpacing, 127, 1.0},
                             {"-2147483648", 0, 1, 1, 232, 0.0},
                             {"-30", 0, 1, 1, 330, 0.0},
                             {"nan", 0, 1, 1, 0, 0.0},
                             {"50", 1, 50, 50, 50, 0.5}};
  for (const TExpected& c : cases) {
    SCOPED_TRACE(c.values);
    std::string text = "brush\r\n";
    for (const char* key : intKeys) text += std::string(key) + ":" + c.values + "\r\n";
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int64_t>(text.size()));
    TBrushTool brush;
    brush.LoadParameters(&stream);
    for (int32_t flag : {brush.kind, brush.transparencyAdd, brush.oneTone, brush.sizeFromPressure,
                         brush.opacityFromPressure, brush.mirrorX, brush.mirrorY,
                         brush.antialiasing, brush.mirrorXjitter, brush.mirrorYjitter})
      EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(brush.sizeDefault, c.size);
    EXPECT_EQ(brush.spacing, c.spacing);
    EXPECT_EQ(brush.angle, c.angle);
    for (double fraction : {brush.opacityDefault, brush.minSizeScale, brush.liftBackgroundColor,
                            brush.sizeJitter, brush.angleJitter, brush.positionJitter})
      EXPECT_DOUBLE_EQ(fraction, c.fraction);
  }
}

// Follows one brush through changing settings. Sizes are checked in canvas pixels, and pixmap
// widths come out two larger, because a dab has a border of one pixel on each side.
TEST_F(BrushToolsTest, DabSizeOpacityAndSpacing) {
  LoadBrushDataSets();
  auto brush = std::make_shared<TBrushTool>();
  brush->Make("b", GetBrushDataFromSets("dot", 1));
  brush->BrushData->LoadDataDabs();
  brush->sizeFromPressure = 1;
  brush->minSizeScale = 0.25;
  brush->sizeDefault = 40;
  UseBrushSpacingMinFactor = 0;
  // At zero pressure the size falls to its minimum share: 40 * 0.25 = 10.
  auto dab = brush->GetBrushDab(Sample(5, 5, 0.0), 1);
  EXPECT_DOUBLE_EQ(dab->size, 10);
  EXPECT_DOUBLE_EQ(brush->distToNextDab, 1);
  brush->minSizeScale = 0;
  // With a minimum share of 0 the size becomes 0, and the caller gets the shared EmptyDabPixmap
  // instead of a null pointer, so it needs no special case.
  dab = brush->GetBrushDab(Sample(5, 5, 0.0), 1);
  EXPECT_EQ(dab->Pixmap, EmptyDabPixmap);
  brush->sizeFromPressure = 0;
  brush->sizeDefault = 1;
  // The second argument of GetBrushDab scales the opacity, so a full-pressure sample with 0.5
  // gives a dab at 0.5.
  dab = brush->GetBrushDab(Sample(5, 5, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(dab->opacity, 0.5);
  UseBrushSpacingMinFactor = 1;
  brush->sizeDefault = 400;
  brush->FixedSizeDabPixmap = nullptr;  // a new stroke
  dab = brush->GetBrushDab(Sample(5, 5, 1.0), 1);
  EXPECT_DOUBLE_EQ(brush->distToNextDab, 37);
  // While the size does not depend on pressure, the scaled pixmap is kept in FixedSizeDabPixmap
  // and handed out from there. That is why the test clears it whenever it changes sizeDefault: the
  // kept pixmap belongs to the former size.
  EXPECT_EQ(dab->Pixmap, brush->FixedSizeDabPixmap);
  EXPECT_EQ(dab->Pixmap->width, 402);
  brush->sizeDefault = 20;
  brush->FixedSizeDabPixmap = nullptr;
  // A position between pixels does not widen the pixmap: size 20 still gives 20 + 2 = 22, since
  // the border takes up the shift.
  dab = brush->GetBrushDab(Sample(5.25, 5.5, 1.0), 1);
  EXPECT_EQ(dab->Pixmap->width, 22);
}

TEST_F(BrushToolsTest, TheTemplateIsTheSmallestAtLeastTheSize) {
  LoadBrushDataSets();
  auto brush = std::make_shared<TBrushTool>();
  brush->Make("b", GetBrushDataFromSets("multi", 1));  // templates of 8, 18 and 38
  brush->BrushData->LoadDataDabs();
  const std::pair<double, double> cases[] = {{1, 8},      {8, 8},   {8.5, 18}, {18, 18},
                                             {18.01, 38}, {38, 38}, {120, 38}};
  // The same table is run with and without kept templates, since both ways of searching must give
  // the same answer. Comparing with the slot itself proves that the shape's own dab is returned
  // and not a copy.
  const auto expectChosen = [&](const char* when) {
    for (const auto& [size, chosen] : cases) {
      const TBrushDabRef dab = brush->GetTemplateDabForSize(size);
      ASSERT_TRUE(dab) << when << size;
      EXPECT_EQ(dab->size, chosen) << when << size;
      EXPECT_EQ(dab, brush->BrushData->TemplateDabs[static_cast<size_t>(chosen)]) << when << size;
    }
  };
  expectChosen("walking the slots ");
  {
    TKeptTemplates kept(brush.get());
    // Keepers may be nested on one brush. The flag must be down again once both have gone out of
    // scope.
    TKeptTemplates inner(brush.get());
    expectChosen("kept for a stroke ");
  }
  EXPECT_FALSE(brush->templatesKept);
  // Once the stroke is over, a changed brush shape counts at once.
  brush->BrushData->TemplateDabs[8] = nullptr;
  // Slot 8 is now empty, so size 1 takes the next filled slot, 18. A result of 8 would mean that
  // the list kept for the stroke was still in use.
  EXPECT_EQ(brush->GetTemplateDabForSize(1)->size, 18);
}

// Replaces the tablet functions with lambdas that read the local variables by reference, so
// changing buttons, pressure or connected changes what the next call sees.
TEST_F(BrushToolsTest, PenStateFollowsTheTablet) {
  int32_t buttons = 0;
  float pressure = 0.4f;
  int32_t connected = 0;
  TabletCalls.Open = [&](int32_t) { return connected; };
  TabletCalls.GetButtons = [&] { return buttons; };
  TabletCalls.GetCursor = [] { return 2; };
  TabletCalls.GetNormalPressure = [&] { return pressure; };
  // Without a tablet the pen state acts like a mouse: full pressure and cursor 1. The speed is the
  // distance moved, from the origin to (3, 4), which is 5.
  TDigitazer mouse;
  mouse.SetPositionAndSpeed(3, 4);
  mouse.SetPressure();
  EXPECT_EQ(mouse.pressure, 1);
  EXPECT_EQ(mouse.speed, 5);
  EXPECT_EQ(mouse.cursor, 1);

  // Set before the pen is made, because tabletConnected is checked straight after construction.
  connected = 1;
  TDigitazer pen;
  EXPECT_EQ(pen.tabletConnected, 1);
  buttons = 2;  // a side button only: full pressure
  pen.SetPressure();
  EXPECT_EQ(pen.pressure, 1);
  EXPECT_EQ(pen.cursor, 1);
  // With the tip down, the tablet's own pressure and cursor number are used.
  buttons = 1;
  pen.SetPositionAndSpeed(6, 8);
  pen.SetPressure();
  EXPECT_FLOAT_EQ(pen.pressure, 0.4f);
  EXPECT_EQ(pen.cursor, 2);
  pressure = 0;
  buttons = 0;
  // With no button and no pressure the pen is lifted. SetPressure then also clears the speed left
  // by the move to (6, 8).
  pen.SetPressure();
  EXPECT_EQ(pen.pressure, 0);
  EXPECT_EQ(pen.speed, 0);
}

// Compares two implementations of the same shift with a plain calculation written out here. All
// three must agree to the last bit, so the rounding has to match too.
TEST(PixelHelpers, SubpixelShiftMatchesTheFixedPointTwin) {
  InitBrushesTestModules();
  TPixmapRef src = TPixmap::Create(9, 7, PF_A8);
  for (int32_t y = 0; y < 7; y++)
    for (int32_t x = 0; x < 9; x++)
      *src->PixelPtr(x, y) = static_cast<uint8_t>((x * 53 + y * 91) & 0xFF);
  double fx = 0.3, fy = 0.7;
  // Weights for the pixel itself, its left neighbour, the one above and the one above left. For
  // 0.3 and 0.7 they are 0.21, 0.09, 0.49 and 0.21, which add up to 1.
  double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  TPixmapRef out = ShiftAlphaPixmapSubpixel(src, w[0], w[1], w[2], w[3], nullptr);
  TPixmapRef asInt = AntialiasAlphaPixmapInt(src, w[0], w[1], w[2], w[3], nullptr);
  for (int32_t y = 0; y < 7; y++)
    for (int32_t x = 0; x < 9; x++) {
      int64_t expect = 0;
      // The first row and column lack a neighbour on one side and are left at 0, so a source needs
      // an empty border there to lose nothing.
      if (x > 0 && y > 0) {
        int64_t W[4];
        // Each weight is cut down to 16 fraction bits: 13762, 5898, 32112 and 13762. For pixel (1,
        // 1) the source values 144, 91, 53 and 0 give 4220382, and shifting right by 16 leaves 64.
        // Rounding the weights instead would change some results by one.
        for (int i = 0; i < 4; i++) W[i] = static_cast<int64_t>(w[i] * 65536);
        expect = std::min<int64_t>(
            255, (W[0] * *src->PixelPtr(x, y) + W[1] * *src->PixelPtr(x - 1, y) +
                  W[2] * *src->PixelPtr(x, y - 1) + W[3] * *src->PixelPtr(x - 1, y - 1)) >>
                     16);
      }
      ASSERT_EQ(*out->PixelPtr(x, y), expect) << x << "," << y;
      ASSERT_EQ(*asInt->PixelPtr(x, y), expect);
    }
  // With the full weight on the pixel itself nothing moves, yet the first column is still cleared.
  TPixmapRef same = AntialiasAlphaPixmap(src, 1, 0, 0, 0);
  EXPECT_EQ(*same->PixelPtr(0, 3), 0);
  EXPECT_EQ(*same->PixelPtr(4, 3), *src->PixelPtr(4, 3));
  TPixmapRef rgba = TPixmap::Create(4, 4, PF_RGBA8888);
  EXPECT_THROW(ShiftAlphaPixmapSubpixel(rgba, 1, 0, 0, 0, nullptr), TRuntimeError);
}

TEST(PixelHelpers, PadFitAndGreyToAlpha) {
  InitBrushesTestModules();
  TPixmapRef p = TPixmap::Create(10, 4, PF_RGBA8888);
  p->ClearPixels(0xFF0000FFu);
  // The side is the longer edge plus 2, so 10 x 4 becomes 12 x 12. The content starts at x = 1 and
  // at y = (12 - 4) / 2 = 4, which makes (1, 4) its first pixel.
  TPixmapRef square = PadPixmapSquare(p);
  EXPECT_EQ(square->width, 12);
  EXPECT_EQ(square->height, 12);
  EXPECT_EQ(square->ReadPixel(1, 4), 0xFF0000FFu);
  EXPECT_EQ(square->ReadPixel(0, 4), 0u);
  EXPECT_EQ(square->ReadPixel(1, 3), 0u);
  TPixmapRef wide = TPixmap::Create(100, 50, PF_RGBA8888);
  wide->ClearPixels(0);
  // An image that already fits is returned as the same object and is not enlarged. Otherwise the
  // proportions are kept, so 100 x 50 within 50 x 50 becomes 50 x 25.
  EXPECT_EQ(ScaleRGBAPixmapToFit(wide, 200, 200), wide);
  TPixmapRef fitted = ScaleRGBAPixmapToFit(wide, 50, 50);
  EXPECT_EQ(fitted->width, 50);
  EXPECT_EQ(fitted->height, 25);
  TPixmapRef rgb = TPixmap::Create(3, 2, PF_RGB888);
  // Only the lowest byte, red, is 0x10. The expected alpha of 255 - 16 = 239 shows that red alone
  // is taken as the grey; an average of the three channels would give a higher alpha.
  rgb->ClearPixels(0x00000010u);
  TPixmapRef alpha = InvertGreyToAlpha(rgb, nullptr);
  EXPECT_EQ(*alpha->PixelPtr(2, 1), 255 - 0x10);
  TPixmapRef mask = TPixmap::Create(10, 4, PF_A8);
  mask->ClearPixels(100);
  // The mask is scaled before it is subtracted: 100 * 0.5 = 50, and 255 - 50 = 205, or 0xCD. The
  // colour bytes stay as they were.
  TPixmapRef sub = SubtractAlphaPixmap(p, mask, 0.5, nullptr);
  EXPECT_EQ(sub->ReadPixel(3, 3), 0xCD0000FFu);
  // Only an RGBA source and an 8-bit mask: an 8-bit source has no alpha byte per pixel.
  EXPECT_THROW(SubtractAlphaPixmap(mask, mask, 0.5, nullptr), TRuntimeError);
  EXPECT_THROW(SubtractAlphaPixmap(p, p, 0.5, nullptr), TRuntimeError);
}

TEST(PixelHelpers, PixelBrushAndRoundDabs) {
  InitBrushesTestModules();
  auto pixel = MakePixelBrushData();
  EXPECT_EQ(pixel->name, "pixel_brush");
  ASSERT_EQ(pixel->TemplateDabs.size(), 1u);
  // The single template is one opaque pixel at (1, 1) with an empty border around it.
  EXPECT_EQ(pixel->TemplateDabs[0]->size, 1.0);
  EXPECT_EQ(*pixel->TemplateDabs[0]->Pixmap->PixelPtr(1, 1), 255);
  EXPECT_EQ(*pixel->TemplateDabs[0]->Pixmap->PixelPtr(0, 1), 0);

  auto round = std::make_shared<TBrushData>();
  // A dab of size 20 in a 22 x 22 pixmap leaves one pixel on each side. Make is asked for 50 but
  // works from slot 20, the only template there is.
  TPixmapRef solid = TPixmap::Create(22, 22, PF_A8);
  solid->ClearPixels(255);
  round->AddTemplateDab(solid, 20);
  TRoundDabConstructor constructor;
  constructor.Make(round, 50);
  EXPECT_EQ(constructor.OriginalEditingDab, round->TemplateDabs[20]);
  // Copy with 1 gives the copy its own pixels. ModifyBrushData changes the copy's dab, and the
  // original must stay whole.
  auto copy = round->Copy(1);
  copy->opacityRange = 0.5;
  constructor.SetBrushData(copy);
  constructor.ModifyBrushData();
  const TPixmapRef& soft = copy->TemplateDabs[20]->Pixmap;
  EXPECT_EQ(*soft->PixelPtr(11, 11), 255);  // inside the hard core
  EXPECT_LT(*soft->PixelPtr(11, 1), 255);   // soft edge
  EXPECT_EQ(*soft->PixelPtr(0, 0), 0);      // outside the circle
  EXPECT_EQ(*solid->PixelPtr(0, 0), 255);   // the original is untouched
}

// A copy takes over name, paths, swatch and sharpening. The set it belonged to, its place in the
// list and opacityRange start afresh.
TEST_F(BrushToolsTest, ShapeCopiesKeepTheShapeButNotItsPlace) {
  LoadBrushDataSets();
  auto multi = GetBrushDataFromSets("multi", 1);
  multi->LoadDataDabs();
  multi->opacityRange = 0.3;
  multi->gammaSharpen = 1;
  for (int32_t flag : {0, 1}) {
    auto copy = multi->Copy(flag);
    EXPECT_EQ(copy->name, "multi");
    EXPECT_EQ(copy->templateDabsPaths, multi->templateDabsPaths);
    EXPECT_EQ(copy->continousSizes, 1);
    EXPECT_EQ(copy->gammaSharpen, 1);
    EXPECT_EQ(copy->SwatchPixmap, multi->SwatchPixmap);
    EXPECT_EQ(copy->ParentSet, nullptr);
    EXPECT_EQ(copy->listOrder, 0);
    EXPECT_EQ(copy->opacityRange, 0.0);
    ASSERT_EQ(copy->TemplateDabs.size(), multi->TemplateDabs.size());
    for (size_t i = 0; i < copy->TemplateDabs.size(); i++) {
      // Empty slots stay empty in the copy, so that the index still equals the template size.
      ASSERT_EQ(copy->TemplateDabs[i] == nullptr, multi->TemplateDabs[i] == nullptr) << i;
      if (!copy->TemplateDabs[i]) continue;
      EXPECT_NE(copy->TemplateDabs[i], multi->TemplateDabs[i]);
      EXPECT_EQ(copy->TemplateDabs[i]->size, multi->TemplateDabs[i]->size);
      // Pixels only with flag 1, and then its own.
      EXPECT_EQ(copy->TemplateDabs[i]->Pixmap != nullptr, flag == 1);
      EXPECT_NE(copy->TemplateDabs[i]->Pixmap, multi->TemplateDabs[i]->Pixmap);
    }
  }
}

// ParentSet must not keep pointing at a set that is gone: a tool shares ownership of its shape,
// but not of the set the shape came from.
TEST_F(BrushToolsTest, AShapeAToolKeepsOutlivesItsSetAndForgetsIt) {
  LoadBrushDataSets();
  auto brush = std::make_shared<TBrushTool>();
  brush->Make("ink", GetBrushDataFromSets("dot", 1));
  ASSERT_TRUE(brush->BrushData->ParentSet);
  BrushDataSets.clear();  // every set gone, the tool keeps its shape
  EXPECT_EQ(brush->BrushData->ParentSet, nullptr);
  // Writing the preset reads no freed set.
  ASSERT_EQ(brush->SaveParameters(nullptr), 1);
  TStreamRef file = OpenReadStream(brush->PresetPath());
  std::string text;
  while (!file->Eof()) text += file->ReadLine() + "\n";
  // Without a set, the preset line has nothing before the slash and still records the shape's
  // name.
  EXPECT_NE(text.find("bitmap:/dot"), std::string::npos) << text;
}

// Runs the shape manager's operations on real files in two sets. The steps build on each other, so
// a changed step can affect the later ones.
TEST_F(BrushToolsTest, BrushManagerAddsMovesAndDeletesShapes) {
  LoadBrushDataSets();
  auto basic = GetBrushDataSetForName("basic_QRK", 1);
  auto second = GetBrushDataSetForName("second_QRK", 1);
  TPixmapRef image = TPixmap::Create(30, 20, PF_RGBA8888);
  image->ClearPixels(0);
  for (int32_t y = 5; y < 15; y++)
    for (int32_t x = 10; x < 14; x++) image->WritePixel(x, y, 0x800000FFu);
  // The path characters are removed first, which leaves "dot". That name is taken, so the shape
  // and its file become dot_brn2.
  auto added = basic->AddBrushDataFromPixmap(image, "../dot");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->name, "dot_brn2");
  EXPECT_EQ(added->listOrder, 99999);
  int32_t w, h;
  ASSERT_TRUE(ReadImageSize(basic->FolderPath() + "dot_brn2.png", w, h));
  EXPECT_EQ(w, 12);  // the 4 x 10 content centred in a square 2 pixels larger
  EXPECT_EQ(h, 12);
  EXPECT_EQ(basic->AddBrushDataFromPixmap(TPixmap::Create(2, 9, PF_RGBA8888), "tiny"), nullptr);

  auto preset = std::make_shared<TBrushTool>();
  preset->Make("uses", added);
  // Moving a shape rewrites the presets listed in BrushPresets that use it. This one was not saved
  // before, so its file exists only because of the move.
  BrushPresets.push_back(preset);
  ASSERT_TRUE(second->AddBrushDataFromOtherSet(added));
  EXPECT_EQ(added->ParentSet, second.get());
  EXPECT_EQ(FileType(second->FolderPath() + "dot_brn2.png"), FILETYPE_FILE);
  EXPECT_EQ(FileType(basic->FolderPath() + "dot_brn2.png"), FILETYPE_NONE);
  TStreamRef file = OpenReadStream(preset->PresetPath());
  ASSERT_TRUE(file);
  file->ReadLine();
  file->ReadLine();
  EXPECT_EQ(file->ReadLine(), "bitmap:second_QRK/dot_brn2");
  file->Close();

  auto multi = basic->GetBrushDataByName("multi");
  auto dot = basic->GetBrushDataByName("dot");
  // Swapping two shapes also writes the new order to listorder.txt, with one name per line.
  basic->SwapBrushData(multi.get(), dot.get());
  EXPECT_EQ(basic->List.front(), dot);
  TStreamRef order = OpenReadStream(basic->FolderPath() + "listorder.txt");
  EXPECT_EQ(order->ReadLine(), "dot");
  order->Close();

  multi->name = "../second_QRK/dot";  // a crafted name never leaves its own set folder
  basic->DeleteBrushDataFromSystem(multi);
  EXPECT_EQ(FileType(second->FolderPath() + "dot.png"), FILETYPE_FILE);
  // Nor does a name that only a clean-up would turn into another shape's, nor a
  // shape of another set that happens to share a name with one of this set.
  auto wide = basic->GetBrushDataByName("wide");
  wide->name = "do..t";
  basic->DeleteBrushDataFromSystem(wide);
  EXPECT_EQ(FileType(basic->FolderPath() + "dot.png"), FILETYPE_FILE);
  EXPECT_EQ(FileType(basic->FolderPath() + "wide.png"), FILETYPE_FILE);
  basic->DeleteBrushDataFromSystem(second->GetBrushDataByName("dot"));
  EXPECT_EQ(FileType(basic->FolderPath() + "dot.png"), FILETYPE_FILE);
  EXPECT_EQ(FileType(second->FolderPath() + "dot.png"), FILETYPE_FILE);
  // Puts wide back into basic, so the refused move below has a parent set that must stay
  // unchanged.
  basic->AddBrushData(wide);
  wide->name = "..";
  EXPECT_FALSE(second->AddBrushDataFromOtherSet(wide));
  EXPECT_EQ(wide->ParentSet, basic.get());
  basic->DeleteBrushDataFromSystem(dot);
  EXPECT_EQ(FileType(basic->FolderPath() + "dot.png"), FILETYPE_NONE);
  // A lookup for a missing name returns another shape of the set instead of null. Here that is
  // wide, which was renamed to ".." above.
  EXPECT_EQ(basic->GetBrushDataByName("dot")->name, "..");
}

// Saving uses a listed name as it stands, while Rename cleans the new name. Cleaning on save as
// well would turn a..b into ab and leave the listed file behind.
TEST_F(BrushToolsTest, PresetFilesStayUnderTheirOwnNames) {
  LoadBrushDataSets();
  auto dotted = std::make_shared<TBrushTool>();
  dotted->Make("a..b", GetBrushDataFromSets("dot", 1));  // as listed from "a..b.txt"
  ASSERT_EQ(dotted->SaveParameters(nullptr), 1);
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "a..b.txt"), FILETYPE_FILE);
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "ab.txt"), FILETYPE_NONE);

  auto other = std::make_shared<TBrushTool>();
  other->Make("other", GetBrushDataFromSets("dot", 1));
  ASSERT_EQ(other->SaveParameters(nullptr), 1);
  dotted->Rename("other");  // a rename never replaces another preset's file
  EXPECT_EQ(dotted->name, "a..b");
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "a..b.txt"), FILETYPE_FILE);
  // Slashes and the double dot are dropped, which leaves "xnew".
  dotted->Rename("../x/new");
  EXPECT_EQ(dotted->name, "xnew");
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "xnew.txt"), FILETYPE_FILE);
}

// Red is the lowest byte of a packed colour, then green, blue and alpha. GetDrawColor returns no
// alpha.
TEST(PixelHelpers, DrawColourFromAPackedColour) {
  SetDrawColorInt(static_cast<int32_t>(0x80332211u));
  int r, g, b;
  GetDrawColor(r, g, b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
}

TEST_F(BrushToolsTest, PreviewAndPointerPixmaps) {
  LoadBrushDataSets();
  auto brush = std::make_shared<TBrushTool>();
  brush->Make("b", GetBrushDataFromSets("dot", 1));
  brush->BrushData->LoadDataDabs();
  brush->sizeDefault = 30;
  brush->opacityDefault = 0.5;
  brush->oneTone = 1;
  // The brush size of 30 is held to the limit of 20, and the border makes the width 22.
  TPixmapRef preview = MakeBrushPreviewPixmap(*brush, 20, nullptr);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->format, PF_RGBA8888);
  EXPECT_EQ(preview->width, 22);
  // One tone, black, at half opacity as the raster engine scales a full byte.
  TPixmapRef full = TPixmap::Create(1, 1, PF_A8);
  full->ClearPixels(255);
  // The expected pixel comes from the raster routine itself, so the test does not depend on how
  // half of 255 is rounded.
  uint32_t half = ConvertPixmapAlphaToRGBAScaled(nullptr, full, 0xFF000000u, 0.5)->ReadPixel(0, 0);
  EXPECT_EQ(preview->ReadPixel(11, 11), half);
  EXPECT_EQ(half & 0x00FFFFFFu, 0u);
  // The pointer follows the zoom: 30 * 2 + 2 = 62.
  TPixmapRef pointer = MakeBrushPointerPixmap(*brush, 2.0);
  EXPECT_EQ(pointer->format, PF_A8);
  EXPECT_EQ(pointer->width, 62);
}

TEST(BrushesModule, MakesTheToolSettingsOnce) {
  InitBrushesModule();
  ASSERT_TRUE(BucketToolSettings && GradientToolSettings && EyeDropperToolSettings &&
              LassoToolSettings && MagicWandToolSettings && BitmapTransformToolSettings);
  ASSERT_TRUE(DynamicSwatchesSet);
  EXPECT_EQ(DynamicSwatchesSet->name, "dynamic");
  EXPECT_EQ(BucketToolSettings->name, "Bucket Tool");
  EXPECT_EQ(BitmapTransformToolSettings->name, "Bitmap Transform tool");
  // Holds on to the first objects, since a repeated start must leave them in place. Other code may
  // already refer to them.
  auto bucket = BucketToolSettings;
  auto dynamic = DynamicSwatchesSet;
  InitBrushesModule();
  InitToolsAndPresets();
  EXPECT_EQ(BucketToolSettings, bucket);
  EXPECT_EQ(DynamicSwatchesSet, dynamic);
  EXPECT_TRUE(TabletCalls.GetNormalPressure);
}
