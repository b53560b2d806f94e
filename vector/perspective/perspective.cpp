#include "vector/perspective/perspective.h"

std::shared_ptr<TPerspectiveColors> DefaultPerspectiveColors;

TPerspectiveColors* TPerspectiveColors::MakePerspectiveColors(const TColor& vp1, const TColor& vp2,
                                                              const TColor& vp3, const TColor& sky,
                                                              const TColor& ground) {
  VP1 = std::make_shared<TColor>(vp1);
  VP2 = std::make_shared<TColor>(vp2);
  VP3 = std::make_shared<TColor>(vp3);
  Sky = std::make_shared<TColor>(sky);
  Ground = std::make_shared<TColor>(ground);
  Horizont = VP1;
  Gravity = VP3;
  return this;
}

std::shared_ptr<TPerspectiveColors> TPerspectiveColors::Copy() const {
  auto copy = std::make_shared<TPerspectiveColors>();
  auto one = [](const TColorRef& c) { return c ? std::make_shared<TColor>(c->Copy()) : nullptr; };
  copy->VP1 = one(VP1);
  copy->VP2 = one(VP2);
  copy->VP3 = one(VP3);
  copy->Sky = one(Sky);
  copy->Ground = one(Ground);
  copy->Horizont = one(Horizont);
  copy->Gravity = one(Gravity);
  return copy;
}

void InitPerspectives() {
  static bool done = false;
  if (done) return;
  done = true;
  DefaultPerspectiveColors = std::make_shared<TPerspectiveColors>();
  DefaultPerspectiveColors->MakePerspectiveColors(
      TColor::Create(160, 0, 220, 1), TColor::Create(70, 160, 0, 1),
      TColor::Create(20, 106, 186, 1), TColor::Create(225, 243, 255, 1),
      TColor::Create(220, 255, 215, 1));
}

int32_t IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y) {
  const double a1 = y2 - y1, b1 = x1 - x2, c1 = b1 * y1 + a1 * x1;
  const double a2 = y4 - y3, b2 = x3 - x4, c2 = b2 * y3 + a2 * x3;
  const double det = a1 * b2 - a2 * b1;
  if (det == 0) return 0;
  x = (b2 * c1 - b1 * c2) / det;
  y = (a1 * c2 - a2 * c1) / det;
  return 1;
}
