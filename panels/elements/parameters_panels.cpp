/*
 * Builds the parameter forms for the selected element and carries values both ways between their
 * controls and the document. UpdateGadgets copies the element into the controls and ManageEvent
 * writes a changed control back. A form finds its element through Edited, which reads an Active
 * global at the time of the call; only the name field remembers which element it was filled for. A
 * derived form tries its own controls first and leaves other events to its base, which handles the
 * name. In a layer's form, opacity, blend and clipping are passed to undo records before the field
 * changes, while locks, names and texture intensity just set BoardModified.
 */
#include "panels/elements/parameters_panels.h"

#include <cmath>
#include <string>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/layer_parameter_records.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "panels/elements/elements_window.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"
#include "vector/perspective/perspective.h"
#include "vector/perspective/perspectives_group.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/splines/border_spline_layer.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/name_field_keys.h"
#include "widgets/controls/pixmap_text_panel.h"

namespace {

// Equals the 20 by 20 size at which the forms make their colour buttons.
constexpr int32_t SwatchSize = 20;

// Null for a missing event and for a source that is not a gadget. A null source compares equal to
// a control that was not made, so optional controls need a test of their own.
TGadgetRef SourceOf(const TEventRef& event) {
  return event ? std::dynamic_pointer_cast<TGadget>(event->source) : nullptr;
}

// Null for no element as well as for one of another kind. The pointer is borrowed, so a caller
// must keep a reference to the element while using it.
TBitmapLayer* AsLayer(const TLayerElementRef& element) {
  return dynamic_cast<TBitmapLayer*>(element.get());
}

// A missing colour is drawn black. The pixmap is a snapshot: a colour edited later in place shows
// on the button only after the next UpdateGadgets.
void ShowSwatch(const TGadgetRef& button, const TColorRef& color) {
  auto* swatch = dynamic_cast<TSimpleImageButton*>(button.get());
  if (!swatch) return;
  int32_t r = 0, g = 0, b = 0;
  if (color) color->Get(r, g, b);
  TPixmapRef pixmap = MakeColorPixmap(SwatchSize, SwatchSize, r, g, b, 1.0, nullptr);
  DrawPixmapFrame(pixmap, 2);
  swatch->SetButtonPixmap(pixmap);
}

// Hands the colour to the picker; the owner's UpdateGadgets runs when the
// picker closes. The colour is edited in place, without undo.
void PickColor(const TColorRef& color, const std::shared_ptr<TGadgetsGroup>& owner) {
  // BoardModified is set as the picker opens, before any colour is chosen, because the picker
  // works on the element's own colour object. The owner is stored before the window state changes,
  // so whatever the hook runs already finds it.
  if (!color || !MainColorPicker) return;
  BoardModified = 1;
  MainColorPicker->InitByColorObject(color);
  WindowsManagerState.ColorPickerOwner = owner;
  SetWindowStateHook(TWindowsManagerState::COLOR_PICKER);
}

// Any value but 1 counts as off: 0 becomes 1, and 1 becomes 0. The flag is a reference into the
// element or layer, so the change is in the document at once, and the button takes its look from
// the new value.
void ToggleLock(const TGadgetRef& button, int32_t& flag) {
  flag = flag == 1 ? 0 : 1;
  BoardModified = 1;
  SetLook(button, flag == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
}

void ShowLock(const TGadgetRef& button, int32_t flag) {
  SetLook(button, flag == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
}

// A parameter change composited once, 350 ms after the last one.
void DeferComposite(const TLayerElementRef& element) {
  // Each call moves the time forward, so a spinner run from 100 down to 60 leaves one pending
  // element with the time of its last step, not forty composites.
  DeferredRefreshElement = element;
  LastParameterChangeTime = Millisecs();
}

// Composites at once, unlike DeferComposite, and passes just the tiles the layer uses. Does
// nothing for a null layer or one without a panel.
void CompositeUsedTiles(TBitmapLayer* layer) {
  if (TSuperPanel* panel = layer ? layer->GetPanel() : nullptr)
    panel->UpdateCompositeTiles(&layer->GetUsedTilesList(), 0);
}

// Changes the text in the tree row and leaves the element's name alone, which is what lets a layer
// show an "S:" mark that is not part of its name. An element without a row is skipped.
void SetRowLabel(const TLayerElement* element, const std::string& text) {
  TgtNodeRef row = ElementRow(element);
  if (auto* label = row ? dynamic_cast<TPixmapTextPanel*>(row->Gadget3.get()) : nullptr)
    label->SetText(text);
}

// Only 7-bit printable characters stay in a name (a paste skips the key
// filter).
std::string PrintableName(const std::string& text) {
  std::string name;
  // Works byte by byte, so a character of several UTF-8 bytes disappears as a whole: "Café" gives
  // "Caf", as the last letter's bytes, 195 and 169, are both above 126. Tabs and line breaks fall
  // below 32 and go too.
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126) name += c;
  return name;
}

// The form must be owned by a shared_ptr before MakeBase runs, because MakeBase calls
// shared_from_this. That is why the controls are built in this second step and not in a
// constructor.
template <class Panel>
std::shared_ptr<Panel> MakePanelOf(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                                   const TLayerElementRef& title) {
  auto panel = std::make_shared<Panel>();
  panel->MakeBase(x, y, w, h, parent, title);
  return panel;
}

}  // namespace

// The product can fall just short of a whole number: 0.29 * 100 comes out slightly under 29 in
// binary floating point, and cutting it off would show 28. Hence the rounding.
int32_t OpacityPercent(double opacity) {
  return TSpinner::Round(opacity * 100.0);
}

// ---- base ----

void TParametersBase::MakeBase(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                               const TLayerElementRef& titleTemplate) {
  Group = CreatePanel(x, y, w, h, parent, PANEL_GROUP, titleTemplate ? titleTemplate->name : "");
  Group->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED);
  // Read once the group exists, and needed by what the Make methods add afterwards: the opacity
  // spinner and the icon buttons are placed from this width, so MakeBase has to come first.
  width = Group->ClientWidth();
  TFpanelName = CreateTextFieldB(5, 5, 140, 22, Group.get(), 0, shared_from_this());
  TFpanelName->_SetGadgetFilter(FilterNameFieldKeys, nullptr);
}

