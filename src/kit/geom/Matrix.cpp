/*
 * Implements the affine matrix and registers it for use by name. Scaling and rotating build a
 * small matrix and go through concat, which relies on multiply, so they act after what the matrix
 * already does; translate gets the same effect by adding to tx and ty.
 */
#include "kit/geom/Matrix.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Matrix, "kit.geom.Matrix", runtime::Object) {
  c.constructor<double, double, double, double, double, double>()
      .field("a", &Matrix::a)
      .field("b", &Matrix::b)
      .field("c", &Matrix::c)
      .field("d", &Matrix::d)
      .field("tx", &Matrix::tx)
      .field("ty", &Matrix::ty)
      .method("identity", &Matrix::identity)
      .method("translate", &Matrix::translate)
      .method("scale", &Matrix::scale)
      .method("rotate", &Matrix::rotate)
      .method("invert", &Matrix::invert)
      .method("createBox", &Matrix::createBox)
      .method("clone", &Matrix::clone);
}

Matrix multiply(const Matrix& m, const Matrix& o) {
  return Matrix(m.a * o.a + m.b * o.c, m.a * o.b + m.b * o.d, m.c * o.a + m.d * o.c, m.c * o.b + m.d * o.d,
                m.tx * o.a + m.ty * o.c + o.tx, m.tx * o.b + m.ty * o.d + o.ty);
}

void Matrix::identity() { *this = Matrix(); }

void Matrix::translate(double dx, double dy) {
  tx += dx;
  ty += dy;
}

// The translation is scaled too: tx 10 scaled by 2 becomes 20.
void Matrix::scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }

void Matrix::rotate(double r) { concat(Matrix(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0)); }

void Matrix::concat(const Matrix& m) {
  // The product is complete before a field is written, so a matrix can be concatenated with
  // itself.
  const Matrix result = multiply(*this, m);
  a = result.a;
  b = result.b;
  c = result.c;
  d = result.d;
  tx = result.tx;
  ty = result.ty;
}

void Matrix::invert() {
  const double det = a * d - b * c;
  // The finite test also catches a NaN or overflowed determinant, which would spread through the
  // divisions.
  if (det == 0 || !std::isfinite(det)) {
    identity();
    return;
  }
  // For a scale of 2 with tx 10, det is 4, a becomes 0.5 and tx becomes -5.
  const Matrix m(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
  a = m.a;
  b = m.b;
  c = m.c;
  d = m.d;
  tx = m.tx;
  ty = m.ty;
}

// Overwrites all six fields with a rotation, then a scale along the axes, then the translation.
void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
  const double cs = std::cos(rotation), sn = std::sin(rotation);
  a = cs * sx;
  b = sn * sy;
  c = -sn * sx;
  d = cs * sy;
  tx = dx;
  ty = dy;
}

}  // namespace kit
