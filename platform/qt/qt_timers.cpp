// Timers on a single-shot QTimer re-armed against a clock, so a rate such as
// 60 per second keeps its average instead of rounding every interval to whole
// milliseconds. A tick is queued only when the timer's last tick has been
// taken from the queue, so a slow step never builds a backlog.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>

#include "platform/qt/qt_gadget_impl.h"

struct TTimer::TImpl {
  QTimer timer;
  QElapsedTimer clock;
  int64_t period = 0;  // ticks scheduled since the start
  bool running = false;

  // Milliseconds until tick `period + 1` is due; a timer that fell behind by
  // more than a tick starts counting afresh from now.
  int NextInterval(double hertz) {
    double interval = 1000.0 / hertz;
    double elapsed = static_cast<double>(clock.elapsed());
    double due = (period + 1) * interval;
    if (elapsed - due > interval) {
      period = static_cast<int64_t>(elapsed / interval);
      due = (period + 1) * interval;
    }
    return std::max(0, static_cast<int>(std::lround(due - elapsed)));
  }
};

TTimer::~TTimer() = default;

void TTimer::Tick() {
  ++ticks;
  if (tickQueued) return;
  EmitFromToolkit(TEvent::Make(EVENT_TIMER_TICK, shared_from_this(), ticks, 0, 0, 0, event));
}

void TTimer::Stop() {
  if (!impl) return;
  impl->running = false;
  impl->timer.stop();
}

void TTimer::Start() {
  if (!impl || impl->running) return;
  impl->running = true;
  impl->period = 0;
  impl->clock.restart();
  impl->timer.start(impl->NextInterval(hertz));
}

bool TTimer::Running() const {
  return impl && impl->running;
}

TTimerRef CreateTimer(double hertz, TObjectRef extra) {
  auto timer = std::make_shared<TTimer>();
  timer->hertz = hertz;
  timer->event = std::move(extra);
  if (!QCoreApplication::instance() || !(hertz > 0) || hertz > 1000) return timer;
  timer->impl = std::make_unique<TTimer::TImpl>();
  TTimer::TImpl* im = timer->impl.get();
  im->timer.setTimerType(Qt::PreciseTimer);
  im->timer.setSingleShot(true);
  im->clock.start();
  im->running = true;
  TTimer* raw = timer.get();
  QObject::connect(&im->timer, &QTimer::timeout, [raw, im] {
    ++im->period;
    if (im->running) im->timer.start(im->NextInterval(raw->hertz));
    raw->Tick();
  });
  im->timer.start(im->NextInterval(hertz));
  return timer;
}