// For gadgets whose create call takes no form argument, such as the combos and the checkbox.
// Spinners, text fields and image buttons are given the form when they are made.
TGadgetRef TParametersBase::Control(TGadgetRef made) {
  made->extra = shared_from_this();
  return made;
}

TSpinnerRef TParametersBase::MakeOpacitySpinner(int32_t y) {
  Label("Opacity: ", 0, y, 70);
  // Starts at 70, after the label, and stops 10 short of the right edge: a client width of 240
  // gives a spinner 160 wide, ending at 230.
  TSpinnerRef spinner =
      CreateSpinner(70, y, width - 70 - 10, 20, Group.get(), 1, shared_from_this());
  spinner->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
  SetSpinnerRange(spinner, 0, 100, 0);
  return spinner;
}

void TParametersBase::Label(const char* text, int32_t x, int32_t y, int32_t w) {
  CreateLabel(text, x, y + 2, w, 18, Group.get(), LABEL_RIGHT);
}

// Returns 1 only when the element's name really changed; the picture panel's form relies on this
// to renew its name image.
int32_t TParametersBase::ManageEvent(const TEventRef& event) {
  if (SourceOf(event) != TFpanelName) return 0;
  // The name goes to the element the field was filled for, not to Edited(), since the selection
  // may have moved on since the typing.
  TLayerElementRef element = NamedElement.lock();
  if (!element) return 0;
  const std::string name = PrintableName(TFpanelName->GetText());
  if (name != TFpanelName->GetText()) TFpanelName->SetText(name);
  // Recorded even when the name turns out equal, so that UpdateGadgets no longer takes this text
  // for typing that is still to be reported.
  shownName = name;
  if (element->name == name) return 0;
  element->name = name;
  BoardModified = 1;
  SetRowLabel(element.get(), name);
  return 1;
}

