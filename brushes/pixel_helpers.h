// Pixel and lookup helpers shared by the tools: brush set and shape lookups
// by name, grey-to-alpha, alpha subtraction, the weighted 2 x 2 filter that
// shifts a dab by a fraction of a pixel, centring in a square, shrink-to-fit,
// the built-in one-pixel brush and a few interpolation functions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixmap.h"

class TBrushData;
class TBrushDataSet;

std::shared_ptr<TBrushDataSet> GetBrushDataSetForName(const std::string& name,
                                                      int32_t failIfMissing);
std::shared_ptr<TBrushData> GetBrushDataFromSets(const std::string& name, int32_t failIfMissing);
std::shared_ptr<TBrushDataSet> GetBrushDataSetForBrushData(const TBrushData* data);

// RGB888 source: each byte 255 - red. Other sources leave the destination
// (a new one is cleared) as it is.
TPixmapRef InvertGreyToAlpha(const TPixmapRef& source, TPixmapRef destination);
TPixmapRef SubtractAlphaPixmap(const TPixmapRef& source, const TPixmapRef& mask, double factor,
                               TPixmapRef destination);
TPixmapRef PadPixmapSquare(const TPixmapRef& pixmap);
TPixmapRef ScaleAlphaPixmapToFit(const TPixmapRef& pixmap, int32_t width, int32_t height);
TPixmapRef ScaleRGBAPixmapToFit(const TPixmapRef& pixmap, int32_t width, int32_t height);

// out(x, y) = w1 s(x, y) + w2 s(x-1, y) + w3 s(x, y-1) + w4 s(x-1, y-1), at
// most 255; row 0 and column 0 stay 0. A8 only.
TPixmapRef AntialiasAlphaPixmap(const TPixmapRef& pixmap, double w1, double w2, double w3,
                                double w4);
TPixmapRef AntialiasAlphaPixmapInt(const TPixmapRef& pixmap, double w1, double w2, double w3,
                                   double w4, TPixmapRef destination);
TPixmapRef ShiftAlphaPixmapSubpixel(const TPixmapRef& pixmap, double w1, double w2, double w3,
                                    double w4, TPixmapRef destination);

std::shared_ptr<TBrushData> MakePixelBrushData();

float LinearInterpolate(float a, float b, float t);
float CosineInterpolate(float a, float b, float t);
double CubicInterpolate(double y0, double y1, double y2, double y3, double t);
float HermiteInterpolate(float y0, float y1, float y2, float y3, float t, float tension,
                         float bias);
double AkimaInterpolate(double p0, double p1, double p2, double p3, double p4, double p5, double t);
int32_t LinesIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double& x, double& y);

// The drawing colour of the 2D drawing becomes the colour's red, green and
// blue; alpha is ignored. Returns 0.
int32_t SetDrawColorInt(int32_t color);
