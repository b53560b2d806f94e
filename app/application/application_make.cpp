// TApplication::Make: everything the running program needs, built once
// before the main loop: the model's hooks, the shared memory, the blend-mode
// list, the interface font, the user's data files, the default tools and
// presets, then the windows, dialogs and menus.
#include "app/application/application.h"
#include "app/files/board_activation.h"
#include "app/files/recent_files.h"
#include "app/loop/crash_guard.h"
#include "app/loop/loop_callbacks.h"
#include "app/loop/main_event_loop.h"
#include "app/settings/shortcuts_file.h"
#include "app/settings/user_configuration.h"
#include "app/startup/start_program.h"
#include "app/startup/start_up_defaults.h"
#include "app/startup/start_up_loaders.h"
#include "app/startup/static_buffers.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/gui_menus.h"
#include "app/windows/main_window_layout.h"
#include "app/windows/side_window_places.h"
#include "app/windows/windows_manager.h"
#include "brushes/brush_data.h"
#include "brushes/digitizer.h"
#include "brushes/pixel_helpers.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/swatches_set.h"
#include "document/active_elements.h"
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/document_hooks.h"
#include "document/element_undo_callbacks.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/gui_font.h"
#include "foundation/paths.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/splash_window.h"
#include "panels/elements/elements_window.h"
#include "panels/elements/layer_clipping.h"
#include "panels/panels_hooks.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/gui_windows.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "raster/alpha_curves.h"
#include "raster/blend_modes.h"
#include "tools/brush_engine.h"
#include "tools/tool_engine.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/base/side_windows.h"
#include "widgets/base/status_text.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/base/window_shape.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

// Connects the callbacks that lower modules call to the code that serves them. The lambdas read
// globals such as GGtreeView when they are called, not when they are installed, so they can be set
// before the interface exists. Those that don't test their object for null must not be called
// until it has been made.
void InstallHooks() {
  PointerShapeCallback = SetPointerShape;
  UpdateGUIHook = [](TLayerElement* element, int32_t flags) { UpdateGUI(element, flags); };
  FilterGuiEvent = ApplicationFilterGuiEvent;
  AutomaticSetStateHook = [] { WindowsManager->AutomaticSetState(); };
  SetWindowStateHook = [](int32_t state) { WindowsManager->SetState(state); };
  RefreshPosePresetsHook = [] { GGtreeView->UpdateGadgets(); };
  TickViewMenuHook = TickViewMenuItem;
  InstallElementTreeCallbacks();
  DeleteTileImagesHook = DeleteAllTileImages;
  RefreshSideWindowsHook = RefreshSideWindows;
  RefreshUsedFontsHook = [](TSuperBoard* board) { RefreshUsedFonts(board); };
  InstallElementsWindowHooks();
  // The menus are made late in MakeInterface, so a selection change before that is simply ignored.
  UpdateBySelectedElementHook = [] {
    if (GuiMenus) GuiMenus->UpdateBySelectedElement();
  };
  ActivateMainWindowHook = [] {
    if (MainWindow) MainWindow->Activate();
  };
  CloseActiveBoardHook = CloseActiveBoard;
  OpenActiveBoardHook = OpenActiveBoard;
}

// The layer blend modes in the order the blend-mode combos list them.
void FillBlendModes() {
  // Emptied first, so that a second call rebuilds the list instead of doubling it.
  BlendModes.clear();
  for (const TBlendMode& mode : BlendModeTable)
    BlendModes.push_back(TBlendModeHelper::Make(mode.name, mode.id));
}

// Tries the font file on disk, then the same path under the "incbin::" prefix. If both fail,
// GuiFont stays null and GuiFontHeight keeps the value it had.
void LoadGuiFont() {
  GuiFont = TImageFont::Load(FontsPath + "verdana.ttf", 13, IMAGEFONT_SMOOTH);
  if (!GuiFont)
    GuiFont = TImageFont::Load("incbin::" + FontsPath + "verdana.ttf", 13, IMAGEFONT_SMOOTH);
  if (GuiFont) GuiFontHeight = GuiFont->Height();
}