int32_t TParametersBase::UpdateGadgets() {
  TLayerElementRef element = Edited();
  TLayerElementRef shown = NamedElement.lock();
  // Text typed and not yet reported belongs to the element it was typed
  // for, even when the selection moved on before the field reported it.
  const bool typed = TFpanelName->GetText() != shownName;
  // If "Sky" was typed for layer A and B is now selected, A is named "Sky" before the field is
  // filled from B. The call names the base class on purpose: a derived ManageEvent would work on
  // the new selection. If the element is still the same, the method returns and leaves the
  // unfinished text in the field. If the old element is gone, the text is replaced.
  if (typed && shown && shown != element)
    TParametersBase::ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, TFpanelName));
  else if (typed && shown == element)
    return 0;
  NamedElement = element;
  shownName = element ? element->name : "";
  if (TFpanelName->GetText() != shownName) TFpanelName->SetText(shownName);
  return 0;
}

// ---- panel ----

std::shared_ptr<TParametersPanel> TParametersPanel::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                         TGadget* parent) {
  auto p = MakePanelOf<TParametersPanel>(x, y, w, h, parent, TemplatePanel);
  TGadget* g = p->Group.get();
  p->IBlock = TImageButton::Make(IconsLock[1], p->width - 32, 4, 24, 24, g, 0, p,
                                 "Lock shape and position");
  p->Label("Color: ", 0, 37, 50);
  p->Bcolor = TSimpleImageButton::Make(PixmapColorBlack, 50, 37, 20, 20, g, 0, p, "");
  return p;
}

TLayerElementRef TParametersPanel::Edited() const {
  return ActivePanel;
}

int32_t TParametersPanel::ManageEvent(const TEventRef& event) {
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  if (!panel) return 0;
  const TGadgetRef source = SourceOf(event);
  if (source == IBlock) {
    ToggleLock(IBlock, panel->locked);
  } else if (source == Bcolor) {
    PickColor(panel->Color, shared_from_this());
  } else if (TParametersBase::ManageEvent(event) == 1) {
    // The base has just written the new name into the row's label, so the label's pixmap now shows
    // it. A copy is taken, which keeps the name image independent of later changes to the label.
    // With no row or no picture the image becomes null, so an outdated name does not stay behind.
    TgtNodeRef row = ElementRow(panel);
    auto* label = row ? dynamic_cast<TPixmapTextPanel*>(row->Gadget3.get()) : nullptr;
    TPixmapRef picture = label && label->Panel ? label->Panel->Pixmap() : nullptr;
    panel->NameImage = picture ? TImage::Create(picture->Copy()) : nullptr;
  }
  return 0;
}

int32_t TParametersPanel::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  if (!ActivePanel) return 0;
  ShowLock(IBlock, ActivePanel->locked);
  ShowSwatch(Bcolor, ActivePanel->Color);
  return 0;
}

// ---- border ----

std::shared_ptr<TParametersPanelBorder> TParametersPanelBorder::Make(int32_t x, int32_t y,
                                                                     int32_t w, int32_t h,
                                                                     TGadget* parent) {
  auto p = MakePanelOf<TParametersPanelBorder>(x, y, w, h, parent, TemplateBorder);
  TGadget* g = p->Group.get();
  CreateLabel("Color: ", 10, 39, 75, 18, g, LABEL_RIGHT);
  p->Bcolor = TSimpleImageButton::Make(PixmapColorBlack, 85, 37, 20, 20, g, 0, p, "");
  CreateLabel("Line width:", 10, 64, 75, 18, g, LABEL_RIGHT);
  p->LineWidthSpinner = CreateSpinner(90, 62, 50, 20, g, 0, p);
  // Starts at 1 and not at 0 as opacity does, since a border of no width is not offered.
  SetSpinnerRange(p->LineWidthSpinner, 1, MaxBorderLineWidth, 0);
  return p;
}

TLayerElementRef TParametersPanelBorder::Edited() const {
  return ActiveBorderSplineLayer;
}

int32_t TParametersPanelBorder::ManageEvent(const TEventRef& event) {
  // A dynamic_cast of a null pointer gives null, so the one test below covers both no selection
  // and an element of another type.
  auto* border = dynamic_cast<TBorderSplineLayer*>(ActiveBorderSplineLayer.get());
  if (!border) return 0;
  const TGadgetRef source = SourceOf(event);
  if (source == Bcolor) {
    PickColor(border->ColorLine, shared_from_this());
  } else if (source == LineWidthSpinner) {
    border->lineWidth = static_cast<int32_t>(SpinnerValue(LineWidthSpinner));
    BoardModified = 1;
    // Takes no argument, so the new width must already be in the field when it is called.
    border->ChangeLineWidth();
  } else {
    TParametersBase::ManageEvent(event);
  }
  return 0;
}

