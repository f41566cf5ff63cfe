// Renderer: draws a display tree with OpenGL, GLSL 1.20 shaders and
// batched textured quads. Bitmaps draw their BitmapData; shapes and sprites
// draw their Graphics as geometry when it is filled rectangles, circles and
// cell grids (each pixel's coverage worked out as cairo's anti-aliasing
// gives it), else its raster; tilemaps draw their tiles from one sheet;
// alpha, colour transforms and colour-matrix filters combine down the tree.
// Blend modes use GL blend functions where those express the mode and a
// shader pass that reads the pixels beneath where they do not. It draws into
// the current framebuffer or into an off-screen image that is read back
// (render tests, screenshots, stage snapshots).
//
// Render targets: `renderToTexture` asked outside a render makes the next
// render draw the tree into that target instead of its framebuffer (the
// "back buffer": the window, or renderToImage's image); asked during a
// render (by a GLDrawable in the tree) it switches at once. Each render
// starts from the back buffer again once it has used the request, and ends
// with the back buffer bound. GLDrawables draw themselves with GL when the
// walk reaches them.
//
// Images: outside a render the renderer also draws a display object or an
// image into a BitmapData's texture, over what it holds, as BitmapData::draw
// does on the CPU; the image reads its pixels back only when the CPU asks.
//
// Depends on: libepoxy GL, the display list, GLTexture. Does not: make a GL
// context (a Window does). A Layer group is drawn as Normal here (its
// children blend with the stage directly). A scroll rectangle clips its
// object's subtree with the scissor test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/display/ColorAffine.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/ScrollClip.h"
#include "kit/gl/GLTexture.h"

namespace kit {

class Graphics;
class RenderTarget;
struct GraphicsFill;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to `background` (ARGB) and draws `root` with its own transform;
  // a tree that hides every pixel under an opaque cover is drawn without
  // the clear.
  void render(DisplayObject& root, int width, int height, uint32_t background);
  // The same drawn into an off-screen image of that size, read back. A text
  // error when the size is above the GL texture limit.
  BitmapDataPtr renderToImage(DisplayObject& root, int width, int height, uint32_t background);

  // The next render (or, during one, the rest of it) draws into `target`.
  static void renderToTexture(const std::shared_ptr<RenderTarget>& target);
  // Drops a request made outside a render; during one, the back buffer.
  static void renderToBackBuffer();
  // The renderer drawing now, or null.
  static Renderer* active() { return active_; }
  // During a render: draws what follows into `target` (null: the back
  // buffer), after drawing what is batched. A target without a framebuffer
  // is the back buffer.
  void switchTarget(const RenderTarget* target);
  // The size of the render in progress (or the last one).
  int width() const { return width_; }
  int height() const { return height_; }

  // Outside a render: draws `source` (its subtree; its own transform, alpha,
  // colour transform, blend mode, visibility and scroll rectangle are not
  // used, as BitmapData::draw does) through `matrix` into `image`, over what
  // it holds. False, with nothing drawn, when the GPU cannot: no context,
  // during a render, or an image that is empty, unreadable or larger than
  // the texture limit.
  bool drawIntoImage(BitmapData& image, DisplayObject& source, const Matrix& matrix);
  // The same for several sources, one after the other, in one pass (what
  // a later one hides of an earlier one is not drawn).
  bool drawIntoImage(BitmapData& image, std::span<DisplayObject* const> sources, const Matrix& matrix);
  // The same for an image, through `color` (a source that is not readable
  // draws nothing, as on the CPU; the image itself cannot be the source).
  bool drawIntoImage(BitmapData& image, BitmapData& source, const Matrix& matrix, const ColorAffine& color,
                     bool smoothing);
  // The renderer that draws into images: the last window's (each window
  // makes its GL context current for good); null without one.
  static Renderer* forImages() { return forImages_; }
  static void setForImages(Renderer* renderer) { forImages_ = renderer; }
  // How many of its shader programs the renderer has built: each is
  // compiled and linked when something first draws with it, since a
  // software driver keeps machine code for every program it links.
  int programsBuilt() const;