// A preset of the kind, made with the round dab, added to its list and
// written, when the list has none.
template <class Tool>
std::shared_ptr<TSuperBrushTool> DefaultPreset(std::list<std::shared_ptr<TSuperBrushTool>>& presets,
                                               const char* name,
                                               const std::shared_ptr<TBrushData>& roundDab) {
  // The first preset that casts to Tool wins, and then nothing is made or written. The cast also
  // accepts classes derived from Tool.
  for (const auto& preset : presets)
    if (std::dynamic_pointer_cast<Tool>(preset)) return preset;
  auto tool = std::make_shared<Tool>();
  tool->Make(name, roundDab);
  presets.push_back(tool);
  tool->SaveParameters(nullptr);
  return tool;
}

// Makes a separate brush tool on each call, and neither lists it among the presets nor writes it.
// Callers can therefore change its settings without touching another pen.
std::shared_ptr<TSuperBrushTool> Pen(const char* name, const std::shared_ptr<TBrushData>& data) {
  auto pen = std::make_shared<TBrushTool>();
  pen->Make(name, data);
  return pen;
}

}  // namespace

// The order matters: data is loaded before MakeTools, which takes the round dab from the brush
// sets and fills in whatever is still unset, and the tools are ready before MakeInterface builds
// the windows. Returns this object.
TApplication* TApplication::Make() {
  TAFdebugScope marker("TApplication/Make");
  RunDebugLog->Out("TApplication/Make START");
  InstallHooks();
  UndoManager->nUndoStates = 12;

  RunDebugLog->Out("TApplication/Make make buffers...");
  MakeStaticBuffers();
  FillBlendModes();
  RunDebugLog->Out("TApplication/Make 2");
  lastAccessedDirectory = HomeFolder() + "/";
  marker->pos = 10;

  LoadGuiFont();
  marker->pos = 20;

  RunDebugLog->Out("TApplication/Make load data...");
  {
    // The start-up's checked driver and temporary folder stay in force.
    const std::string driver = GfxDriverSetting;
    // Both values are copies, because LoadSettings can write over the globals. They are put back
    // directly after it, so the later steps of Make see the start-up's values.
    const std::string temporary = GameCustom->pathTemporaryFiles;
    LoadSettings();
    GfxDriverSetting = driver;
    GameCustom->pathTemporaryFiles = temporary;
  }
  RunDebugLog->Out("Data 1");
  LoadBrushDataSets();
  marker->pos = 30;
  LoadToolPresets();
  LoadFonts();
  RunDebugLog->Out("Data 2");
  LoadSwatchesSets();
  LoadBoardTemplates();
  RunDebugLog->Out("Data 3");
  MakeShortcutTable();
  LoadShortcuts();
  marker->pos = 40;
  // A current brush, eraser, swatches set or board template that is still null after the loading
  // steps gets a default in MakeTools.
  LoadCurrentValues();
  if (BoardTexture) BoardTexture->LoadParameters(nullptr);
  RunDebugLog->Out("Data 4");
  marker->pos = 50;

  RunDebugLog->Out("TApplication/Make make tools...");
  MakeTools();
  marker->pos = 70;

  RunDebugLog->Out("MAKE GUI...");
  // Hands over the trace record itself, not a copy, so the positions 80 and 90 set in there
  // continue the count kept here.
  MakeInterface(*marker.operator->());
  // Added last on purpose: events are already pumped while the interface is built, and a paint
  // reaching OnEvent then could run Draw before the cursor and other objects it uses exist.
  AddEmitEventHook(&TApplication::EventHook, this, 0);
  return this;
}