int32_t TParametersPanelBorder::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  auto* border = dynamic_cast<TBorderSplineLayer*>(ActiveBorderSplineLayer.get());
  if (!border) return 0;
  SetSpinnerValue(LineWidthSpinner, border->lineWidth);
  ShowSwatch(Bcolor, border->ColorLine);
  return 0;
}

// ---- layers group ----

std::shared_ptr<TParametersLayersGroup> TParametersLayersGroup::Make(int32_t x, int32_t y,
                                                                     int32_t w, int32_t h,
                                                                     TGadget* parent) {
  auto p = MakePanelOf<TParametersLayersGroup>(x, y, w, h, parent, TemplateLayersGroup);
  p->SpinnerOpacity = p->MakeOpacitySpinner(37);
  return p;
}

TLayerElementRef TParametersLayersGroup::Edited() const {
  return ActiveLayersGroup;
}

int32_t TParametersLayersGroup::ManageEvent(const TEventRef& event) {
  if (!ActiveLayersGroup) return 0;
  if (SourceOf(event) == SpinnerOpacity) {
    // The control works in percent and the document in fractions: 40 is stored as 0.4, and
    // UpdateGadgets turns it back into 40 through OpacityPercent.
    ActiveLayersGroup->opacity = SpinnerValue(SpinnerOpacity) / 100.0;
    BoardModified = 1;
    DeferComposite(ActiveLayersGroup);
    return 0;
  }
  return TParametersBase::ManageEvent(event);
}

int32_t TParametersLayersGroup::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  if (!ActiveLayersGroup) return 0;
  // One form serves both kinds of group, so the title given at creation may not fit the present
  // selection and is checked on every update. A template that is not there leaves the title as it
  // is.
  const TLayerElementRef& title =
      ActiveLayersGroup->kind == 1 ? TemplateHiresGroup : TemplateLayersGroup;
  if (title && Group->Text() != title->name) Group->SetText(title->name);
  SetSpinnerValue(SpinnerOpacity, OpacityPercent(ActiveLayersGroup->opacity));
  return 0;
}

// ---- layers ----

void TParametersLayer::MakeLayerRows(bool splinesLayer) {
  // Decides which buttons exist and later which titles UpdateGadgets picks. In a splines form
  // IBlock and IBsourceLayer stay null, and every use of them has to allow for that.
  splines = splinesLayer;
  TGadget* g = Group.get();
  auto self = shared_from_this();
  if (!splines) {
    IBlock = TImageButton::Make(IconsLock[2], width - 32, 4, 24, 24, g, 0, self,
                                "Lock transparent pixels");
    IBsourceLayer = TImageButton::Make(IconsSourceLayer, width - 80, 4, 24, 24, g, 0, self,
                                       "Set the source layer");
  }
  // The 24 wide buttons stand edge to edge at width - 80, - 56 and - 32. This one keeps the middle
  // place in a splines form too, where it stands alone.
  IBclipping = TImageButton::Make(IconsLock[3], width - 56, 4, 24, 24, g, 0, self,
                                  splines ? "Clip transparency to the bottom clipping layer"
                                          : "Clip to the bottom clipping layer");
  SpinnerOpacity = MakeOpacitySpinner(37);
  // Wide enough for the text in the interface font.
  CreateLabel("M: ", 2, 69, 23, 18, g, LABEL_RIGHT);
  CBblend = Control(CreateComboBox(25, 67, 110, 22, g));
  CreateLabel("T:", 145, 69, 15, 18, g, LABEL_RIGHT);
  CBtextureIntensity = Control(CreateComboBox(165, 67, 60, 22, g));
}