 private:
  // Vertex attribute slots, shared by the programs: the fast and fill
  // programs' colour takes the multiplier's, the fills' piece the offset's.
  enum Attribute : unsigned {
    POSITION = 0,
    TEXCOORD = 1,
    MULTIPLIER = 2,
    OFFSET = 3,
    KIND = 4,
    COLOR = MULTIPLIER,
    PIECE = OFFSET
  };
  // Quads per draw call: their vertices stay within 16-bit indices.
  static constexpr size_t QUADS_PER_DRAW = 1024;

  struct Program {
    // Its sources, kept until the program is first used (the fragment
    // source is put together for some).
    const char* vertexSource = nullptr;
    std::string fragmentSource;
    unsigned id = 0;
    // The pass whose viewport, row order and texture unit it was last
    // given (0: none yet).
    uint64_t pass = 0;
    int viewport = -1, flipY = -1, texture = -1, colorMatrix = -1, colorOffset = -1;
    int destination = -1, destinationSize = -1, mode = -1;
    // The cell grid's.
    int grid = -1, count = -1, sample = -1, stride = -1, imageSize = -1, color = -1;
    // The cell colours' first cell.
    int first = -1;
  };
  void setUp();
  // The colour chain `o` adds to its parent's: its colour transform and
  // alpha, then its filters.
  static ColorAffine chainOf(const DisplayObject& o, const ColorAffine& parent);
  // The fills' programs (in the fills' source), and the cells'.
  void setUpFills();
  void setUpCells();
  // The state every pass starts from: blending, the programs' viewport and
  // row order, nothing bound.
  void startPass();
  // Draws into `image` with `draw`, outside a render; `covers`, asked
  // first (with the pass's size and clip set), says whether the draw hides
  // every pixel the image holds.
  template <class Covers, class Draw>
  bool intoImage(BitmapData& image, Covers&& covers, Draw&& draw);
  // Draws an opaque image into another as a copy of texels where the draw
  // is one (a whole-pixel shift, nothing blended, no colour); false when it
  // is not or GL cannot copy.
  bool copyIntoImage(BitmapData& image, BitmapData& source, const Matrix& matrix, const ColorAffine& color,
                     bool smoothing);
  // Whether drawing `source` so is a copy of its texels.
  static bool copiesTexels(const BitmapData& source, const Matrix& m, const ColorAffine& color, BlendMode mode,
                           bool smoothing);
  // Copies the texels `m` shifts `source`'s onto, within `within` of the
  // width by height `target`; false when the source has no texture.
  bool copyTexels(BitmapData& source, GLTexture& target, int width, int height, const Matrix& m,
                  const PixelBox& within);
  // The target pixels that copy lands on (empty: none).
  static PixelBox copiedArea(const BitmapData& source, int width, int height, const Matrix& m, const PixelBox& within);
  // Keeps the sources `program` is built from on first use.
  static void describeProgram(Program& program, const char* vertexSource, std::string fragmentSource);
  // Compiles and links it; a text error when the driver refuses it.
  static void buildProgram(Program& program);
  // Puts `program` in use, built first if it is not yet, with the current
  // pass's viewport, row order and texture unit (and, for the plain
  // program, the batch's colour matrix) if it has not had them.
  void use(Program& program);
  void draw(DisplayObject& object, const Matrix& parent, const ColorAffine& parentColor, BlendMode mode);
  // What the object itself draws and its children, its matrix, colour and
  // mode already worked out.
  void drawContent(DisplayObject& object, const Matrix& m, const ColorAffine& color, BlendMode mode);
  // Sets the scissor test to `clip_` (none when it holds the whole render).
  void applyClip();
  // One textured quad: the texture part (u0, v0)-(u1, v1) over the local
  // rectangle (x, y, w, h). An `opaque` texture drawn with nothing that
  // lowers its alpha is drawn without blending: it hides what it covers.
  void quad(GLTexture& texture, const uint32_t* pixels, int pw, int ph, bool premultiplied, uint64_t version,
            bool smoothing, double x, double y, double w, double h, float u0, float v0, float u1, float v1,
            const Matrix& m, const ColorAffine& color, BlendMode mode, bool opaque = false);
  // An image drawn whole, as `quad` would (its fully transparent margins
  // left out where that changes no pixel).
  void wholeImage(BitmapData& image, bool smoothing, const Matrix& m, const ColorAffine& color, BlendMode mode);
  // Makes a GPU-only image's texture again from its source when a new
  // context lost it (with what the image knows of its opacity).
  void restoreTexture(BitmapData& image);
  // The same for an image's texture.
  void quad(BitmapData& image, bool smoothing, double x, double y, double w, double h, float u0, float v0, float u1,
            float v1, const Matrix& m, const ColorAffine& color, BlendMode mode);
  // Culling. The path to the last object drawn that hides the whole clip
  // under opaque pixels: in each container on it, its own drawing and the
  // children before `index` are hidden and not drawn.
  struct CoverStep {
    const DisplayObjectContainer* container;
    size_t index;
  };
  // Looks for that object under `object` (drawn as the walk draws it);
  // fills `cover_` and says whether it found one (the object itself, with
  // an empty path, or one under it).
  bool findCover(DisplayObject& object, const Matrix& m, bool asRoot);
  bool searchCover(DisplayObject& object, const Matrix& parent, const ColorAffine& parentColor, BlendMode mode,
                   bool asRoot, int& budget);
  // Whether `object`'s own drawing leaves no pixel of the clip showing
  // what lies beneath.
  bool hidesClip(DisplayObject& object, const Matrix& m, const ColorAffine& color);
  std::vector<CoverStep> cover_;
  size_t coverNext_ = 0;
  // What the opaque insides of one object's fills hide on screen (that
  // object is drawn later in the render than what it hides): per band of
  // `band` rows from `top`, the columns hidden on every row of it. An image
  // drawn on whole pixels before that object is drawn only where it shows.
  struct Occlusion {
    const DisplayObject* object = nullptr;
    // Whether the walk has reached the object: what follows is not hidden.
    bool passed = false;
    int top = 0, bottom = 0, band = 1;
    std::vector<std::vector<std::pair<int, int>>> spans;
  };
  Occlusion occlusion_;
  // Takes what `graphics`, drawn so, hides for the occlusion.
  void takeOcclusion(const DisplayObject& object, Graphics& graphics, const Matrix& m, const ColorAffine& color);
  // Draws an image as `quad` would, whole, only where the occlusion does
  // not hide it; false, with nothing drawn, when that cannot be done
  // exactly or would not leave anything out.
  bool drawUnoccluded(BitmapData& data, bool smoothing, const Matrix& m, const ColorAffine& color, BlendMode mode);

