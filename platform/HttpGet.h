#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>

namespace platform {

// One GET, sent once, whose whole reply is bounded. Qt's own HTTP client keeps
// a reply's status line and headers without limit, and sends a request again
// by itself when its connection fails; libcurl does neither when it has no
// connection to reuse, so this one stands on libcurl, driven by the event loop,
// with a connection of its own for every request. The proxy comes from the
// environment (http_proxy, https_proxy, no_proxy), and redirects lead to http
// and https addresses only.
class HttpGet : public QObject
{
    Q_OBJECT
public:
    // The status lines and header lines of every response on the way, together.
    static constexpr qint64 kLargestHead = 16 * 1024;

    explicit HttpGet(QObject *parent = nullptr);
    ~HttpGet() override;

    // Sends the request, ending one still on its way. The outcome arrives as
    // one of the signals below, unless abort() comes first.
    void get(const QUrl &url, qint64 largestBody);
    // Ends the request on its way; no signal follows.
    void abort();

    // Of the last reply, how many bytes were read in: head and body.
    qint64 bytesTaken() const { return m_bytesTaken; }

signals:
    // The server answered, whatever its HTTP status.
    void pageReceived(const QByteArray &content);
    // The head or the body went past its bound, and was read no further.
    void replyTooLarge();
    // No page: the code is the QNetworkReply::NetworkError Qt's client would give.
    void failed(int code);

private:
    class Transfer;
    void finish(int result);

    std::unique_ptr<Transfer> m_transfer;
    qint64 m_bytesTaken = 0;
};

}
