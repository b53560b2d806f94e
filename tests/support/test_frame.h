// A stand-in panel frame for the document tests and benchmarks, registered
// under "bsla" as the vector folder registers the real one: its chunk holds
// the layer's name only, and it draws no line and cuts nothing away.
#pragma once

#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/element_kinds.h"
#include "document/layer_mask.h"

struct TTestFrame : TBitmapLayer, TBorderFrame {
  int32_t lineWidthChanges = 0;

  void MakeBorderSplineLayer(TSuperLayersGroup* group) override {
    TBitmapLayer::Make(group);
    Mask = TMask::Make(this);
    Mask->name = "Expanded Area";
  }
  void MakeBorderSplineLayerForLoadedData(TSuperLayersGroup* group) override {
    MakeBorderSplineLayer(group);
  }
  int32_t SetDefaultControlPoints() override { return 0; }
  int32_t ChangeLineWidth() override { return ++lineWidthChanges, 0; }
  TPixmapRef GetLineTilePixmapForComposite(int32_t, int32_t, int32_t) override { return nullptr; }
  TPixmapRef GetLineTilePixmap(int32_t, int32_t, const TPixmapRef&) override { return nullptr; }
  TPixmapRef GetOutsideAreaTilePixmapAforComposite(int32_t, int32_t, int32_t) override {
    return nullptr;
  }
  int32_t Save(TChunkWriter& writer) override {
    writer.Begin(BorderSplineLayerSignature);
    writer.Begin(VariablesChunkSignature);
    writer.String(name);
    writer.End();
    writer.End();
    return 0;
  }
  int32_t Load(TChunkReader& reader) override {
    TChunkReader::THandlers handlers;
    handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
      return r.String(name) ? 1 : -1;
    };
    return reader.ReadElementChunk("Load border spline layer", BorderSplineLayerSignature,
                                   handlers);
  }
};

inline void RegisterTestFrame() {
  if (!ElementKindRegistered(BorderSplineLayerSignature))
    RegisterElementKind(BorderSplineLayerSignature, [] { return std::make_shared<TTestFrame>(); });
}
