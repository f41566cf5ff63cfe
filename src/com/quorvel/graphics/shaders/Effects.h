// The effect shaders: thirteen full-screen effects, each a BasicShader with
// its fixed fragment program (FragmentPrograms.h) and its parameters stored
// as uniforms of its pass. InlineShader compiles a fragment program given
// as text; ExternalShader reads one from a file under the game's data
// folder. Every setter stores its value as a float under the uniform name
// of the effect's program; a name the program lacks is not stored.
//
// Made with BasicShader::make<Effect>(...) in C++, or by class name with
// the same arguments (missing ones take the defaults).
//
// Depends on: BasicShader, PostProcess. Does not: show anything until
// enabled.
#pragma once

#include <string>

#include "com/quorvel/graphics/shaders/BasicShader.h"

namespace quorvel::graphics::shaders {

class TintShader : public BasicShader {
  HELIX_CLASS(TintShader)
 public:
  TintShader(int32_t color, double amount = 1.0) : color_(color), amount_(amount) {}
  void setColor(int32_t color);
  void setAmount(double amount);

 protected:
  void build() override;

 private:
  int32_t color_;
  double amount_;
};

class SharpenShader : public BasicShader {
  HELIX_CLASS(SharpenShader)
 public:
  explicit SharpenShader(double amount = 2.0) : amount_(amount) {}
  void setAmount(double amount);

 protected:
  void build() override;

 private:
  double amount_;
};

class SepiaShader : public BasicShader {
  HELIX_CLASS(SepiaShader)

 protected:
  void build() override;
};

class ScanlineShader : public BasicShader {
  HELIX_CLASS(ScanlineShader)
 public:
  explicit ScanlineShader(double scale = 1.0) : scale_(scale) {}
  void setScale(double scale);

 protected:
  void build() override;

 private:
  double scale_;
};

class InvertShader : public BasicShader {
  HELIX_CLASS(InvertShader)

 protected:
  void build() override;
};

class HueShader : public BasicShader {
  HELIX_CLASS(HueShader)
 public:
  explicit HueShader(double hue = 0, bool inDegrees = true) : hue_(hue), inDegrees_(inDegrees) {}
  // Stored in radians; converted from degrees unless `inDegrees` is false.
  void setHue(double hue, bool inDegrees = true);

 protected:
  void build() override;

 private:
  double hue_;
  bool inDegrees_;
};

class GrayscaleShader : public BasicShader {
  HELIX_CLASS(GrayscaleShader)

 protected:
  void build() override;
};

class GrainShader : public BasicShader {
  HELIX_CLASS(GrainShader)
 public:
  GrainShader(double grainAmount = 0.05, bool colored = false, double colorAmount = 0.6, double grainSize = 1.6,
              double luminance = 1.0)
      : grainAmount_(grainAmount),
        colored_(colored),
        colorAmount_(colorAmount),
        grainSize_(grainSize),
        luminance_(luminance) {}
  void setGrainAmount(double amount);
  void setColorAmount(double amount);
  void setGrainSize(double size);
  void setLuminance(double amount);
  void enableColor();
  void disableColor();

 protected:
  void build() override;

 private:
  double grainAmount_;
  bool colored_;
  double colorAmount_, grainSize_, luminance_;
};

class CSBShader : public BasicShader {
  HELIX_CLASS(CSBShader)
 public:
  CSBShader(double contrast = 1.0, double brightness = 1.0, double saturation = 1.0)
      : contrast_(contrast), brightness_(brightness), saturation_(saturation) {}
  // A CSBShader changing one value: "contrast" (also for null), "saturation",
  // or brightness for any other kind.
  static std::shared_ptr<CSBShader> create(const runtime::Dynamic& kind, const runtime::Dynamic& amount);
  void setContrast(double value);
  void setBrightness(double value);
  void setSaturation(double value);

 protected:
  void build() override;

 private:
  double contrast_, brightness_, saturation_;
};

class BlurShader : public BasicShader {
  HELIX_CLASS(BlurShader)
 public:
  BlurShader(double radius = 2.0, double directionX = 1.0, double directionY = 1.0)
      : radius_(radius), directionX_(directionX), directionY_(directionY) {}
  void setRadius(double radius);
  void setDirectionX(double x);
  void setDirectionY(double y);

 protected:
  void build() override;

 private:
  double radius_, directionX_, directionY_;
};

class BloomShader : public BasicShader {
  HELIX_CLASS(BloomShader)
 public:
  struct Settings {
    double currPixelWeight = 0.25, neighborPixelWeight = 0.004, sampleX = 4.0, sampleY = 3.0;
    double lowThreshold = 0.4, mediumThreshold = 0.6;
    double lowMultiplier = 0.012, mediumMultiplier = 0.009, highMultiplier = 0.0075;
  };
  BloomShader() = default;
  explicit BloomShader(const Settings& settings) : settings_(settings) {}

 protected:
  void build() override;

 private:
  Settings settings_;
};

class InlineShader : public BasicShader {
  HELIX_CLASS(InlineShader)
 public:
  explicit InlineShader(std::string fragmentSource) : source_(std::move(fragmentSource)) {}

 protected:
  void build() override;

 private:
  std::string source_;
};

class ExternalShader : public BasicShader {
  HELIX_CLASS(ExternalShader)
 public:
  // `name`: a file under the game's data folder; a text error for a name
  // that leaves it, or a file that is missing or malformed.
  explicit ExternalShader(std::string name) : name_(std::move(name)) {}

 protected:
  void build() override;

 private:
  std::string name_;
};

}  // namespace quorvel::graphics::shaders
