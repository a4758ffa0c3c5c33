#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

// One plain-text e-mail as the caller composes it; the SMTP client adds the
// standard headers and puts it into the form of the wire when it sends it.
struct EmailMessage
{
    QString fromAddress;
    QString subject;
    QStringList recipients;
    QList<QPair<QString, QString>> headers; // extra header lines, name and value, in order
    QString bodyPlainText;                  // line breaks may be CR, LF or CR LF

    void addRecipient(const QString &address) { recipients << address; }
    void appendHeader(const QString &name, const QString &value) { headers.append({name, value}); }
};

Q_DECLARE_METATYPE(EmailMessage)
