#include "platform/HttpGet.h"

#include <QNetworkReply>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <map>

namespace platform {

namespace {

// The codes the update check has always shown, which were Qt's.
int networkError(CURLcode result, long httpStatus)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QNetworkReply::ProxyNotFoundError;
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_TOO_MANY_REDIRECTS:
        return QNetworkReply::TooManyRedirectsError;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // With an HTTP status, a redirect to an address that is not http or
        // https; without one, the server did not speak HTTP at all, which
        // Qt's client reported as the connection closed.
        return httpStatus ? QNetworkReply::ProtocolUnknownError : QNetworkReply::RemoteHostClosedError;
    case CURLE_WEIRD_SERVER_REPLY:
        return QNetworkReply::RemoteHostClosedError;
    default:
        return QNetworkReply::ProtocolFailure;
    }
}

}

// One request on its way: libcurl's handles, the sockets it asked us to watch,
// its timer, and what has been read of the reply.
class HttpGet::Transfer
{
public:
    Transfer(HttpGet &owner, const QUrl &url, qint64 largestBody);
    ~Transfer();

    QByteArray body;
    qint64 headBytes = 0;
    bool overBound = false;
    long httpStatus = 0;

private:
    struct Watch
    {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static size_t onHead(char *data, size_t size, size_t count, void *transfer);
    static size_t onBody(char *data, size_t size, size_t count, void *transfer);
    static int onSocket(CURL *, curl_socket_t socket, int what, void *transfer, void *);
    static int onTimer(CURLM *, long milliseconds, void *transfer);
    void watch(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket, QSocketNotifier::Type type,
               bool wanted);
    void act(curl_socket_t socket, int events);

    HttpGet &m_owner;
    const qint64 m_largestBody;
    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    std::map<curl_socket_t, Watch> m_watches;
    QTimer m_timer;
};

HttpGet::Transfer::Transfer(HttpGet &owner, const QUrl &url, qint64 largestBody)
    : m_owner(owner)
    , m_largestBody(largestBody)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);

    m_easy = curl_easy_init();
    curl_easy_setopt(m_easy, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, 50L); // as many as Qt's client follows
    // libcurl sends a request again by itself when a connection it reuses
    // closes before any reply; a connection of its own for every request,
    // redirects included, leaves it nothing to reuse.
    curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_QUICK_EXIT, 1L); // an abort leaves a slow name lookup behind rather than waiting for it
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Transfer::onHead);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);

    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });

    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_add_handle(m_multi, m_easy); // asks for the timer, which starts the request
}

HttpGet::Transfer::~Transfer()
{
    curl_multi_remove_handle(m_multi, m_easy);
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
}

// Returning less than was handed over makes libcurl end the transfer.
size_t HttpGet::Transfer::onHead(char *, size_t size, size_t count, void *transfer)
{
    auto *self = static_cast<Transfer *>(transfer);
    self->headBytes += qint64(size * count);
    self->overBound = self->headBytes > HttpGet::kLargestHead;
    return self->overBound ? 0 : size * count;
}

size_t HttpGet::Transfer::onBody(char *data, size_t size, size_t count, void *transfer)
{
    auto *self = static_cast<Transfer *>(transfer);
    self->overBound = self->body.size() + qint64(size * count) > self->m_largestBody;
    if (self->overBound)
        return 0;
    self->body.append(data, qsizetype(size * count));
    return size * count;
}

int HttpGet::Transfer::onSocket(CURL *, curl_socket_t socket, int what, void *transfer, void *)
{
    auto *self = static_cast<Transfer *>(transfer);
    if (what == CURL_POLL_REMOVE) {
        self->m_watches.erase(socket);
        return 0;
    }
    Watch &watch = self->m_watches[socket];
    self->watch(watch.read, socket, QSocketNotifier::Read, what & CURL_POLL_IN);
    self->watch(watch.write, socket, QSocketNotifier::Write, what & CURL_POLL_OUT);
    return 0;
}

void HttpGet::Transfer::watch(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket,
                              QSocketNotifier::Type type, bool wanted)
{
    if (!notifier) {
        if (!wanted)
            return;
        notifier = std::make_unique<QSocketNotifier>(socket, type);
        const int events = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, socket, events] { act(socket, events); });
    }
    notifier->setEnabled(wanted);
}

int HttpGet::Transfer::onTimer(CURLM *, long milliseconds, void *transfer)
{
    auto *self = static_cast<Transfer *>(transfer);
    if (milliseconds < 0)
        self->m_timer.stop();
    else
        self->m_timer.start(int(milliseconds));
    return 0;
}

void HttpGet::Transfer::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &httpStatus);
        // Ends this transfer: nothing of it may be touched after.
        return m_owner.finish(message->data.result);
    }
}

HttpGet::HttpGet(QObject *parent)
    : QObject(parent)
{
}

HttpGet::~HttpGet() = default;

void HttpGet::get(const QUrl &url, qint64 largestBody)
{
    m_transfer.reset();
    m_bytesTaken = 0;
    m_transfer = std::make_unique<Transfer>(*this, url, largestBody);
}

void HttpGet::abort()
{
    m_transfer.reset();
}

void HttpGet::finish(int result)
{
    // The transfer ends before anyone hears of it: a handler may well wait in
    // an event loop of its own, where the transfer's sockets must stay quiet.
    const QByteArray content = m_transfer->body;
    const bool overBound = m_transfer->overBound;
    const long httpStatus = m_transfer->httpStatus;
    m_bytesTaken = m_transfer->headBytes + content.size();
    m_transfer.reset();
    // libcurl refuses by itself a single header line past its own bound.
    if (overBound || result == CURLE_OUT_OF_MEMORY)
        emit replyTooLarge();
    else if (result == CURLE_OK)
        emit pageReceived(content);
    else
        emit failed(networkError(CURLcode(result), httpStatus));
}

}
