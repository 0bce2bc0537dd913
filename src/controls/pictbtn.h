#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/bitmap.h"
#include "base/color.h"
#include "base/geometry.h"
#include "toolkit/canvas.h"
#include "toolkit/element.h"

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
// Presses, releases and clicks are reported through the element's handlers (on_mouse_down,
// on_mouse_up, on_mouse_move, on_click) only when the button accepts them: a disabled button
// reports nothing, so a window's press sound never plays for it.
//
// The button's own properties are getters named like the property and setters with a Set
// prefix; visibility and enabling are the element's (visible(), set_enabled()).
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
  int CaptionLeft() const { return caption_left_; }
  void SetCaptionLeft(int value);
  int CaptionTop() const { return caption_top_; }
  void SetCaptionTop(int value);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool value);
  bool Transparency() const { return transparency_; }
  void SetTransparency(bool value);
  TPicts PictType() const { return pict_type_; }
  void SetPictType(TPicts value);
  trombix::Color DisabledFont() const { return disabled_font_color_; }
  void SetDisabledFont(trombix::Color value);
  bool CaptionMove() const { return caption_move_; }
  void SetCaptionMove(bool value);
  bool AllowUp() const { return allow_up_; }
  void SetAllowUp(bool value);
  bool Down() const { return down_; }
  void SetDown(bool value);
  bool Snap() const { return snap_; }
  void SetSnap(bool value);
  const Bitmap& PictDown() const { return pict_down_; }
  void SetPictDown(const Bitmap& value);
  const Bitmap& PictUp() const { return pict_up_; }
  void SetPictUp(const Bitmap& value);
  std::uint8_t Group() const { return group_; }
  void SetGroup(std::uint8_t value);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  trombix::Color Color() const { return color_; }
  void SetColor(trombix::Color value);
  const trombix::Font& Font() const { return font_; }
  void SetFont(const trombix::Font& value);
  void set_enabled(bool enabled) override;

  // --- the toolkit's operations ---
  void paint(Canvas& canvas) override;
  bool opaque() const override;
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

  bool no_pictures() const { return pict_up_.empty() && pict_down_.empty(); }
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
  // The picture paint() shows: the pressed one or the other, whichever exists.
  const Bitmap& shown_picture() const;

  // Each field keeps its classic name in the comment beside it.
  bool show_accel_char_ = true;        // FAccel: ShowAccelChar
  bool down_ = false;                  // FDown: Down, the button is shown pressed
  bool transparency_ = false;          // FTrans: Transparency
  bool snap_ = false;                  // FRast: Snap
  bool down_after_release_ = false;    // FZ: the Down the next accepted release sets
  bool pointer_inside_ = false;        // FDrin: the pointer is inside the shape
  bool allow_up_ = false;              // FDesp: AllowUp
  bool click_pending_ = false;         // FYes: a click may be reported now
  bool caption_move_ = true;           // FMove: CaptionMove
  std::int32_t frame_left_ = 0;        // Fleft: x of the frame shown, in the strip
  std::int32_t frames_ = 1;            // FG: frames in a strip, 1 to 3
  std::int32_t ampersand_pos_ = 0;     // Fp: 1-based place of the first "&", 0 if none
  std::int32_t caption_left_ = -1000;  // FCaptLeft: CaptionLeft
  std::int32_t caption_top_ = -1000;   // FCaptTop: CaptionTop
  // FTc: the see-through colour, the top-left pixel of the strip in use (white without one).
  trombix::Color transparent_color_ = rgb(255, 255, 255);
  // FNot: DisabledFont, the caption's colour while disabled.
  trombix::Color disabled_font_color_ = rgb(128, 128, 128);
  Bitmap pict_down_;                        // FBu: PictDown
  Bitmap pict_up_;                          // FBo: PictUp
  TPicts pict_type_ = pbOne;                // FGlyph: PictType
  Rect caption_rect_;                       // FRect: where the caption is drawn
  std::uint32_t text_flags_ = kSingleLine;  // Flags: how the caption is drawn
  std::uint8_t group_ = 0;                  // FGrup: Group
  Point caption_pos_;                       // FTs: the caption's place, set by layoutcaption

  std::string caption_;
  trombix::Color color_ = rgb(240, 240, 240);
  trombix::Font font_;
  trombix::Font drawing_font_;  // what the caption is measured and drawn with
  bool loading_ = false;        // a window description is being applied
  bool resizing_ = false;
};

}  // namespace trombix