int32_t TParametersLayer::ManageEvent(const TEventRef& event) {
  // Held to the end of the method so that the plain layer pointer below stays valid while hooks
  // and updates run.
  TLayerElementRef edited = Edited();
  TBitmapLayer* layer = AsLayer(edited);
  if (!layer) return 0;
  const TGadgetRef source = SourceOf(event);
  if (source == SpinnerOpacity) {
    const double opacity = SpinnerValue(SpinnerOpacity) / 100.0;
    // The undo call receives the layer and the new value, so the old value can still be read from
    // the layer only until the next line overwrites it. The blend and clipping branches keep the
    // same order.
    SetUndoLayerOpacity(layer, opacity);
    layer->opacity = opacity;
    DeferComposite(edited);
  } else if (source == CBblend) {
    // The items are BlendModes in order.
    const int32_t item = CBblend->SelectedItem();
    // Guards the index into BlendModes: a combo with nothing selected, or an item beyond the list,
    // changes nothing.
    if (item < 0 || item >= static_cast<int32_t>(BlendModes.size())) return 0;
    const auto& mode = BlendModes[static_cast<size_t>(item)];
    // Choosing the mode already in use must not leave an undo step that changes nothing.
    if (mode->value == layer->blend) return 0;
    SetUndoLayerBlend(layer, mode->value);
    layer->blend = mode->value;
    CompositeUsedTiles(layer);
  } else if (source == CBtextureIntensity) {
    const int32_t item = CBtextureIntensity->SelectedItem();
    if (item < 0) return 0;
    // Items stand for steps of 20, so item 3 is 60 percent. This depends on UpdateGadgets adding
    // 0% to 100% in that order, so change the two together.
    layer->textureIntensity = item * 20;
    BoardModified = 1;
    CompositeUsedTiles(layer);
  } else if (source == IBlock && IBlock) {
    // The second test is needed in a splines form: there IBlock is null, and an event without a
    // gadget source would otherwise match it and toggle the lock.
    ToggleLock(IBlock, layer->lockedTransparency);
  } else if (source == IBclipping) {
    TSuperLayersGroup* group = layer->GetLayersGroup();
    // The front of the list is the bottom layer, which has nothing below to clip to. The flag
    // stays as it was, and UpdateGadgets sets the button's look again after the press.
    if (!group || group->Layers->empty() || group->Layers->front().get() == layer) {
      UpdateGadgets();
      return 0;
    }
    // Each step needs the one before: the undo record needs the old flag, the hook derives the
    // bases of the group from the new flag, the tiles are composited with those bases, and the
    // button shows the result.
    const int32_t flag = layer->clippedTransparency == 1 ? 0 : 1;
    SetUndoLayerClippedTransparency(layer, flag);
    layer->clippedTransparency = flag;
    UpdateLayersClippingHook(group);
    CompositeUsedTiles(layer);
    UpdateGadgets();
  } else if (source == IBsourceLayer && IBsourceLayer) {
    TSuperPanel* panel = layer->GetPanel();
    if (!panel) return 0;
    auto self = std::dynamic_pointer_cast<TSuperBitmapLayer>(edited);
    // A panel has one source layer at most. If "Base" is the source and "Ink" is pressed, the row
    // "S:Base" goes back to "Base" and the other becomes "S:Ink". A second press on "Ink" finds it
    // is already the source, so it just clears the choice and the mark.
    auto previous = panel->SelectionSourceLayer.lock();
    if (previous) SetRowLabel(previous.get(), previous->name);
    if (previous == self) {
      panel->SelectionSourceLayer.reset();
    } else {
      panel->SelectionSourceLayer = self;
      SetRowLabel(layer, "S:" + layer->name);
    }
    BoardModified = 1;
    UpdateGadgets();
  } else {
    // A rename writes the bare name into the row, so the "S:" mark is put back afterwards if this
    // layer is the source.
    TParametersBase::ManageEvent(event);
    if (TSuperPanel* panel = layer->GetPanel())
      if (panel->SelectionSourceLayer.lock().get() == layer) SetRowLabel(layer, "S:" + layer->name);
  }
  return 0;
}

