/*
 * Holds the GLSL text of the fixed effects, each a shared header followed by the effect's own
 * uniforms and a main that samples the pass texture and writes one colour. The uniform names are a
 * contract with the setProperty calls of the effects: a name changed on one side only is not
 * found, and its value is dropped. Offsets to neighbouring texels are in texture coordinates,
 * where the whole picture spans 0 to 1, so they are derived from uResolution or given directly as
 * a fraction. Alpha is not treated alike: some programs force it to 1.0, while others carry it
 * over from the texel.
 */
#include "com/quorvel/graphics/shaders/FragmentPrograms.h"

namespace quorvel::graphics::shaders::programs {

// A macro, because adjacent string literals are joined at compile time and a variable could not be
// joined to the raw string after it. The line breaks are part of the text: GLSL directives end at
// the end of a line. The precision line is for GL ES, whose fragment programs have no default
// float precision. vTexCoord must keep the name and type that the vertex program writes.
#define HEADER                 \
  "#version 120\n"             \
  "#ifdef GL_ES\n"             \
  "precision mediump float;\n" \
  "#endif\n"                   \
  "varying vec2 vTexCoord;\n"  \
  "uniform sampler2D uImage0;\n"

// The result is c * (1 - amount) + tint * amount: 0 keeps the picture and 1 gives a flat colour. A
// red of 0.2 tinted with red 1.0 at amount 0.25 becomes 0.15 + 0.25 = 0.4. Nothing limits amount
// here, so values outside 0 to 1 push the colour past either end.
const char* const TINT = HEADER R"(
uniform float amount;
uniform float red;
uniform float green;
uniform float blue;
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  gl_FragColor = vec4(mix(c.rgb, vec3(red, green, blue), amount), 1.0);
}
)";

// The vertical step is one pixel of the width too.
const char* const SHARPEN = HEADER R"(
uniform vec2 uResolution;
uniform float amount;
void main() {
  float s = 1.0 / uResolution.x;
  vec4 c = texture2D(uImage0, vTexCoord);
  vec4 right = texture2D(uImage0, vTexCoord + vec2(s, 0.0));
  vec4 left = texture2D(uImage0, vTexCoord - vec2(s, 0.0));
  vec4 up = texture2D(uImage0, vTexCoord + vec2(0.0, s));
  vec4 down = texture2D(uImage0, vTexCoord - vec2(0.0, s));
  vec4 sum = c + amount * ((c - right) + (c - left) + (c - up) + (c - down));
  gl_FragColor = vec4(sum.rgb, 1.0);
}
)";

// The red and green weights add up to more than one, so bright texels overshoot: white becomes
// (1.351, 1.203, 0.937), and the parts above 1 are cut when written to an ordinary colour buffer.
// A middle grey of 0.5 becomes about (0.676, 0.602, 0.469).
const char* const SEPIA = HEADER R"(
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  float r = 0.393 * c.r + 0.769 * c.g + 0.189 * c.b;
  float g = 0.349 * c.r + 0.686 * c.g + 0.168 * c.b;
  float b = 0.272 * c.r + 0.534 * c.g + 0.131 * c.b;
  gl_FragColor = vec4(r, g, b, c.a);
}
)";

// Turns the texture coordinate into a stage pixel row, counted from the edge where y is 0, and
// groups the rows into bands of `scale` pixels; bands with an even number are black. With scale 3,
// rows 0 to 2 are black, 3 to 5 show the picture and 6 to 8 are black again. The exact comparison
// with 0.0 works because floor leaves whole numbers.
const char* const SCANLINE = HEADER R"(
uniform vec2 uResolution;
uniform float scale;
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  float row = floor(vTexCoord.y * uResolution.y / scale);
  if (mod(row, 2.0) == 0.0) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
  } else {
    gl_FragColor = c;
  }
}
)";

// Alpha is carried over unchanged. A channel of 0.2 becomes 0.8, and a second pass of the same
// effect brings back 0.2.
const char* const INVERT = HEADER R"(
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  gl_FragColor = vec4(1.0 - c.r, 1.0 - c.g, 1.0 - c.b, c.a);
}
)";

