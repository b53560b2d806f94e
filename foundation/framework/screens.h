// Screens of the game framework (title, menu, level, exit), which the game
// object switches between behind a fade to black; a rectangle type for
// centring things in a play area; and the fade itself. The program makes no
// screen of its own and starts no fade.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TScreen {
 public:
  std::string name;
  int32_t noKill = 0;       // 1: Kill is not called when the screen is left
  int32_t noLoad = 0;       // 1: Load is not called when it is entered
  int32_t noLoadStart = 0;  // 1: neither Load nor Start is called
  // The name the next screen is stored under in the game object's segments.
  std::string destinationGameSegmentName;

  virtual ~TScreen() = default;
  virtual int32_t Load() { return 0; }
  virtual int32_t Start() { return 0; }
  virtual int32_t PostFadeIn() { return 0; }
  virtual int32_t Logic() { return 0; }
  virtual int32_t Draw() { return 0; }
  virtual int32_t Kill() { return 0; }
};
using TScreenRef = std::shared_ptr<TScreen>;

// Reaching it ends the game loop.
class TExitScreen : public TScreen {};

class TGameArea {
 public:
  int32_t originX = 0, originY = 0, width = 0, height = 0;
  virtual ~TGameArea() = default;
  virtual TGameArea& MakeScreenArea(int32_t w, int32_t h);
  virtual TGameArea& Make(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual int32_t GetCenterX() const { return originX + width / 2; }
  virtual int32_t GetCenterY() const { return originY + height / 2; }
  // The top left that centres a w x h rectangle in the area.
  virtual void CenterRectangle(int32_t& x, int32_t& y, int32_t w, int32_t h) const;
};

// A fade to black (out) or from black (in), advanced once per logic tick.
class TGameFade {
 public:
  int32_t Length = 0;  // ticks
  float Counter = 0;
  int32_t Active = 0;
  int32_t Out = 1;
  float Ratio = 0;  // how much of the scene shows, 1 = all
  int32_t Done = 0;
  int32_t AllowAnim = 0;  // the screen's logic keeps running during the fade
  int32_t FadeInAborted = 0;
  float FadeCounterBeforeAbort = 0;
  int32_t SetToFullOnAbort = 1;

  virtual ~TGameFade() = default;
  // Starts a fade of the milliseconds (at least one tick long); 0 and no
  // change while one runs. The channel is not used.
  virtual int32_t Init(float milliseconds, int32_t out, int32_t channel, int32_t allowAnim,
                       int32_t startCounter);
  // Ends the fade; a fade-in tells the game object's current screen.
  virtual void Finish();
  // One tick; 1 when the fade finished with it.
  virtual int32_t Manage();
  virtual void CalcRatio();
  // Black at alpha 1 - Ratio over the screen matrix (the whole graphics
  // without one).
  virtual void Draw();
  // 1 once after the fade finished.
  virtual int32_t GetDone();
};
using TGameFadeRef = std::shared_ptr<TGameFade>;
