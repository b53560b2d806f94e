// The layer-parameter undo records: one layer's opacity, blend mode or
// clipped transparency at one moment, as an undo/redo pair. A run of
// changes to the same parameter of the same layer (a slider drag) makes one
// step: it goes on updating the pair's redo record while that record is the
// history's last one. One record type, parameterised by the field it keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/records/undo_state.h"

class TBitmapLayer;

template <class Parameter>
class TUbitmapLayerParameter : public TUndoState {
 public:
  using TValue = typename Parameter::TValue;
  std::weak_ptr<TBitmapLayer> Layer;
  TValue value{};

  static std::shared_ptr<TUbitmapLayerParameter> Make(int32_t kind, TBitmapLayer* layer);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};

struct TOpacityParameter {
  using TValue = double;
};
struct TBlendParameter {
  using TValue = int32_t;
};
struct TClippedTransparencyParameter {
  using TValue = int32_t;
};

using TUbitmapLayerParameters_Opacity = TUbitmapLayerParameter<TOpacityParameter>;
using TUbitmapLayerParameters_Blend = TUbitmapLayerParameter<TBlendParameter>;
using TUbitmapLayerParameters_clippedTransparency =
    TUbitmapLayerParameter<TClippedTransparencyParameter>;

// Record a change the caller makes right after the call (the layer still
// holds the old value).
int32_t SetUndoLayerOpacity(TBitmapLayer* layer, double opacity);
int32_t SetUndoLayerBlend(TBitmapLayer* layer, int32_t blend);
int32_t SetUndoLayerClippedTransparency(TBitmapLayer* layer, int32_t flag);