// Gives the program a usable current object of each kind. What loading has already chosen is kept;
// otherwise the first suitable one in the list is taken, and only with none there is a default
// made, listed and written.
void TApplication::MakeTools() {
  std::shared_ptr<TBrushData> roundDab = GetBrushDataFromSets("_bran_round hardness 100", 0);
  if (!roundDab) RuntimeError("TApplication/Make RoundDabData=null");
  // The line above must not return when the dab is missing, since the pointer is used here. The
  // dabs are loaded before the shape is handed to the default presets and the spline pens.
  roundDab->LoadDataDabs();

  if (!CurrentBrushTool)
    CurrentBrushTool = DefaultPreset<TBrushTool>(BrushPresets, "pen", roundDab);
  CurrentBrushTool->LoadBrushDataDabs();
  // The curve follows the tool's oneTone setting, so it has to be chosen after the current brush
  // is known.
  StrokeAlphaCurve = CurrentBrushTool->oneTone == 1 ? StepAlphaCurve : LinearAlphaCurve;
  // Tool and engine are set as a pair: the bitmap layer mode runs and draws through
  // ActiveToolEngine, and skips both while it is null.
  ActiveTool = CurrentBrushTool;
  ActiveToolEngine = BrushEngine;

  // The spline pens take the loaded round shape (the vector module made them
  // with a built-in one before the brush sets were read).
  SplinesLayerBrushTool = Pen("spline pen", roundDab);
  SplinesLayerBrushTool->sizeDefault = 5;
  BorderSplineBrushTool = Pen("spline pen", roundDab);
  BorderSplineBrushTool->sizeDefault = 5;
  // This is the same object as the splines layer's pen, so a change through either name shows in
  // both. The border pen is a separate object.
  SplineBrushTool = SplinesLayerBrushTool;
  PixelBrushTool = Pen("pixel brush", MakePixelBrushData());
  PixelBrushTool->antialiasing = 0;

  // Same rule as for the brush, but with its own preset list: the current eraser is kept, else the
  // first TEraserTool preset, else a new one named "eraser".
  if (!CurrentEraserTool)
    CurrentEraserTool = DefaultPreset<TEraserTool>(EraserPresets, "eraser", roundDab);
  CurrentEraserTool->LoadBrushDataDabs();

  // The Colors window's grid shows a set from the start.
  if (!CurrentSwatchesSet) {
    // An earlier choice is left alone. Otherwise the first loaded set is used, and an empty list
    // gets a new set named "default" that is written at once.
    if (!SwatchesSets.empty()) {
      CurrentSwatchesSet = SwatchesSets.front();
    } else {
      auto set = std::make_shared<TSwatchesSet>();
      set->Make("default");
      SwatchesSets.push_back(set);
      set->SaveParameters(nullptr);
      CurrentSwatchesSet = set;
    }
  }

  PoseColor = std::make_shared<TColor>(TColor::Create(150, 0, 0, 1.0f));
  LoadPosePresets();
  // There is no built-in pose to fall back on, so the program tells the user and ends with exit
  // code 1.
  if (!CurrentPosePreset) {
    Notify("No pose found!", true);
    EndProcess(1);
    return;
  }

  // Works like the swatches sets: the first template in the list, or a default one that is added
  // and written.
  if (!CurrentBoardTemplate) {
    if (!BoardTemplates->empty()) {
      CurrentBoardTemplate = BoardTemplates->front();
    } else {
      auto parameters = std::make_shared<TBoardParameters>();
      parameters->MakeDefault();
      BoardTemplates->push_back(parameters);
      parameters->SaveParameters(nullptr);
      CurrentBoardTemplate = parameters;
    }
  }
}

