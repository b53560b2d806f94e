/*
 * Keeps one layer parameter per record and writes it back when the record is applied. The public
 * setters share one template that either opens a new undo and redo pair or updates the newest redo
 * record, and TParameterField tells the templates which layer field to use. The setters must be
 * called before the layer changes, because the undo record reads its value from the layer.
 */
#include "document/records/layer_parameter_records.h"

#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/records/undo_manager.h"
#include "foundation/run_log.h"
#include "foundation/text_format.h"

namespace {

// Where each parameter lives in the layer and how its records are named.
template <class Parameter>
struct TParameterField;

// Of returns a reference, so Make reads and Action writes through the same accessor.
template <>
struct TParameterField<TOpacityParameter> {
  static constexpr const char* name = "BitmapLayerParameters_Opacity BitmapLayer:";
  static constexpr const char* word = " opacity:";
  static double& Of(TBitmapLayer& layer) { return layer.opacity; }
};
template <>
struct TParameterField<TBlendParameter> {
  static constexpr const char* name = "BitmapLayerParameters_Blend BitmapLayer:";
  static constexpr const char* word = " blend:";
  static int32_t& Of(TBitmapLayer& layer) { return layer.blend; }
};
template <>
struct TParameterField<TClippedTransparencyParameter> {
  static constexpr const char* name = "BitmapLayerParameters_clippedTransparency BitmapLayer:";
  static constexpr const char* word = " clippedTransparency:";
  static int32_t& Of(TBitmapLayer& layer) { return layer.clippedTransparency; }
};

// Dragging opacity from 1.0 to 0.8 and then 0.6 first stores a pair with 1.0 and 0.8; the second
// call just turns 0.8 into 0.6. One undo therefore goes straight back to 1.0.
template <class Parameter>
int32_t SetUndoLayerParameter(TBitmapLayer* layer, typename Parameter::TValue newValue) {
  using TRecord = TUbitmapLayerParameter<Parameter>;
  if (!layer || !UndoManager) return 0;
  // Only a pair still at the end of the history takes the change: after an
  // undo, or with another record in between, the change is a step of its own.
  auto last = std::dynamic_pointer_cast<TRecord>(UndoManager->LastState);
  bool open = last && last->kind == TUndoState::REDO_ACTION && last->Layer.lock().get() == layer &&
              !UndoManager->StoredStates.empty() && UndoManager->StoredStates.back() == last;
  if (!open) {
    // Both records start with the layer's old value; the redo record gets the new one below.
    auto undoRecord = TRecord::Make(TUndoState::UNDO_ACTION, layer);
    auto redoRecord = TRecord::Make(TUndoState::REDO_ACTION, layer);
    undoRecord->TwinState = redoRecord;
    redoRecord->TwinState = undoRecord;
    // The redo record goes in last, since the test for an open pair expects it at the end of
    // StoredStates.
    UndoManager->AddStoredState(undoRecord);
    UndoManager->AddStoredState(redoRecord);
    last = redoRecord;
  }
  last->value = newValue;
  last->nameDebug = last->nameID + TParameterField<Parameter>::word + ComposeText(newValue);
  return 0;
}

}  // namespace

template <class Parameter>
std::shared_ptr<TUbitmapLayerParameter<Parameter>> TUbitmapLayerParameter<Parameter>::Make(
    int32_t recordKind, TBitmapLayer* layer) {
  auto record = std::make_shared<TUbitmapLayerParameter>();
  record->nameID = record->nameDebug = TParameterField<Parameter>::name + layer->name;
  record->kind = recordKind;
  record->Layer = layer->SharedThis();
  record->value = TParameterField<Parameter>::Of(*layer);
  return record;
}

template <class Parameter>
int32_t TUbitmapLayerParameter<Parameter>::Action(int32_t) {
  auto layer = Layer.lock();
  if (!layer) return 0;
  TParameterField<Parameter>::Of(*layer) = value;
  LastParameterUndoState = shared_from_this();
  // Clipping concerns the whole group, so it is refreshed once the flag is in the layer and before
  // the panel is redrawn.
  if constexpr (std::is_same_v<Parameter, TClippedTransparencyParameter>)
    UpdateLayersClippingHook(layer->GetLayersGroup());
  layer->UpdatePanel(&layer->GetUsedTilesList(), 0);
  return 0;
}

// The cast matches one parameter type, so an opacity and a blend record of the same layer differ,
// while two opacity records of it do not, whatever their values.
template <class Parameter>
int32_t TUbitmapLayerParameter<Parameter>::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUbitmapLayerParameter*>(other);
  return same && same->Layer.lock() == Layer.lock() ? 0 : 1;
}

template <class Parameter>
int32_t TUbitmapLayerParameter<Parameter>::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  Layer.reset();
  TwinState.reset();
  return 0;
}

// The member functions are defined in this source file, so other sources can link to them only
// through these instantiations. A new parameter needs a line here and its own TParameterField.
template class TUbitmapLayerParameter<TOpacityParameter>;
template class TUbitmapLayerParameter<TBlendParameter>;
template class TUbitmapLayerParameter<TClippedTransparencyParameter>;

int32_t SetUndoLayerOpacity(TBitmapLayer* layer, double opacity) {
  return SetUndoLayerParameter<TOpacityParameter>(layer, opacity);
}

int32_t SetUndoLayerBlend(TBitmapLayer* layer, int32_t blend) {
  return SetUndoLayerParameter<TBlendParameter>(layer, blend);
}

int32_t SetUndoLayerClippedTransparency(TBitmapLayer* layer, int32_t flag) {
  return SetUndoLayerParameter<TClippedTransparencyParameter>(layer, flag);
}