// The matrices are filled column by column; at hue 0 their product is the
// identity.
const char* const HUE = HEADER R"(
uniform float hue;
const mat3 toYIQ = mat3(0.299, 0.587, 0.114, 0.595716, -0.274453, -0.321263, 0.211456, -0.522591, 0.311135);
const mat3 toRGB = mat3(1.0, 0.9563, 0.6210, 1.0, -0.2721, -0.6474, 1.0, -1.1070, 1.7046);
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  vec3 yiq = toYIQ * c.rgb;
  float h = atan(yiq.z, yiq.y) + hue;
  float chroma = sqrt(yiq.y * yiq.y + yiq.z * yiq.z);
  vec3 shifted = vec3(yiq.x, chroma * cos(h), chroma * sin(h));
  gl_FragColor = vec4(toRGB * shifted, 1.0);
}
)";

// The three weights add up to 1, so white and greys keep their level, while pure green becomes
// 0.587 and pure blue 0.114. CSB weighs the channels differently, so its saturation 0 gives
// another grey for the same colour.
const char* const GRAYSCALE = HEADER R"(
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  float gray = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  gl_FragColor = vec4(gray, gray, gray, 1.0);
}
)";

// Film grain: gradient noise over rotated, scaled coordinates, moving with
// the pass time; "colored" must be exactly 1.0 for three noise channels.
const char* const GRAIN = HEADER R"(
uniform vec2 uResolution;
uniform float uTime;
uniform float grainamount;
uniform float colored;
uniform float coloramount;
uniform float grainsize;
uniform float lumamount;

vec4 rnm(vec2 p) {
  float n = sin(dot(p + vec2(uTime, uTime), vec2(12.9898, 78.233))) * 43758.5453;
  return vec4(fract(n) * 2.0 - 1.0, fract(n * 1.2154) * 2.0 - 1.0, fract(n * 1.3453) * 2.0 - 1.0,
              fract(n * 1.3647) * 2.0 - 1.0);
}

float fade(float x) { return x * x * x * (x * (x * 6.0 - 15.0) + 10.0); }

float noise3(vec3 p) {
  const float unit = 1.0 / 256.0;
  const float halfUnit = 0.5 / 256.0;
  vec3 pi = unit * floor(p) + halfUnit;
  vec3 pf = fract(p);

  float perm00 = rnm(pi.xy).a;
  float n000 = dot(rnm(vec2(perm00, pi.z)).rgb * 4.0 - 1.0, pf);
  float n001 = dot(rnm(vec2(perm00, pi.z + unit)).rgb * 4.0 - 1.0, pf - vec3(0.0, 0.0, 1.0));

  float perm01 = rnm(pi.xy + vec2(0.0, unit)).a;
  float n010 = dot(rnm(vec2(perm01, pi.z)).rgb * 4.0 - 1.0, pf - vec3(0.0, 1.0, 0.0));
  float n011 = dot(rnm(vec2(perm01, pi.z + unit)).rgb * 4.0 - 1.0, pf - vec3(0.0, 1.0, 1.0));

  float perm10 = rnm(pi.xy + vec2(unit, 0.0)).a;
  float n100 = dot(rnm(vec2(perm10, pi.z)).rgb * 4.0 - 1.0, pf - vec3(1.0, 0.0, 0.0));
  float n101 = dot(rnm(vec2(perm10, pi.z + unit)).rgb * 4.0 - 1.0, pf - vec3(1.0, 0.0, 1.0));

  float perm11 = rnm(pi.xy + vec2(unit, unit)).a;
  float n110 = dot(rnm(vec2(perm11, pi.z)).rgb * 4.0 - 1.0, pf - vec3(1.0, 1.0, 0.0));
  float n111 = dot(rnm(vec2(perm11, pi.z + unit)).rgb * 4.0 - 1.0, pf - vec3(1.0, 1.0, 1.0));

  vec4 nx = mix(vec4(n000, n001, n010, n011), vec4(n100, n101, n110, n111), fade(pf.x));
  vec2 nxy = mix(nx.xy, nx.zw, fade(pf.y));
  return mix(nxy.x, nxy.y, fade(pf.z));
}

vec2 rot(vec2 p, float angle) {
  float aspect = uResolution.x / uResolution.y;
  float x = (2.0 * p.x - 1.0) * aspect;
  float y = 2.0 * p.y - 1.0;
  float rx = x * cos(angle) - y * sin(angle);
  float ry = y * cos(angle) + x * sin(angle);
  return vec2(rx / aspect * 0.5 + 0.5, ry * 0.5 + 0.5);
}

