#pragma once
// A TCP port that only listens, on a loopback address of the test's choosing (to a client of
// 127.0.0.1, 127.0.0.2 is another host): nothing is ever accepted or answered, and the test asks
// whether anyone connected at all. The kernel completes a connection without it being accepted, so
// even a client that sent nothing yet is heard.

#include <QString>

namespace testing_support {

class ListeningPort {
 public:
  // Port 0 takes any free port. A port that cannot be had leaves the object unbound.
  explicit ListeningPort(const char* address = "127.0.0.1", int port = 0);
  ~ListeningPort();
  ListeningPort(const ListeningPort&) = delete;
  ListeningPort& operator=(const ListeningPort&) = delete;

  bool bound() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://ADDRESS:PORT" with another scheme when asked.
  QString url(const QString& scheme = QStringLiteral("http")) const;
  // Whether a connection has come in since the port began to listen.
  bool heardAnything() const;

 private:
  QString address_;
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
