#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QDateTime;
struct EmailMessage;

// How a message's parts go on the wire. Addresses and header values come from
// settings and from the node's text, so none of them may start a line of its
// own: that would add a header or an SMTP command.

// An address for MAIL FROM, RCPT TO and the From and To headers: its control
// characters, CR and LF among them, taken out.
QString wireAddress(const QString &address);

// The sender's and the recipients' addresses, as they go on the wire, that
// hold characters beyond ASCII. No encoding keeps such an address an address:
// only a server that offers SMTPUTF8 takes them, as UTF-8.
QStringList addressesBeyondAscii(const EmailMessage &message);

// The message as the DATA command carries it, and whether its body needs a
// server that takes 8 bits (MAIL FROM then says BODY=8BITMIME).
struct MailData
{
    QByteArray data;
    bool eightBitBody = false;
};

// The standard headers (dated `date`) and the caller's, a blank line and the
// body, every line ended by CR LF, a body line that starts with "." given a
// second one, and the closing "." line. Header fields fold before blanks, so
// that their lines stay within 78 bytes where the words allow. Values that a
// reader would not show as they are go in encoded words on lines within 76,
// so that it shows them exactly: text beyond ASCII, ASCII that holds "=?" or
// a tab or starts with a blank, and a stretch of ASCII too long for SMTP's
// 998-byte line. Addresses go as they are (see addressesBeyondAscii), folded
// at blanks only: an address longer than a line stays whole. The body's own
// content decides its transfer encoding: a line too long for SMTP, NUL or
// another control character but TAB, or bytes beyond 7 bits for a server that
// does not take them, make it quoted-printable.
MailData mailData(const EmailMessage &message, const QDateTime &date, bool serverTakes8Bit);

// True when the text holds bytes beyond 7-bit ASCII.
bool isEightBit(const QByteArray &text);
