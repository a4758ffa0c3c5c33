#pragma once

#include <QByteArray>
#include <QString>

class QDateTime;
struct EmailMessage;

// How a message's parts go on the wire. Addresses and header values come from
// settings and from the node's text, so none of them may start a line of its
// own: that would add a header or an SMTP command.

// An address for MAIL FROM, RCPT TO and the From and To headers: its control
// characters, CR and LF among them, taken out.
QString wireAddress(const QString &address);

// The message as the DATA command carries it: the standard headers (dated
// `date`) and the caller's, a blank line and the body, every line ended by
// CR LF, a body line that starts with "." given a second one, and the closing
// "." line. A body with a line too long for SMTP, or with bytes beyond 7 bits
// for a server that does not take them, goes as quoted-printable.
QByteArray mailData(const EmailMessage &message, const QDateTime &date, bool serverTakes8Bit);

// True when the text holds bytes beyond 7-bit ASCII.
bool isEightBit(const QByteArray &text);