void main() {
  vec2 scale = vec2(uResolution.x / grainsize, uResolution.y / grainsize);
  vec3 noise = vec3(noise3(vec3(rot(vTexCoord, uTime + 1.425) * scale, 0.0)));
  if (colored == 1.0) {
    noise.g = mix(noise.r, noise3(vec3(rot(vTexCoord, uTime + 3.892) * scale, 1.0)), coloramount);
    noise.b = mix(noise.r, noise3(vec3(rot(vTexCoord, uTime + 5.835) * scale, 2.0)), coloramount);
  }
  vec3 c = texture2D(uImage0, vTexCoord).rgb;
  float luminance = mix(0.0, dot(c, vec3(0.299, 0.587, 0.114)), lumamount);
  float lum = smoothstep(0.2, 0.0, luminance) + luminance;
  noise = mix(noise, vec3(0.0), pow(lum, 4.0));
  gl_FragColor = vec4(c + noise * grainamount, 1.0);
}
)";

// The order of the steps matters: brightness scales the colour, saturation mixes it with its own
// grey, and contrast then moves it away from 0.5. Grey 0.6 at brightness 1.25 and contrast 2 goes
// to 0.75 and then 1.0; contrast first would give 0.7 and then 0.875. All three at 1.0 return the
// texel's colour, and contrast 0 gives flat grey.
const char* const CSB = HEADER R"(
uniform float contrast;
uniform float brightness;
uniform float saturation;
void main() {
  vec3 b = texture2D(uImage0, vTexCoord).rgb * brightness;
  float intensity = 0.2125 * b.r + 0.7154 * b.g + 0.0721 * b.b;
  vec3 s = mix(vec3(intensity, intensity, intensity), b, saturation);
  gl_FragColor = vec4(mix(vec3(0.5, 0.5, 0.5), s, contrast), 1.0);
}
)";

// Nine Gaussian taps along (dirx, diry), one step a pixel of the width.
const char* const BLUR = HEADER R"(
uniform vec2 uResolution;
uniform float radius;
uniform float dirx;
uniform float diry;
void main() {
  vec2 d = radius / uResolution.x * vec2(dirx, diry);
  vec4 sum = vec4(0.0);
  sum += texture2D(uImage0, vTexCoord - 4.0 * d) * 0.0162162162;
  sum += texture2D(uImage0, vTexCoord - 3.0 * d) * 0.0540540541;
  sum += texture2D(uImage0, vTexCoord - 2.0 * d) * 0.1216216216;
  sum += texture2D(uImage0, vTexCoord - 1.0 * d) * 0.1945945946;
  sum += texture2D(uImage0, vTexCoord) * 0.2270270270;
  sum += texture2D(uImage0, vTexCoord + 1.0 * d) * 0.1945945946;
  sum += texture2D(uImage0, vTexCoord + 2.0 * d) * 0.1216216216;
  sum += texture2D(uImage0, vTexCoord + 3.0 * d) * 0.0540540541;
  sum += texture2D(uImage0, vTexCoord + 4.0 * d) * 0.0162162162;
  gl_FragColor = vec4(sum.rgb, 1.0);
}
)";

// The sampleY index moves along x and the sampleX index along y; only the
// red of the unprocessed texel picks the multiplier.
const char* const BLOOM = HEADER R"(
uniform vec2 uResolution;
uniform float currPixelWeight;
uniform float neighborPixelWeight;
uniform float sampleX;
uniform float sampleY;
uniform float lowThreshold;
uniform float mediumThreshold;
uniform float lowMultiplier;
uniform float mediumMultiplier;
uniform float highMultiplier;
void main() {
  vec4 sum = vec4(0.0);
  int sx = int(sampleX);
  int sy = int(sampleY);
  for (int i = -sx; i < sx; i++) {
    for (int j = -sy; j < sy; j++) {
      sum += texture2D(uImage0, vTexCoord + vec2(float(j), float(i)) * neighborPixelWeight) * currPixelWeight;
    }
  }
  vec4 c = texture2D(uImage0, vTexCoord);
  float m = highMultiplier;
  if (c.r < lowThreshold) {
    m = lowMultiplier;
  } else if (c.r < mediumThreshold) {
    m = mediumMultiplier;
  }
  gl_FragColor = sum * sum * m + c;
}
)";

#undef HEADER

}  // namespace quorvel::graphics::shaders::programs
