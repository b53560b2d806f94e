#include "foundation/input_state.h"

#include "foundation/framework/screen_matrix.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/events.h"
#include "platform/gui_windows.h"

TMousePointer Mouse;
std::weak_ptr<TGadget> PointerClientArea;
std::array<int32_t, 256> KeyHitCounts{};
std::array<int32_t, 256> KeyDownFlags{};
std::array<int32_t, 256> CharQueue{};
int32_t CharQueueHead = 0;
int32_t CharQueueTail = 0;
int32_t PlatformInputMode = 0;
int32_t EscapeKeyHit = 0;
int32_t EnterKeyHit = 0;

namespace {

// Indexed like KeyHitCounts: the modifiers held at each key's last press.
std::array<int32_t, 256> KeyHitModifiers{};

struct TModifierKeys {
  int32_t bit, left, right;
};
constexpr TModifierKeys ModifierKeys[] = {
    {MODIFIER_SHIFT, 160, 161}, {MODIFIER_CONTROL, 162, 163}, {MODIFIER_ALT, 164, 165}};

// The modifiers known held with no key event to say on which side: their
// left flag stands in for whichever key it is.
int32_t HeldWithoutKey = 0;

bool IsKeyCode(int32_t key) {
  return key >= 0 && key < 256;
}

const TModifierKeys* ModifierOfKey(int32_t key) {
  for (const TModifierKeys& m : ModifierKeys)
    if (key == m.left || key == m.right) return &m;
  return nullptr;
}

// Whether the left flag of the modifier only stands in for a held key whose
// press no event told of. Anything that set the flags since (a key event, a
// reset) ends it.
bool StandsIn(const TModifierKeys& m) {
  return (HeldWithoutKey & m.bit) && KeyDownFlags[m.left] && !KeyDownFlags[m.right];
}

void HoldWithoutKey(const TModifierKeys& m) {
  KeyDownFlags[m.left] = 1;
  HeldWithoutKey |= m.bit;
}

// The window system says whether the modifier is held: if not, both its
// keys are up; if so and no key event told which key, one stands in.
void TakeModifier(const TModifierKeys& m, bool held) {
  if (!held) {
    KeyDownFlags[m.left] = KeyDownFlags[m.right] = 0;
    HeldWithoutKey &= ~m.bit;
  } else if (!KeyDownFlags[m.left] && !KeyDownFlags[m.right]) {
    HoldWithoutKey(m);
  }
}

// Desktop position of the client area's top-left pixel; the desktop's own
// origin without a client area. False while the area's control is gone.
bool ClientAreaOrigin(int32_t& x, int32_t& y) {
  x = y = 0;
  const std::weak_ptr<TGadget> none;
  const bool neverSet =
      !PointerClientArea.owner_before(none) && !none.owner_before(PointerClientArea);
  if (neverSet) return true;
  const std::shared_ptr<TGadget> area = PointerClientArea.lock();
  return area && GetClientOrigin(area.get(), x, y);
}

// The projection's size over the current graphics' size, when a projection
// applies.
bool ProjectionScale(float& width, float& height, float& graphicsWidth, float& graphicsHeight) {
  if (!ProjectionMatrix || GraphicsWidth() <= 0 || GraphicsHeight() <= 0) return false;
  width = ProjectionMatrix->width, height = ProjectionMatrix->height;
  graphicsWidth = static_cast<float>(GraphicsWidth());
  graphicsHeight = static_cast<float>(GraphicsHeight());
  return true;
}

int32_t ClientPixel(float v) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t TMousePointer::Manage() {
  if (Active == 0) return 0;
  float pw = 0, ph = 0, gw = 0, gh = 0;
  if (ProjectionScale(pw, ph, gw, gh)) {
    xP = static_cast<float>(x) * pw / gw;
    yP = static_cast<float>(y) * ph / gh;
  } else {
    xP = static_cast<float>(x);
    yP = static_cast<float>(y);
  }
  return 1;
}

void TMousePointer::SetPosition(int32_t px, int32_t py) {
  xP = static_cast<float>(px);
  yP = static_cast<float>(py);
  float pw = 0, ph = 0, gw = 0, gh = 0;
  if (ProjectionScale(pw, ph, gw, gh) && pw > 0 && ph > 0) {
    x = ClientPixel(static_cast<float>(px) * gw / pw);
    y = ClientPixel(static_cast<float>(py) * gh / ph);
  } else {
    x = px;
    y = py;
  }
  int32_t ox = 0, oy = 0;
  if (ClientAreaOrigin(ox, oy)) MovePointer(ox + x, oy + y);
}

void TMousePointer::UpdateCoords() {
  int32_t sx = 0, sy = 0, ox = 0, oy = 0;
  if (!GetPointerPosition(sx, sy)) return;
  if (GameCustom && GameCustom->WindowHandle) GameCustom->SetClientCoords();
  if (!ClientAreaOrigin(ox, oy)) return;
  x = sx - ox;
  y = sy - oy;
}

void TMousePointer::Draw() {
  if (!GameCustom || GameCustom->fullScreen != 1) UpdateCoords();
  if (Active != 0 && ReleaseMode == 0) DrawPlot(static_cast<float>(x), static_cast<float>(y));
}

void TMousePointer::ClearButtons() {
  b1 = b2 = b3 = mb = 0;
  ClearMouseHit();
}

void TMousePointer::ClearMouseHit() {
  h1 = h2 = h3 = mh = 0;
}

int32_t TMousePointer::GetMh(int32_t clear) {
  const int32_t total = mh;
  if (clear != 0) ClearMouseHit();
  return total;
}

void TMousePointer::CalcButtonTotals() {
  mb = b1 + b2 + b3;
  mh = h1 + h2 + h3;
}

void InputKeyHeld(int32_t key) {
  if (!IsKeyCode(key)) return;
  if (const TModifierKeys* m = ModifierOfKey(key)) {
    // A key that goes down was not the one held before: that is the other.
    if (StandsIn(*m)) KeyDownFlags[m->left] = KeyDownFlags[m->right] = 1;
    HeldWithoutKey &= ~m->bit;
  }
  KeyDownFlags[key] = 1;
}

void InputKeyDown(int32_t key) {
  if (!IsKeyCode(key)) return;
  InputKeyHeld(key);
  KeyHitCounts[key] += 1;
  KeyHitModifiers[key] = HeldModifiers();
}

void InputKeyUp(int32_t key) {
  if (!IsKeyCode(key)) return;
  if (const TModifierKeys* m = ModifierOfKey(key)) {
    // Either key let go may be the one held without a key event: when the
    // window system still holds the modifier, the other one is.
    if (StandsIn(*m)) {
      KeyDownFlags[m->left] = 0;
      if (QueryKeyboardModifiers() & m->bit) KeyDownFlags[key == m->left ? m->right : m->left] = 1;
    }
    HeldWithoutKey &= ~m->bit;
  }
  KeyDownFlags[key] = 0;
}

void InputCharacter(int32_t code) {
  if (CharQueueTail - CharQueueHead > 255) return;
  CharQueue[static_cast<uint32_t>(CharQueueTail) % 256] = code;
  CharQueueTail += 1;
}

void InputMouseDown(int32_t button) {
  if (button < 1 || button > 3) return;
  Mouse.ClearMouseHit();
  if (button == 1) {
    Mouse.b1 = 1;
    Mouse.h1 += 1;
  } else if (button == 2) {
    Mouse.b2 = 1;
    Mouse.h2 += 1;
  } else {
    Mouse.b3 = 1;
    Mouse.h3 += 1;
  }
  Mouse.CalcButtonTotals();
}

void InputMouseUp(int32_t button) {
  if (button == 1) {
    Mouse.b1 = 0;
  } else if (button == 2) {
    Mouse.b2 = 0;
  } else if (button == 3) {
    Mouse.b3 = 0;
  } else {
    return;
  }
  Mouse.CalcButtonTotals();
}

void InputEventModifiers(int32_t mods) {
  for (const TModifierKeys& m : ModifierKeys) TakeModifier(m, (mods & m.bit) != 0);
}

void InputKeyEventModifiers(int32_t key, bool down, int32_t mods, bool autoRepeat) {
  const TModifierKeys* own = ModifierOfKey(key);
  for (const TModifierKeys& m : ModifierKeys) {
    const bool held = (mods & m.bit) != 0;
    if (&m == own && held && down && autoRepeat) {
      // The key that repeats is the one that was held, whichever key stood
      // in for it.
      if (StandsIn(m)) KeyDownFlags[m.left] = 0;
      HeldWithoutKey &= ~m.bit;
    } else {
      TakeModifier(m, held);
    }
  }
}

void InputMouseMove(int32_t x, int32_t y) {
  Mouse.x = x;
  Mouse.y = y;
  Mouse.xP = static_cast<float>(x);
  Mouse.yP = static_cast<float>(y);
}

void InputMouseWheel(int32_t delta) {
  Mouse.z += delta;
}

int32_t KeyHitBuffered(int32_t key) {
  if (!IsKeyCode(key) || KeyHitCounts[key] == 0) return 0;
  KeyHitCounts[key] = 0;
  return 1;
}

int32_t KeyDownBuffered(int32_t key) {
  return IsKeyCode(key) ? KeyDownFlags[key] : 0;
}

int32_t HeldModifiers() {
  int32_t held = 0;
  for (const TModifierKeys& m : ModifierKeys)
    if (KeyDownFlags[m.left] || KeyDownFlags[m.right]) held |= m.bit;
  return held;
}

int32_t KeyHitModifiersBuffered(int32_t key) {
  return IsKeyCode(key) && KeyHitCounts[key] != 0 ? KeyHitModifiers[key] : 0;
}

int32_t GetCharBuffered() {
  if (CharQueueHead == CharQueueTail) return 0;
  const int32_t c = CharQueue[static_cast<uint32_t>(CharQueueHead) % 256];
  CharQueueHead += 1;
  return c;
}

int32_t AnyKeyHitBuffered() {
  return FirstKeyHitBuffered() >= 0 ? 1 : 0;
}

int32_t FirstKeyHitBuffered() {
  for (int32_t k = 0; k < 256; ++k) {
    if (KeyHitCounts[k] == 1) return k;
  }
  return -1;
}

void ClearKeyHitsBuffered() {
  KeyHitCounts.fill(0);
}

void FlushKeysBuffered() {
  const int32_t held = QueryKeyboardModifiers();
  const std::array<int32_t, 256> wasDown = KeyDownFlags;
  int32_t withoutKey = 0;
  for (const TModifierKeys& m : ModifierKeys)
    if (StandsIn(m) || (!wasDown[m.left] && !wasDown[m.right])) withoutKey |= m.bit;
  KeyHitCounts.fill(0);
  KeyDownFlags.fill(0);
  HeldWithoutKey = 0;
  for (const TModifierKeys& m : ModifierKeys) {
    if ((held & m.bit) == 0) continue;
    if (withoutKey & m.bit) {
      HoldWithoutKey(m);
    } else {
      KeyDownFlags[m.right] = wasDown[m.right];
      KeyDownFlags[m.left] = wasDown[m.left];
    }
  }
  CharQueueHead = 0;
  CharQueueTail = 0;
}

void FlushMouse() {
  Mouse.ClearButtons();
}

// The platform keeps no polled mouse state of its own to flush.
void FlushInput() {
  FlushKeysBuffered();
}