int32_t TParametersLayer::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  TLayerElementRef edited = Edited();
  TBitmapLayer* layer = AsLayer(edited);
  if (!layer) return 0;
  // The format picks the title and also what can be edited: a layer in another format gets an
  // empty, disabled blend list and a disabled clipping button.
  const bool rgba = layer->format == PF_RGBA8888;
  const TLayerElementRef& title = splines
                                      ? (rgba ? TemplateSplinesLayer : TemplateHiresSplinesLayer)
                                      : (rgba ? TemplateLayer : TemplateHiresLayer);
  if (title && Group->Text() != title->name) Group->SetText(title->name);
  SetSpinnerValue(SpinnerOpacity, OpacityPercent(layer->opacity));

  CBblend->ClearItems();
  if (rgba) {
    for (const auto& mode : BlendModes)
      CBblend->AddItem(mode->nameID, mode->value == layer->blend ? GADGETITEM_SELECTED : 0);
    CBblend->Enable();
    // The bases are derived again before one is read, so the button fits the present order of the
    // layers. It lights for a base and not for the flag, so a flagged bottom layer looks
    // unclipped.
    if (TSuperLayersGroup* group = layer->GetLayersGroup()) UpdateLayersClippingHook(group);
    SetLook(IBclipping, layer->ClippingLayer.lock() ? TImageButton::ACTIVE : TImageButton::NORMAL);
  } else {
    CBblend->Disable();
    SetLook(IBclipping, TImageButton::DISABLED);
  }
  CBtextureIntensity->ClearItems();
  // An item is selected on an exact match only: 40 selects the third item, while a stored 50 would
  // leave the list with none selected.
  for (int32_t percent = 0; percent <= 100; percent += 20)
    CBtextureIntensity->AddItem(std::to_string(percent) + "%",
                                percent == layer->textureIntensity ? GADGETITEM_SELECTED : 0, -1,
                                "", nullptr);
  if (IBlock) ShowLock(IBlock, layer->lockedTransparency);
  if (IBsourceLayer) {
    TSuperPanel* panel = layer->GetPanel();
    const bool source = panel && panel->SelectionSourceLayer.lock().get() == layer;
    SetLook(IBsourceLayer, source ? TImageButton::ACTIVE : TImageButton::NORMAL);
    // Writes the row on every refresh, so the "S:" mark also follows a source that was changed
    // elsewhere.
    SetRowLabel(layer, source ? "S:" + layer->name : layer->name);
  }
  return 0;
}

std::shared_ptr<TParametersBitmapLayer> TParametersBitmapLayer::Make(int32_t x, int32_t y,
                                                                     int32_t w, int32_t h,
                                                                     TGadget* parent) {
  auto p = MakePanelOf<TParametersBitmapLayer>(x, y, w, h, parent, TemplateLayer);
  p->MakeLayerRows(false);
  return p;
}

TLayerElementRef TParametersBitmapLayer::Edited() const {
  return ActiveBitmapLayer;
}

std::shared_ptr<TParametersSplinesLayer> TParametersSplinesLayer::Make(int32_t x, int32_t y,
                                                                       int32_t w, int32_t h,
                                                                       TGadget* parent) {
  auto p = MakePanelOf<TParametersSplinesLayer>(x, y, w, h, parent, TemplateSplinesLayer);
  p->MakeLayerRows(true);
  return p;
}

TLayerElementRef TParametersSplinesLayer::Edited() const {
  return ActiveSplinesLayer;
}

// ---- mask ----

std::shared_ptr<TParametersMaskLayer> TParametersMaskLayer::Make(int32_t x, int32_t y, int32_t w,
                                                                 int32_t h, TGadget* parent) {
  auto p = MakePanelOf<TParametersMaskLayer>(x, y, w, h, parent, TemplateMask);
  TGadget* g = p->Group.get();
  p->BcolorizeMask = p->Control(CreateButton("Show:", 20, 37, 80, 20, g, BUTTON_CHECKBOX));
  p->Bcolor = TSimpleImageButton::Make(PixmapColorBlack, 100, 37, 20, 20, g, 0, p, "");
  return p;
}

TLayerElementRef TParametersMaskLayer::Edited() const {
  return ActiveMask;
}

int32_t TParametersMaskLayer::ManageEvent(const TEventRef& event) {
  if (!ActiveMask) return 0;
  const TGadgetRef source = SourceOf(event);
  if (source == BcolorizeMask) {
    // A global switch and not a property of this mask, so BoardModified is left alone. The tiles
    // of the selected mask are composited at once to show the change.
    ColorizeMask = BcolorizeMask->State() == 1 ? 1 : 0;
    if (TSuperPanel* panel = ActiveMask->GetPanel())
      panel->UpdateCompositeTiles(&ActiveMask->GetUsedTilesList(), 0);
  } else if (source == Bcolor) {
    PickColor(MaskOverlayColor, shared_from_this());
  } else {
    TParametersBase::ManageEvent(event);
  }
  return 0;
}

