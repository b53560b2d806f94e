// What the Elements window tests share: the vector tests' board in a real
// Elements window (with the Tools window's toolboxes) whose tree follows the
// model through the installed hooks, the queue pumped through the routing,
// a fixture board of two panels, and the tree and the model dumped as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/active_elements.h"
#include "document/board_texture.h"
#include "document/chunk_io.h"
#include "document/element_undo_callbacks.h"
#include "panels/elements/elements_window.h"
#include "panels/panels_module.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "raster/blend_modes.h"
#include "support/chunk_bytes.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/pixmap_text_panel.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"

class ElementsTest : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    EnsureGuiApplication();
    InitPanelsModule();
    ProcessToolkitEvents();
    FlushEvents();
    savedToolsWindow = ToolsWindow;
    ToolsWindow = CreateWindow("Tools", 300, 0, 250, 400, nullptr, WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    if (BlendModes.empty())
      for (const TBlendMode& mode : BlendModeTable)
        BlendModes.push_back(TBlendModeHelper::Make(mode.name, mode.id));
    window =
        CreateWindow("Elements", 0, 0, 250, 620, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    GGtreeView =
        TGGtreeView::Make(0, 0, window->ClientWidth(), window->ClientHeight(), window.get());
    InstallElementsWindowHooks();
    // What the shell's interface refresh does with the tree.
    UpdateGUIHook = [](TLayerElement* element, int32_t flags) {
      if (element) {
        if (element->Node) GGtreeView->RemoveNode(element->Node.get(), 0);
        element->DeleteNodes();
        if (flags & 1) return;
      }
      GGtreeView->UpdateTree((flags & 4) ? 1 : 0);
      if (flags & 2) GGtreeView->UpdateGadgets();
    };
    SaveDeletedElementData = 1;
    BoardModified = 0;
  }
  void TearDown() override {
    UndoManager->Reset();
    ClearActiveElements();
    // The window lets go of the rows before the board goes.
    const TBoardRef shown = ActiveBoard;
    ActiveBoard = nullptr;
    GGtreeView->Init();
    ActiveBoard = shown;
    ActiveToolbox = nullptr;
    DeferredRefreshElement = nullptr;
    GGtreeView = nullptr;
    window->Free();
    ToolsWindow->Free();
    ToolsWindow = savedToolsWindow;
    GGpicturePanel = nullptr;
    GGpose = nullptr;
    GGperspective = nullptr;
    TransformMode = "translate";
    ProcessToolkitEvents();
    FlushEvents();
    VectorTest::TearDown();
  }
  static void Pump() {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
  }
  static void Click(const TGadgetRef& control) {
    ASSERT_TRUE(control);
    SimulateMousePress(control.get(), 1, 4, 4);
    SimulateMouseRelease(control.get(), 1, 4, 4);
    Pump();
  }
  // A click on the element's row label.
  static void ClickRow(const TLayerElementRef& element) {
    TgtNodeRef row = ElementRow(element.get());
    ASSERT_TRUE(row) << element->name;
    Click(row->Gadget3);
  }
  static int32_t Look(const TGadgetRef& gadget) {
    auto* button = dynamic_cast<TImageButton*>(gadget.get());
    return button ? button->state : -1;
  }

  // The rows as indented labels, one a line, top first.
  static std::string TreeText() {
    std::string text;
    const auto walk = [&](auto& self, const TgtNode* node, int32_t depth) -> void {
      for (const TgtNodeRef& kid : node->Kids) {
        auto* label = dynamic_cast<TPixmapTextPanel*>(kid->Gadget3.get());
        text +=
            std::string(static_cast<size_t>(2 * depth), ' ') + (label ? label->text : "?") + "\n";
        self(self, kid.get(), depth + 1);
      }
    };
    walk(walk, GGtreeView->Tree->Root.get(), 0);
    return text;
  }
  // The model in the order the tree shows it.
  static std::string ModelText() {
    std::string text;
    const auto line = [&](int32_t depth, const TLayerElementRef& e) {
      text += std::string(static_cast<size_t>(2 * depth), ' ') + e->name + "\n";
    };
    const auto reversed = [](const TElementListRef& list) {
      return std::vector<TLayerElementRef>(list->rbegin(), list->rend());
    };
    for (const auto& p : reversed(ActiveBoard->Panels)) {
      auto* panel = dynamic_cast<TPicturePanel*>(p.get());
      line(0, p);
      for (const TElementListRef& list :
           {panel->PosesGroups, panel->PerspectivesGroups, panel->TextsGroups}) {
        if (list->empty()) continue;
        line(1, list->front());
        auto* group = dynamic_cast<TPanelElementsGroup*>(list->front().get());
        for (const auto& item : reversed(group->Items())) line(2, item);
      }
      if (panel->BorderSplineLayer) {
        line(1, panel->BorderSplineLayer);
        if (panel->BorderSplineLayer->Mask) line(2, panel->BorderSplineLayer->Mask);
      }
      for (const auto& g : reversed(panel->LayersGroups)) {
        line(1, g);
        for (const auto& l : reversed(dynamic_cast<TSuperLayersGroup*>(g.get())->Layers)) {
          line(2, l);
          auto* layer = dynamic_cast<TBitmapLayer*>(l.get());
          if (layer && layer->Mask) line(3, layer->Mask);
        }
      }
    }
    return text;
  }
  static std::string BoardBytes() {
    TMemoryStream stream;
    ActiveBoard->Save(stream);
    return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                       static_cast<size_t>(stream.Size()));
  }
  // The board saved and read back by the board reader: "" when it opens,
  // else the reader's message. What the read changes of the running
  // program (the selection, the tile scale, the paper texture) is put back.
  static std::string ReopenError() {
    const std::string bytes = BoardBytes();
    TMemoryStream stream;
    stream.WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.Seek(0);
    if (stream.ReadChars(4) != "page") return "no page chunk";
    const int32_t size = stream.ReadInt();
    const TLayerElementRef selected = SelectedElement;
    const double tileScale = ScaledPixmapTileSize;
    const auto texture = BoardTexture;
    auto reopened = std::make_shared<TBoard>();
    LoadErrorMessage.clear();
    const bool opened = reopened->Load(stream, size) == 1;
    reopened->DeleteData();
    ClearActiveElements();
    if (selected) ChangeSelectedElementHook(selected.get());
    ScaledPixmapTileSize = tileScale;
    BoardTexture = texture;
    return opened ? "" : LoadErrorMessage.empty() ? "not opened" : LoadErrorMessage;
  }

  // Two panels: the first with a colour group (a painted layer with a mask,
  // a splines layer with a mask, a plain layer) and a hi-res group; the
  // second (selected) with poses and texts, a colour group of two layers.
  void MakeFixtureBoard() {
    CurrentTextFont = AddFont(QBoxesFont, "qboxes.ttf");
    CurrentFontSize = 16;
    first = board->AddPanel(50, 50, 400, 300, 0);
    first->name = "Panel A";
    colour = first->AddLayersGroup(0, 0);
    colour->name = "Colour";
    painted = colour->AddNewBitmapLayer(0);
    painted->name = "Painted";
    PaintSquare(painted, 0xFF2040C0u);
    painted->AddMaskLayer(0);
    splines = colour->AddNewSplinesLayer(0);
    splines->name = "Lines";
    splines->AddMaskLayer(0);
    plain = colour->AddNewBitmapLayer(0);
    plain->name = "Plain";
    PaintSquare(plain, 0xFF00FF00u);
    hires = first->AddLayersGroup(0, 1);
    hires->name = "Inks";
    hiresLayer = hires->AddNewBitmapLayer(0);
    hiresLayer->name = "Ink";
    second = board->AddPanel(500, 50, 400, 300, 0);
    second->name = "Panel B";
    auto poses = std::dynamic_pointer_cast<TPosesGroup>(second->AddPosesGroup(0));
    auto figure = std::make_shared<TPose>();
    figure->Make();
    figure->name = "Figure";
    TJoint* root = figure->AddJoint(100, 100, 20, 0);
    root->id = 0;
    root->parentID = -1;
    figure->SetJointsLinks(0);
    CurrentPosePreset = figure;
    PosePresets.push_back(figure);
    poses->AddPose(0);
    pose = ActivePose;
    auto texts = std::dynamic_pointer_cast<TTextsGroup>(second->AddTextsGroup(0));
    text = texts->AddNewText(0);
    lower = second->AddLayersGroup(0, 0);
    lower->name = "Lower";
    lowerLayer = lower->AddNewBitmapLayer(0);
    lowerLayer->name = "L1";
    lowerTop = lower->AddNewBitmapLayer(0);
    lowerTop->name = "L2";
    ChangeSelectedElementHook(second.get());
    UndoManager->Reset();
    GGtreeView->Init();
    Pump();
  }
  void PaintSquare(const std::shared_ptr<TBitmapLayer>& layer, uint32_t rgba) {
    auto square = TPixmap::Create(40, 40, PF_RGBA8888);
    square->ClearPixels(rgba);
    layer->PastePixmapComplete(square, 20, 20, 1.0, 0);
  }

  TGadgetRef window, savedToolsWindow;
  std::shared_ptr<TPicturePanel> first, second;
  std::shared_ptr<TLayersGroup> colour, hires, lower;
  std::shared_ptr<TBitmapLayer> painted, splines, plain, hiresLayer, lowerLayer, lowerTop;
  TLayerElementRef pose;
  std::shared_ptr<TText> text;
};
