// Timers on QTimer. A tick is queued only when the timer's last tick has been
// taken from the queue, so a slow step never builds a backlog.
#include <QCoreApplication>
#include <QTimer>
#include <cmath>

#include "platform/qt/qt_gadget_impl.h"

struct TTimer::TImpl {
  QTimer timer;
};

TTimer::~TTimer() = default;

void TTimer::Tick() {
  ++ticks;
  if (tickQueued) return;
  EmitFromToolkit(TEvent::Make(EVENT_TIMER_TICK, shared_from_this(), ticks, 0, 0, 0, event));
}

void TTimer::Stop() {
  if (impl) impl->timer.stop();
}

bool TTimer::Running() const {
  return impl && impl->timer.isActive();
}

TTimerRef CreateTimer(double hertz, TObjectRef extra) {
  auto timer = std::make_shared<TTimer>();
  timer->hertz = hertz;
  timer->event = std::move(extra);
  if (!QCoreApplication::instance() || !(hertz > 0)) return timer;
  timer->impl = std::make_unique<TTimer::TImpl>();
  timer->impl->timer.setTimerType(Qt::PreciseTimer);
  timer->impl->timer.setInterval(std::max(1, static_cast<int>(std::lround(1000.0 / hertz))));
  TTimer* raw = timer.get();
  QObject::connect(&timer->impl->timer, &QTimer::timeout, [raw] { raw->Tick(); });
  timer->impl->timer.start();
  return timer;
}