int32_t TParametersMaskLayer::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  // The switch and the overlay colour are shared by all masks, so both are shown even while no
  // mask is selected.
  BcolorizeMask->SetState(ColorizeMask == 1 ? 1 : 0);
  ShowSwatch(Bcolor, MaskOverlayColor);
  return 0;
}

// ---- texts group ----

std::shared_ptr<TParametersTextsGroup> TParametersTextsGroup::Make(int32_t x, int32_t y, int32_t w,
                                                                   int32_t h, TGadget* parent) {
  // The name is all there is to edit here, so the base's handlers serve unchanged.
  return MakePanelOf<TParametersTextsGroup>(x, y, w, h, parent, TemplateTexts);
}

TLayerElementRef TParametersTextsGroup::Edited() const {
  return ActiveTextsGroup;
}

// ---- locked items ----

int32_t TParametersLockedItem::ManageEvent(const TEventRef& event) {
  // Text, pose and perspective forms share this handler: the lock flag belongs to the common
  // element type, and Edited supplies the right element.
  TLayerElementRef element = Edited();
  if (!element) return 0;
  if (SourceOf(event) == IBlock) {
    ToggleLock(IBlock, element->locked);
    return 0;
  }
  return TParametersBase::ManageEvent(event);
}

int32_t TParametersLockedItem::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  if (TLayerElementRef element = Edited()) ShowLock(IBlock, element->locked);
  return 0;
}

std::shared_ptr<TParametersText> TParametersText::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                       TGadget* parent) {
  auto p = MakePanelOf<TParametersText>(x, y, w, h, parent, TemplateText);
  p->IBlock = TImageButton::Make(IconsLock[1], p->width - 32, 4, 24, 24, p->Group.get(), 0, p,
                                 "Lock shape and position");
  return p;
}

TLayerElementRef TParametersText::Edited() const {
  return ActiveText;
}

std::shared_ptr<TParametersPose> TParametersPose::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                       TGadget* parent) {
  auto p = MakePanelOf<TParametersPose>(x, y, w, h, parent, TemplatePose);
  TGadget* g = p->Group.get();
  p->IBlock = TImageButton::Make(IconsLock[1], p->width - 32, 4, 24, 24, g, 0, p,
                                 "Lock shape and position");
  p->Label("Color: ", 0, 37, 50);
  p->Bcolor = TSimpleImageButton::Make(PixmapColorBlack, 50, 37, 20, 20, g, 0, p, "");
  return p;
}

TLayerElementRef TParametersPose::Edited() const {
  return ActivePose;
}

int32_t TParametersPose::ManageEvent(const TEventRef& event) {
  auto* pose = dynamic_cast<TPose*>(ActivePose.get());
  // Without a pose the event goes on to the locked item handler, which finds no element and
  // returns 0.
  if (pose && SourceOf(event) == Bcolor) {
    PickColor(pose->Color, shared_from_this());
    return 0;
  }
  return TParametersLockedItem::ManageEvent(event);
}

int32_t TParametersPose::UpdateGadgets() {
  TParametersLockedItem::UpdateGadgets();
  if (auto* pose = dynamic_cast<TPose*>(ActivePose.get())) ShowSwatch(Bcolor, pose->Color);
  return 0;
}

std::shared_ptr<TParametersPerspective> TParametersPerspective::Make(int32_t x, int32_t y,
                                                                     int32_t w, int32_t h,
                                                                     TGadget* parent) {
  auto p = MakePanelOf<TParametersPerspective>(x, y, w, h, parent, TemplatePerspective);
  TGadget* g = p->Group.get();
  p->IBlock = TImageButton::Make(IconsLock[1], p->width - 32, 4, 24, 24, g, 0, p,
                                 "Lock shape and position");
  p->Label("Colors: ", 0, 37, 50);
  p->BcVP1 = TSimpleImageButton::Make(PixmapColorBlack, 50, 37, 20, 20, g, 0, p, "Vanish Point 1");
  // The swatches are 20 wide but 19 apart, at 50, 69 and 88, so neighbours overlap by one pixel
  // and their frames join.
  p->BcVP2 = TSimpleImageButton::Make(PixmapColorBlack, 69, 37, 20, 20, g, 0, p, "Vanish Point 2");
  p->BcVP3 = TSimpleImageButton::Make(PixmapColorBlack, 88, 37, 20, 20, g, 0, p, "Vanish Point 3");
  return p;
}

