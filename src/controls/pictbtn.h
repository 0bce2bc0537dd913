#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/bitmap.h"
#include "toolkit/canvas.h"
#include "base/color.h"
#include "toolkit/element.h"
#include "base/geometry.h"

namespace trombix {

// How the frames of a picture strip are used (frame i starts at x = i * button width):
//   pbOne         one frame for every state
//   pbOver        normal (also disabled), pointer over the button
//   pbNotEnabled  normal (also with the pointer over it), disabled
//   pbAll         normal, pointer over the button, disabled
enum TPicts { pbOne, pbOver, pbNotEnabled, pbAll };

// The picture button of every window: it draws one of two picture strips (up and down), each
// with one to three frames side by side, and an optional one-line caption with an accelerator.
// It can be a push button, latch (Snap), or form an exclusive group with the other buttons of
// the same window and Group number (AllowUp lets a grouped button be raised again by a click).
// With Transparency the colour of the strip's top-left pixel is see-through and does not take
// the pointer.
//
// Presses, releases and clicks are reported only when the button accepts them: a disabled
// button reports nothing, so a window's press sound never plays for it.
//
// Properties are getters named like the property and setters with a Set prefix.
class TPictBtn : public Element {
 public:
  using ButtonHandler = Element::ButtonHandler;
  using MoveHandler = Element::MoveHandler;

  // A window description: the properties it sets, applied by apply() in their published order
  // (so Down comes before Snap), followed by Loaded(). Unset fields keep their value.
  struct Props {
    // Position, size and pointer shape come first, as a description lists them.
    std::optional<Rect> bounds;
    std::optional<CursorShape> cursor;
    std::optional<int> CaptionLeft;
    std::optional<int> CaptionTop;
    std::optional<bool> ShowAccelChar;
    std::optional<bool> Transparency;
    std::optional<TPicts> PictType;
    std::optional<trombix::Color> DisabledFont;
    std::optional<bool> CaptionMove;
    std::optional<bool> AllowUp;
    std::optional<bool> Down;
    std::optional<bool> Snap;
    std::optional<Bitmap> PictDown;
    std::optional<Bitmap> PictUp;
    std::optional<std::uint8_t> Group;
    MoveHandler OnMouseMove;
    ButtonHandler OnMouseDown;
    ButtonHandler OnMouseUp;
    std::function<void()> OnClick;
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<std::string> Caption;
    std::optional<trombix::Color> Color;
    std::optional<trombix::Font> Font;
  };

  explicit TPictBtn(Element& parent);
  ~TPictBtn() override;

  // Applies a window description in order, then runs Loaded().
  void apply(const Props& props);
  // The description has been read: take over the font and size to the pictures.
  void Loaded();

  // --- properties ---
  int CaptionLeft() const { return FCaptLeft; }
  void SetCaptionLeft(int value);
  int CaptionTop() const { return FCaptTop; }
  void SetCaptionTop(int value);
  bool ShowAccelChar() const { return FAccel; }
  void SetShowAccelChar(bool value);
  bool Transparency() const { return FTrans; }
  void SetTransparency(bool value);
  TPicts PictType() const { return FGlyph; }
  void SetPictType(TPicts value);
  trombix::Color DisabledFont() const { return FNot; }
  void SetDisabledFont(trombix::Color value);
  bool CaptionMove() const { return FMove; }
  void SetCaptionMove(bool value);
  bool AllowUp() const { return FDesp; }
  void SetAllowUp(bool value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool Snap() const { return FRast; }
  void SetSnap(bool value);
  const Bitmap& PictDown() const { return FBu; }
  void SetPictDown(const Bitmap& value);
  const Bitmap& PictUp() const { return FBo; }
  void SetPictUp(const Bitmap& value);
  std::uint8_t Group() const { return FGrup; }
  void SetGroup(std::uint8_t value);

  // The toolkit's own properties, under the same style of names.
  bool Visible() const { return visible(); }
  void SetVisible(bool value) { set_visible(value); }
  bool Enabled() const { return enabled(); }
  void SetEnabled(bool value) { set_enabled(value); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  trombix::Color Color() const { return color_; }
  void SetColor(trombix::Color value);
  const trombix::Font& Font() const { return font_; }
  void SetFont(const trombix::Font& value);
  void set_enabled(bool enabled) override;

  // --- events (coordinates relative to the button) ---
  ButtonHandler OnMouseDown;
  ButtonHandler OnMouseUp;
  MoveHandler OnMouseMove;
  std::function<void()> OnClick;

  // --- the toolkit's operations ---
  void paint(Canvas& canvas) override;
  bool opaque() const override { return !FTrans; }
  void mouse_down(MouseButton button, ShiftState shift, Point local) override;
  void mouse_move(ShiftState shift, Point local) override;
  void mouse_up(MouseButton button, ShiftState shift, Point local) override;
  void mouse_leave() override;
  void click() override { Click(); }
  bool dialog_char(char32_t ch) override;

 protected:
  void resized() override { Resize(); }

 private:
  // Text drawing flags of the caption.
  static constexpr std::uint32_t kSingleLine = 0x20;
  static constexpr std::uint32_t kNoPrefix = 0x800;

  bool no_pictures() const { return FBo.empty() && FBu.empty(); }
  // Whether the pointer at (x, y) counts as inside the button's shape.
  bool inside_at(int x, int y) const;

  std::optional<trombix::Color> pixelat(int x, int y) const;
  bool hitat(int x, int y) const;
  void pickframe();
  void applydown(bool v);
  void releasegroup();
  void setinside(bool v);
  void Resize();
  void sizefrom(const Bitmap& p);
  void layoutcaption();
  void drawcaption(Canvas& canvas, Rect r);
  void Click();

  bool FAccel = true;
  bool FDown = false;
  bool FTrans = false;
  bool FRast = false;
  bool FZ = false;
  bool FDrin = false;
  bool FDesp = false;
  bool FYes = false;
  bool FMove = true;
  std::int32_t Fleft = 0;
  std::int32_t FG = 1;
  std::int32_t Fp = 0;
  std::int32_t FCaptLeft = -1000;
  std::int32_t FCaptTop = -1000;
  trombix::Color FTc = rgb(255, 255, 255);
  trombix::Color FNot = rgb(128, 128, 128);
  Bitmap FBu;
  Bitmap FBo;
  TPicts FGlyph = pbOne;
  Rect FRect;
  std::uint32_t Flags = kSingleLine;
  std::uint8_t FGrup = 0;
  Point FTs;

  std::string caption_;
  trombix::Color color_ = rgb(240, 240, 240);
  trombix::Font font_;
  trombix::Font drawing_font_;  // what the caption is measured and drawn with
  bool loading_ = false;        // a window description is being applied
  bool resizing_ = false;
};

}  // namespace trombix
