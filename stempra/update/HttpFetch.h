#pragma once

#include <QString>

#include <chrono>

// The program's HTTP fetch. Failures come back as text, never as an
// exception, in two forms: "WININET Error 12003: " + the extended text of
// lastResponseText() for a failure without a code of its own, or
// "WININET Error: " + a WinINet error code in decimal:
//   12002 timeout (ours or the socket's), 12005 unusable URL,
//   12006 unknown scheme, 12007 name not resolved, 12017 cancelled (the
//   program quit under the request), 12029 cannot connect, 12030 connection
//   closed before the answer was complete, 12152 malformed answer,
//   12156 bad redirect, 12157 TLS failure, 12163 network gone.
// An HTTP error status is an answer like any other: its body is returned.
namespace HttpFetch {

inline constexpr std::chrono::milliseconds DefaultTimeout{15000};
// The body beyond this is dropped; a version file is a few bytes.
inline constexpr qsizetype MaxBodyBytes = 64 * 1024;

// GET of the url's path on its host (port 80 unless the host names one),
// user-agent "Stempra", always from the server. Returns the body, read as
// Latin-1 so that every byte stays one character, or an error text. Waits
// for the answer while letting window events through.
QString fetchUrlText(const QString &url, std::chrono::milliseconds timeout = DefaultTimeout);

// Drops a leading "http://" (exact case) from url, then splits it at its
// first "/": path gets the "/" and what follows, url keeps the host. Without
// a "/", url stays and path is made empty.
void splitUrl(QString &url, QString &path);

// The description of this thread's last failed fetch, "" after a success.
QString lastResponseText();

// The HTTP status of this thread's last fetch; 0 when no answer came.
int lastStatusCode();

} // namespace HttpFetch