TLayerElementRef TParametersPerspective::Edited() const {
  return ActivePerspective;
}

int32_t TParametersPerspective::ManageEvent(const TEventRef& event) {
  auto* guide = dynamic_cast<TPerspective*>(ActivePerspective.get());
  const TGadgetRef source = SourceOf(event);
  if (guide && guide->Colors && (source == BcVP1 || source == BcVP2 || source == BcVP3)) {
    // The condition above admits these three buttons only, so the last branch can be nothing but
    // BcVP3.
    PickColor(source == BcVP1   ? guide->Colors->VP1
              : source == BcVP2 ? guide->Colors->VP2
                                : guide->Colors->VP3,
              shared_from_this());
    return 0;
  }
  return TParametersLockedItem::ManageEvent(event);
}

int32_t TParametersPerspective::UpdateGadgets() {
  TParametersLockedItem::UpdateGadgets();
  auto* guide = dynamic_cast<TPerspective*>(ActivePerspective.get());
  if (!guide || !guide->Colors) return 0;
  ShowSwatch(BcVP1, guide->Colors->VP1);
  ShowSwatch(BcVP2, guide->Colors->VP2);
  ShowSwatch(BcVP3, guide->Colors->VP3);
  return 0;
}

// ---- opacity groups ----

int32_t TParametersOpacityGroup::ManageEvent(const TEventRef& event) {
  // Points at the opacity inside the selected group, or is null without one. It is asked for anew
  // at each call and must not be kept, because the selection can change and the group can go away.
  double* opacity = Opacity();
  if (opacity && SourceOf(event) == SpinnerOpacity) {
    *opacity = SpinnerValue(SpinnerOpacity) / 100.0;
    BoardModified = 1;
    return 0;
  }
  return TParametersBase::ManageEvent(event);
}

int32_t TParametersOpacityGroup::UpdateGadgets() {
  TParametersBase::UpdateGadgets();
  // With no group selected the spinner keeps the value it showed last.
  if (double* opacity = Opacity()) SetSpinnerValue(SpinnerOpacity, OpacityPercent(*opacity));
  return 0;
}

std::shared_ptr<TParametersPosesGroup> TParametersPosesGroup::Make(int32_t x, int32_t y, int32_t w,
                                                                   int32_t h, TGadget* parent) {
  auto p = MakePanelOf<TParametersPosesGroup>(x, y, w, h, parent, TemplatePoses);
  p->SpinnerOpacity = p->MakeOpacitySpinner(37);
  return p;
}

TLayerElementRef TParametersPosesGroup::Edited() const {
  return ActivePosesGroup;
}

double* TParametersPosesGroup::Opacity() const {
  // The concrete type is needed because opacity is reached as a member of TPosesGroup; the shared
  // handlers then work through the returned address without knowing the type.
  auto* group = dynamic_cast<TPosesGroup*>(ActivePosesGroup.get());
  return group ? &group->opacity : nullptr;
}

std::shared_ptr<TParametersPerspectivesGroup> TParametersPerspectivesGroup::Make(
    int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent) {
  auto p = MakePanelOf<TParametersPerspectivesGroup>(x, y, w, h, parent, TemplatePerspectives);
  p->SpinnerOpacity = p->MakeOpacitySpinner(37);
  return p;
}

TLayerElementRef TParametersPerspectivesGroup::Edited() const {
  return ActivePerspectivesGroup;
}

double* TParametersPerspectivesGroup::Opacity() const {
  // Same arrangement as for poses: null tells the shared handlers that there is no opacity to show
  // or set.
  auto* group = dynamic_cast<TPerspectivesGroup*>(ActivePerspectivesGroup.get());
  return group ? &group->opacity : nullptr;
}