// Builds parents before children: the main window, its canvas and toolbar, then the side windows,
// dialogs and menus. The Init and update calls come only after all of these exist, and the side
// windows are shown at the very end, when their contents are filled and their places are settled.
void TApplication::MakeInterface(TAFdebug& marker) {
  const TWindowPlace main = MainWindowPlace(DesktopWidth(), DesktopHeight());
  MainWindow = CreateWindow(ApplicationName, main.x, main.y, main.w, main.h, nullptr,
                            WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_MENU | WINDOW_STATUS |
                                WINDOW_CLIENTCOORDS | WINDOW_ACCEPTFILES);
  MaximizeWindow(MainWindow.get());
  Digitazer = std::make_shared<TDigitazer>();

  SplashWindow = CreateWindow(ApplicationName, 0, 0, 450, 145, nullptr,
                              WINDOW_CENTER | WINDOW_CLIENTCOORDS | WINDOW_UNFOCUSED);
  GGsplash = TGGsplash::Make(0, 0, 450, 145, SplashWindow.get());
  // Shown at once, while the rest is built.
  SplashWindow->Redraw();
  // The main loop isn't running yet, so events are pumped here to let the splash paint itself
  // before the slower building goes on.
  PumpGuiEvents(false);
  RunDebugLog->Out("makeGUI 2");

  TGadget* window = MainWindow.get();
  const int32_t cw = window->ClientWidth(), ch = window->ClientHeight();
  // The canvas area takes what the toolbar leaves. With a client height of 1000 and a toolbar of
  // 40 it starts at y 40 and is 960 high. Aligning all four edges makes it follow when the main
  // window is resized or its maximise arrives later.
  CanvasArea = CreatePanel(0, ToolbarHeight, cw, ch - ToolbarHeight, window);
  CanvasArea->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  Canvas =
      CreateCanvas(0, 0, CanvasArea->ClientWidth(), CanvasArea->ClientHeight(), CanvasArea.get());
  Canvas->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  // The canvas draws in device pixels, more than its interface pixels on a
  // scaled screen.
  const TGraphicsRef canvasGraphics = CanvasGraphics(Canvas.get());
  // Without graphics the gadget's own size stands in. At a scale of 2, a gadget 1600 wide gives a
  // CanvasWidth of 3200. OnEvent sets both values again at each paint of the canvas.
  CanvasWidth = canvasGraphics ? canvasGraphics->Width() : Canvas->Width();
  CanvasHeight = canvasGraphics ? canvasGraphics->Height() : Canvas->Height();
  GGToolbar = TGGToolbar::Make(0, 0, cw, ToolbarHeight, window);
  RunDebugLog->Out("makeGUI 3");

  // Windows brought onto the screen leave the menu bar and the toolbar in
  // sight.
  KeepWindowsClearOf(GGToolbar->Group.get());
  const int32_t canvasHeight = CanvasArea->ClientHeight();
  const TSideWindowDefaults sides =
      SideWindowDefaultsOnScreen(WindowClientArea(window), canvasHeight, ScreenAreas());
  const TWindowPlace& colors = sides.colors;
  // Its saved shape is its client area's, and its height is its content's:
  // the window brings its frame onto the screen itself, scrolling the
  // content where the screen is too low for it.
  ColorsWindowShape = TWindowShape::Make("ColorsWindow", colors.x, colors.y, colors.w, colors.h);
  ColorsWindow = CreateWindow("Colors", ColorsWindowShape->x, ColorsWindowShape->y,
                              ColorsWindowShape->w, ColorsWindowShape->h, window,
                              WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN |
                                  WINDOW_RESIZABLE | WINDOW_UNFOCUSED);
  GGcolors = TGGcolors::Make(0, 0, ColorsWindow->ClientWidth(), ColorsWindow->ClientHeight(),
                             ColorsWindow.get());
  RunDebugLog->Out("makeGUI 4");

  // Without WINDOW_CLIENTCOORDS these shapes measure the whole window frame, unlike the Colors
  // window's. All start hidden, so nothing appears half built.
  constexpr int32_t sideKind =
      WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_TOOL | WINDOW_HIDDEN | WINDOW_UNFOCUSED;
  // Makes one side window and stores its shape in the global passed by reference. The shape is
  // brought onto the screen before the window is created from it. Minimum and maximum width are
  // both the shape's width, so with a width of 240 the user can change only the height, from
  // minHeight up to the limit for the main window's client height.
  auto makeSide = [&](const char* title, std::shared_ptr<TWindowShape>& shape,
                      const char* shapeName, const TWindowPlace& place, int32_t minHeight) {
    shape = TWindowShape::Make(shapeName, place.x, place.y, place.w, place.h);
    shape->KeepOnScreen(WindowsClearStrip(), minHeight);
    TGadgetRef side = CreateWindow(title, shape->x, shape->y, shape->w, shape->h, window, sideKind);
    SetMinWindowSize(side.get(), shape->w, minHeight);
    SetMaxWindowSize(side.get(), shape->w, SideWindowMaxHeight(side.get(), ch));
    return side;
  };
  PresetsWindow = makeSide("Presets", PresetsWindowShape, "PresetsWindow", sides.presets, 60);
  GGbrushPresetsList = TBrushPresetsList::Make(0, 0, PresetsWindow->ClientWidth(),
                                               PresetsWindow->ClientHeight(), PresetsWindow.get());
  TreeViewWindow = makeSide("Elements", TreeViewWindowShape, "TreeViewWindow", sides.elements, 50);
  GGtreeView = TGGtreeView::Make(0, 0, TreeViewWindow->ClientWidth(),
                                 TreeViewWindow->ClientHeight(), TreeViewWindow.get());
  // Read from the shape after makeSide has adjusted it, not from the defaults, so the Tools window
  // is placed by where the Elements window really is. This is why Elements has to be made first.
  const TWindowPlace elements = {TreeViewWindowShape->x, TreeViewWindowShape->y,
                                 TreeViewWindowShape->w, TreeViewWindowShape->h};
  ToolsWindow = makeSide("Tools", ToolsWindowShape, "ToolsWindow",
                         ToolsWindowDefault(elements, canvasHeight), 50);
  MakeElementToolboxes();
  RunDebugLog->Out("makeGUI 5");

  MakeDialogWindows();
  RunDebugLog->Out("makeGUI 9");

  GuiMenus = TGuiMenus::Make();
  RecentFiles = TRecentFiles::MakeAndLoad(12);
  marker.pos = 80;
  // Draw uses the cursor without a null test, so it must exist before Make adds the paint hook.
  CustomCursor = TCustomCursor::Make();
  marker.pos = 90;

  // The second stage: the gadgets were made above, and are now initialised when the windows,
  // dialogs and menus they may refer to are all there.
  GGtreeView->Init();
  GuiMenus->Init();
  WindowsManager->Init();
  GGToolbar->UpdateGadgets();
  GGcolors->UpdateGadgets();
  // Without a readable "current.txt" the recent colours were not read; quit
  // writes the grid back into their file, so it must show them.
  if (DynamicSwatchesSet && DynamicSwatchesSet->colors.empty())
    DynamicSwatchesSet->LoadParameters(nullptr);
  // Has to follow the load above, or the grid would be filled from a set that is still empty.
  GGcolors->FillSwatches();
  GGbrushPresetsList->Init();
  SetStatusTextLeft("");
  // By the client area as it is now, below the menu bar, and again when a
  // window manager's maximise lands.
  PlaceSideWindowsByDefault();
  RunDebugLog->Out("makeGUI 10");

  GGToolbar->Group->Show();
  // The splash goes before the side windows show, not to hold the keyboard
  // then (see TGGBoardSetup::Ok).
  SplashWindow->Hide();
  SplashWindow->Free();
  // Drops the global reference, so that no later code can reach the freed window through it.
  SplashWindow = nullptr;
  // Only Elements and Tools are shown here; the Colors and Presets windows, also created hidden,
  // get no Show call in this method.
  TreeViewWindow->Show();
  ToolsWindow->Show();
  RunDebugLog->Out("makeGUI END");
}
