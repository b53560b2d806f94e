// Plane geometry in double precision: points, row vectors and 2x2 matrices.
// A matrix maps (x, y) to (x aa + y ba, x ab + y bb); a rotation by theta is
// built as set(cos, -sin, sin, cos). Used by the snap system, panel frames,
// point-list transforms, spline control points and pose joints.
#pragma once

class TXYFloatPosition {
 public:
  double x = 0.0;
  double y = 0.0;

  TXYFloatPosition() = default;
  TXYFloatPosition(double px, double py) : x(px), y(py) {}

  static TXYFloatPosition Create(double px, double py) {
    TXYFloatPosition p;
    p.Set(px, py);
    return p;
  }
  void Set(double px, double py) {
    x = px;
    y = py;
  }
};

class tlVector2 {
 public:
  double x = 0.0;
  double y = 0.0;

  // Overwrites this vector and returns it.
  tlVector2& Create(double px, double py) {
    x = px;
    y = py;
    return *this;
  }
  tlVector2 Clone() const { return *this; }
  void Move(double dx, double dy) {
    x += dx;
    y += dy;
  }
  void MoveByVector(const tlVector2& v) { Move(v.x, v.y); }
  void SetPosition(double px, double py) { Create(px, py); }
  void SetPositionByVector(const tlVector2& v) { Create(v.x, v.y); }
  tlVector2 SubtractVector(const tlVector2& v) const { return Make(x - v.x, y - v.y); }
  tlVector2 AddVector(const tlVector2& v) const { return Make(x + v.x, y + v.y); }
  tlVector2 Multiply(const tlVector2& v) const { return Make(x * v.x, y * v.y); }
  tlVector2 Scale(double s) const { return Make(s * x, s * y); }
  double Length() const;
  // The zero vector gives a zero vector.
  tlVector2 Unit() const;
  tlVector2 Normal() const { return Make(-y, x); }
  tlVector2 LeftNormal() const { return Make(y, -x); }
  // The zero vector stays unchanged.
  void Normalise();
  double DotProduct(const tlVector2& v) const { return x * v.x + y * v.y; }

 private:
  static tlVector2 Make(double px, double py) {
    tlVector2 v;
    return v.Create(px, py);
  }
};

class tlMatrix2 {
 public:
  double aa = 0.0, ab = 0.0;  // first row
  double ba = 0.0, bb = 0.0;  // second row

  static tlMatrix2 Create(double paa, double pab, double pba, double pbb) {
    tlMatrix2 m;
    m.set(paa, pab, pba, pbb);
    return m;
  }
  void set(double paa, double pab, double pba, double pbb) {
    aa = paa;
    ab = pab;
    ba = pba;
    bb = pbb;
  }
  void transpose() {
    const double t = ab;
    ab = ba;
    ba = t;
  }
  void scale(double s) {
    aa *= s;
    ab *= s;
    ba *= s;
    bb *= s;
  }
  // This matrix on the left, m on the right.
  tlMatrix2 transform(const tlMatrix2& m) const {
    return Create(aa * m.aa + ab * m.ba, aa * m.ab + ab * m.bb, ba * m.aa + bb * m.ba,
                  ba * m.ab + bb * m.bb);
  }
  tlVector2 transformvector(const tlVector2& v) const {
    tlVector2 r;
    return r.Create(v.x * aa + v.y * ba, v.x * ab + v.y * bb);
  }
  void transformpoint(double x, double y, double& rx, double& ry) const {
    rx = x * aa + y * ba;
    ry = x * ab + y * bb;
  }
};

double GetDistance(double x1, double y1, double x2, double y2);
tlVector2 MakeVector2(double x, double y);
tlMatrix2 MakeMatrix2(double aa, double ab, double ba, double bb);
