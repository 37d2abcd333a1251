/*
 * Binds and listens on a TCP socket in the constructor, and leaves port_ at 0 if any step fails,
 * which is what bound() reads; heardAnything polls the socket without ever accepting.
 */
#include "tests/support/listening_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

ListeningPort::ListeningPort(const char* address, int port) : address_(QString::fromLatin1(address)) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Each failing step returns early with port_ still 0; a socket already opened stays in socket_,
  // and the destructor closes it.
  if (socket_ < 0) return;
  sockaddr_in name{};
  name.sin_family = AF_INET;
  name.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, address, &name.sin_addr) != 1) return;
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&name), sizeof name) != 0) return;
  if (::listen(socket_, 16) != 0) return;
  socklen_t length = sizeof name;
  // With port 0 the kernel picks the port, so getsockname reads back the one actually bound.
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&name), &length) != 0) return;
  port_ = ntohs(name.sin_port);
}

ListeningPort::~ListeningPort() {
  if (socket_ >= 0) ::close(socket_);
}

QString ListeningPort::url(const QString& scheme) const {
  return QStringLiteral("%1://%2:%3").arg(scheme, address_).arg(port_);
}

bool ListeningPort::heardAnything() const {
  // A listening socket becomes readable once a completed connection waits in its backlog; a
  // timeout of 0 keeps the check from blocking, and bound() is tested first so an unbound object
  // never polls.
  pollfd waiting{socket_, POLLIN, 0};
  return bound() && ::poll(&waiting, 1, 0) > 0;
}

}  // namespace testing_support
