#pragma once

class QSslSocket;

namespace ardok {

// Ends a TLS data connection the way strict servers want an upload to end:
// close_notify, then the end of the stream, and the socket is let go only once
// the server has closed its side too (or after timeoutMs). Letting it go while
// the server still sends (its own close_notify, a session ticket) makes the
// system answer with a reset, and a reset throws away whatever the server had
// not read yet: the end of the file.
void CloseTlsDataConnection(QSslSocket* socket, int timeoutMs);

} // namespace ardok
