// Mouse and keyboard state of one logic step. The event loop records every
// key, character and mouse event here (the Input... rules below); the logic
// step that follows reads it and clears the hits when it ends, so a hit is
// seen by exactly one step. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class TGadget;

class TMousePointer {
 public:
  int32_t Active = 1;
  int32_t x = 0, y = 0;            // client pixels of the window
  int32_t z = 0;                   // wheel: sum of deltas seen by the framework's pump
  float xP = 0.0f, yP = 0.0f;      // drawing space; the event loop writes canvas-view space
  int32_t b1 = 0, b2 = 0, b3 = 0;  // 1 while left, right, middle is held
  int32_t mb = 0;                  // b1 + b2 + b3 at the last CalcButtonTotals
  int32_t h1 = 0, h2 = 0, h3 = 0;  // presses since the last ClearMouseHit
  int32_t mh = 0;                  // h1 + h2 + h3 at the last CalcButtonTotals
  int32_t offsetx = 0, offsety = 0;
  void (*ParticleFunc)() = nullptr;

  void On() { Active = 1; }
  void Off() { Active = 0; }
  // The framework's game loop: xP, yP = x, y in drawing space - through the
  // screen projection when one is set over a current graphics, else the
  // client area pixel for pixel. 0 while tracking is off.
  int32_t Manage();
  // Puts the pointer at (x, y) of drawing space: xP, yP, then x, y in the
  // client area (the inverse projection, truncated) and the system pointer.
  void SetPosition(int32_t x, int32_t y);
  // x, y from the system pointer, relative to the client area of
  // PointerClientArea; unchanged when the pointer cannot be read.
  void UpdateCoords();
  // UpdateCoords unless the game runs full screen, then one point in the
  // current colour at x, y when tracking is on and this is no release build.
  void Draw();
  void ClearButtons();
  void ClearMouseHit();
  int32_t GetMb() const { return mb; }
  // The total as it was; with clear, the hits are cleared too.
  int32_t GetMh(int32_t clear);
  void CalcButtonTotals();
};

extern TMousePointer Mouse;
// The gadget whose client area Mouse.x, y count in (the framework's game
// window); without one, the desktop.
extern std::weak_ptr<TGadget> PointerClientArea;

// Indexed by Windows virtual-key code.
extern std::array<int32_t, 256> KeyHitCounts;
extern std::array<int32_t, 256> KeyDownFlags;
// A ring of typed UTF-16 code units: head counts characters read, tail
// characters written; the slot of count c is c mod 256.
extern std::array<int32_t, 256> CharQueue;
extern int32_t CharQueueHead;
extern int32_t CharQueueTail;
// Always 0 here: only the self-drawn message box would answer key queries
// from the platform's own keyboard state, and the program never shows it.
extern int32_t PlatformInputMode;
// Esc and Enter as the application's logic step samples them once, before
// the tools run (each hit is seen by one step).
extern int32_t EscapeKeyHit;
extern int32_t EnterKeyHit;

// ---- update rules, applied per event by the event loop ----
// Key codes outside 0..255 are ignored. A press also keeps the Shift, Ctrl
// and Alt held at that moment for its hit (KeyHitModifiersBuffered).
void InputKeyDown(int32_t key);
// A key that went down where it is no shortcut (typing in a text field):
// held from now on, without a hit.
void InputKeyHeld(int32_t key);
// A Shift, Ctrl or Alt held with no key event to tell its side (see
// InputEventModifiers) is let go by the release of either of its keys,
// unless the window system still holds it: then the other key is held.
void InputKeyUp(int32_t key);
// Dropped when 256 characters are already waiting.
void InputCharacter(int32_t code);
// 1 left, 2 right, 3 middle; other buttons are ignored. A press clears the
// hits of all buttons first, so afterwards exactly one shows a hit of 1.
void InputMouseDown(int32_t button);
void InputMouseUp(int32_t button);
// The Shift, Ctrl and Alt (MODIFIER_ bits) the window system says are held
// with one of its pointer events or typed characters become the held state:
// a modifier whose key event went to another program, or never came after a
// grab, is set or let go (on both sides). One set so shows on the left side
// and is let go when either of its keys comes up, since the event cannot
// tell which one is held. Applied before the event itself.
void InputEventModifiers(int32_t mods);
// The same for a key event, applied before its InputKeyDown, InputKeyHeld or
// InputKeyUp. For a Shift, Ctrl or Alt key's own event mods is the state
// before it: its modifier not held then means no other key of it is down; a
// press that repeats the key tells that the key standing in for the held
// modifier is this one.
void InputKeyEventModifiers(int32_t key, bool down, int32_t mods, bool autoRepeat);
// Sets x, y and xP, yP to the client position; the program's event loop then
// replaces xP, yP by the canvas-view position.
void InputMouseMove(int32_t x, int32_t y);
void InputMouseWheel(int32_t delta);

// ---- queries of the logic step ----
// 1 when the key was hit (any number of times) since its counter was last
// cleared; consumes all of those hits.
int32_t KeyHitBuffered(int32_t key);
int32_t KeyDownBuffered(int32_t key);
// The Shift, Ctrl and Alt (MODIFIER_ bits) held now, on either side.
int32_t HeldModifiers();
// The Shift, Ctrl and Alt (MODIFIER_ bits) held when the key's pending hit
// was made (its last press); 0 without a pending hit. A chord pressed and
// let go before the logic step reads it still counts as a chord.
int32_t KeyHitModifiersBuffered(int32_t key);
// The next typed character, 0 when none waits.
int32_t GetCharBuffered();
// 1 when some key's counter is exactly 1; clears nothing.
int32_t AnyKeyHitBuffered();
// The smallest key code whose counter is exactly 1, else -1; clears nothing.
int32_t FirstKeyHitBuffered();
// Called by the logic step after every step.
void ClearKeyHitsBuffered();
// Hits, held flags and the character queue all cleared, except that a Shift,
// Ctrl or Alt the window system still reports held stays down (on the side
// it was down on; when that is not known, as a pointer press sets it): no
// key event would set it again while the key stays held.
void FlushKeysBuffered();
// Mouse.ClearButtons(): a handled click is not seen again.
void FlushMouse();
void FlushInput();
