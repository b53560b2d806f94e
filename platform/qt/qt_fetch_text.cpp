// FetchText on QtNetwork: one GET in a local event loop, under a time limit
// and a size limit.
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/events.h"
#include "platform/fetch_text.h"
#include "platform/gui_application.h"

namespace {

bool LoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

bool Fetchable(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && LoopbackHost(url.host());
}

// The toolkit emits nothing while the reply is awaited.
class TModalWait {
 public:
  TModalWait() { ++ModalDepth; }
  ~TModalWait() { --ModalDepth; }
  TModalWait(const TModalWait&) = delete;
  TModalWait& operator=(const TModalWait&) = delete;
};

}  // namespace

// Parses strictly, as FetchText does, so both judge an address alike.
bool FetchableUrl(const std::string& url) {
  return Fetchable(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// Returns nullopt for refusal, failure or a status outside 200 to 299; an empty body is a success
// and gives an empty string.
std::optional<std::string> FetchText(const std::string& url, int32_t timeoutMs, int64_t maxBytes) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  if (!Fetchable(address) || timeoutMs <= 0 || maxBytes < 0) return std::nullopt;
  EnsureGuiApplication();
  QNetworkAccessManager manager;
  // A local test server is reached directly, never through a proxy.
  if (LoopbackHost(address.host())) manager.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest request(address);
  // Under this policy Qt holds each redirect until redirectAllowed is emitted, so an https address
  // cannot lead to plain http on another host.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  bool refused = false;
  QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
    if (Fetchable(target)) {
      emit reply->redirectAllowed();
    } else {
      refused = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
    // With maxBytes 1000, 1000 received bytes pass and 1001 end the transfer, without waiting for
    // the rest of the body.
    if (received > maxBytes) {
      refused = true;
      reply->abort();
    }
  });
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, reply, [&] {
    refused = true;
    reply->abort();
  });
  {
    TModalWait modal;
    timer.start(timeoutMs);
    // A quit sent before exec would be lost, so a reply that is already finished must skip the
    // loop. Clicks and keys stay queued until the wait is over.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  std::optional<std::string> text;
  if (!refused && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
    const QByteArray body = reply->readAll();
    if (body.size() <= maxBytes) text = body.toStdString();
  }
  // The reply goes before the manager that is its parent, and its handlers, which refer to locals
  // here, go with it.
  delete reply;
  return text;
}