  // Scene images drawn since the current render began (or the last one
  // ended): an image, the version the draw left it at, and the sources
  // whose picture it holds whole (the first of them hid what the image
  // held before). The transitions draw their scene image right before the
  // frame's render, so those sources still look the same when it draws them.
  struct Capture {
    std::weak_ptr<const runtime::Object> image;
    uint64_t version;
    std::vector<std::weak_ptr<const runtime::Object>> sources;
    // Whether it is `image` at the version the draw left.
    bool holds(const BitmapData& image) const;
  };
  std::vector<Capture> captures_;
  // The containers the cover search is inside: each with the child it
  // looks at, its matrix, colour chain and blend mode.
  struct SearchStep {
    const DisplayObjectContainer* container;
    size_t index;
    Matrix m;
    ColorAffine color;
    BlendMode mode;
  };
  std::vector<SearchStep> searchPath_;
  // A grid of cells that meet inside pixels, taken as the cover because
  // what lies beneath it on screen is its own image's picture: it lays its
  // cells over that image instead of over the framebuffer.
  const GraphicsFill* coverCells_ = nullptr;
  // Whether a grid of cells drawn with `m` over what the searched path
  // leaves beneath it shows only its own image's picture there.
  bool cellsOverCapture(const GraphicsFill& cells, const Matrix& m, const PixelBox& clip);

