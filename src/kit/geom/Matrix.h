// Matrix: a 2D affine transform (a, b, c, d, tx, ty) mapping (x, y) to
// (a x + c y + tx, b x + d y + ty), as display objects and drawing use it.
//
// Depends on: runtime, Point. Does not: know display objects.
#pragma once

#include <memory>

#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace kit {

class Matrix : public runtime::Object {
  HELIX_CLASS(Matrix)
 public:
  explicit Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
      : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
  double a, b, c, d, tx, ty;

  void identity();
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void rotate(double radians);
  // This transform followed by `m` (this := m * this).
  void concat(const Matrix& m);
  // Inverts in place; a singular matrix becomes the identity.
  void invert();
  void createBox(double sx, double sy, double rotation = 0, double dx = 0, double dy = 0);
  Point transformPoint(const Point& p) const { return Point(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  std::shared_ptr<Matrix> clone() const { return std::make_shared<Matrix>(a, b, c, d, tx, ty); }
  bool operator==(const Matrix& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};
using MatrixPtr = std::shared_ptr<Matrix>;

// The matrix of `inner` placed inside `outer` (points go through inner, then outer).
Matrix multiply(const Matrix& inner, const Matrix& outer);

}  // namespace kit