  // The fills of `graphics` as geometry; false (nothing drawn) when they
  // cannot be, or not exactly under this transform, colour or mode.
  bool drawFills(Graphics& graphics, const Matrix& m, const ColorAffine& color, BlendMode mode);
  void drawCells(const GraphicsFill& cells, const Matrix& m, const ColorAffine& color);
  // A grid of cells as the render draws it: its corner and cell size in
  // device pixels, and the device pixels it spans within the clip.
  struct CellGrid {
    const GraphicsFill& cells;
    BitmapData& image;
    double x, y, cw, ch;
    PixelBox area;
  };
  void useCellUniforms(const Program& program, const CellGrid& grid, bool bound, const float multiplier[4]);
  // Works out the colour of each cell over the grid's area into one texel
  // each and stretches those over the area with the quads' program; false,
  // with nothing drawn, when GL cannot.
  bool stretchCellColours(const CellGrid& grid, const float multiplier[4]);
  // One quad of the fills' program over device pixels [x0, x1) x [y0, y1).
  void shapeQuad(int x0, int y0, int x1, int y1, const uint16_t color[4], const float piece[4], const float kind[2],
                 const Matrix& toTexture);
  void flushShapes();
  void useColorMatrix(const ColorAffine& color);
  void setBlend(BlendMode mode);
  void drawThroughDestination(BlendMode mode, const Matrix& m, double x, double y, double w, double h);
  void flush();
  // Puts a batch's vertices into the vertex buffer (bound, with the
  // index buffer).
  void streamVertices(const void* data, size_t bytes);
  // Counts quads drawn; once a batch's worth is waiting, hands them to
  // the driver.
  void drawn(size_t quads);
  // Binds the renderer's own programs, blending and buffers again after a
  // GLDrawable drew with GL.
  void resume();

  static inline Renderer* active_ = nullptr;
  static inline Renderer* forImages_ = nullptr;
  static inline std::shared_ptr<RenderTarget> requested_;
  int backBuffer_ = 0;

  // solid_: the fast program's colour alone, for fills of one colour.
  Program fast_, plain_, blended_, shapes_, solid_;
  // The cells' programs, by whether cells meet inside pixels across (1)
  // and down (2), and whether they lay themselves over their own image
  // rather than over what the framebuffer holds (4).
  std::array<Program, 8> cells_;
  // The cells' colours, one texel a cell: the program, the texture and
  // its size.
  Program cellColours_;
  GLTexture cellColourTexture_;
  int colourWidth_ = 0, colourHeight_ = 0;
  // The pass being drawn, counted from 1: a program used in it for the
  // first time takes the pass's uniforms then.
  uint64_t pass_ = 0;
  // Whether the pass used a mode that lowers alpha (erase, alpha).
  bool loweredAlpha_ = false;
  // Drawing into an image: rows from the top, as textures hold images;
  // the image and its texture.
  bool imageRows_ = false;
  BitmapData* target_ = nullptr;
  GLTexture* targetTexture_ = nullptr;
  bool fastProgram_ = false;
  unsigned vbo_ = 0, indexBuffer_ = 0, destinationTexture_ = 0;
  // The vertex buffer's size in bytes, and the quads drawn since the
  // driver was last handed what is waiting.
  size_t vertexCapacity_ = 0, quadsUnflushed_ = 0;
  int destinationWidth_ = 0, destinationHeight_ = 0;
  int width_ = 0, height_ = 0;
  // The device pixels the walk may draw on now.
  PixelBox clip_;
  // The batch's corners, four per quad: the fast program's (position,
  // texture point, premultiplied colour) or the others' (with the colour
  // transform's multipliers and offsets). One of them is empty.
  struct FastVertex {
    float x, y, u, v;
    uint16_t color[4];
  };
  struct FullVertex {
    float x, y, u, v;
    float multiplier[4], offset[4];
  };
  std::vector<FastVertex> fastVertices_;
  std::vector<FullVertex> fullVertices_;
  // The fills' corners: position, texture point, premultiplied colour, the
  // piece (a rectangle's corners, or a circle's centre and radius, in
  // device pixels) and its kind (rectangle or circle; no image, an image
  // with nothing outside it, a tiled image).
  struct ShapeVertex {
    float x, y, u, v;
    uint16_t color[4];
    float piece[4];
    float kind[2];
  };
  std::vector<ShapeVertex> shapeVertices_;
  GLTexture* bound_ = nullptr;
  bool boundSmoothing_ = false;
  // Whether a quad of the batch needs that sampling (the others so far
  // take either).
  bool samplingSettled_ = false;
  // The batch is of opaque quads, drawn without blending.
  bool opaqueBatch_ = false;
  BlendMode blend_ = BlendMode::Normal;
  // The colour matrix the batch is drawn with (the uniform).
  ColorAffine matrix_;
  bool matrixIdentity_ = true;
};

}  // namespace kit
