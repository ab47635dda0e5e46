/*
 * Answers GET and HEAD requests for the files below one folder. start() launches a thread and has
 * the worker open its listening socket there; from then on socket signals drive the work. Incoming
 * bytes collect in a buffer per connection, takeRequest() cuts complete heads off it, answer()
 * picks file, range and status, and reply() writes the result and tells whether the connection
 * stays open. The switches and counters sit in the TestHttpServer object and are atomic, because
 * the worker's thread and the test's thread both use them.
 */
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

namespace rhtest {

namespace {

QByteArray contentType(const QString& strPath)
{
    const QString strSuffix = QFileInfo(strPath).suffix().toLower();
    if (strSuffix == QLatin1String("m3u8"))
        return "application/vnd.apple.mpegurl";
    if (strSuffix == QLatin1String("ts"))
        return "video/mp2t";
    if (strSuffix == QLatin1String("mp4"))
        return "video/mp4";
    if (strSuffix == QLatin1String("mkv"))
        return "video/x-matroska";
    if (strSuffix == QLatin1String("webm"))
        return "video/webm";
    if (strSuffix == QLatin1String("flac"))
        return "audio/flac";
    return "application/octet-stream";
}

struct Request
{
    QByteArray baMethod;
    QByteArray baPath;
    QHash<QByteArray, QByteArray> hashHeaders; // lower-case names
};

// Parses one complete request head from the buffer; false while incomplete.
bool takeRequest(QByteArray& baBuffer, Request* pRequest)
{
    const int nEnd = baBuffer.indexOf("\r\n\r\n");
    if (nEnd < 0)
        return false;
    const QList<QByteArray> listLines = baBuffer.left(nEnd).split('\n');
    baBuffer.remove(0, nEnd + 4);
    const QList<QByteArray> listParts = listLines.value(0).trimmed().split(' ');
    pRequest->baMethod = listParts.value(0);
    pRequest->baPath = listParts.value(1);
    for (int i = 1; i < listLines.size(); ++i) {
        const int nColon = listLines.at(i).indexOf(':');
        // Lines without a colon or without a name before it are dropped; a repeated header keeps
        // its last value.
        if (nColon > 0)
            pRequest->hashHeaders.insert(listLines.at(i).left(nColon).trimmed().toLower(),
                                         listLines.at(i).mid(nColon + 1).trimmed());
    }
    return true;
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" over a file of nSize bytes.
bool parseRange(const QByteArray& baRange, qint64 nSize, qint64* pFirst, qint64* pLast)
{
    if (!baRange.startsWith("bytes="))
        return false;
    const QByteArray baSpec = baRange.mid(6).split(',').value(0).trimmed();
    const int nDash = baSpec.indexOf('-');
    if (nDash < 0)
        return false;
    const QByteArray baFirst = baSpec.left(nDash).trimmed();
    const QByteArray baLast = baSpec.mid(nDash + 1).trimmed();
    bool bOk = true;
    // No first number means the last n bytes: with nSize 1000, "-200" gives 800 to 999, while
    // "-5000" is held at 0 and gives the whole file.
    if (baFirst.isEmpty()) {
        const qint64 nSuffix = baLast.toLongLong(&bOk);
        if (!bOk || nSuffix <= 0)
            return false;
        *pFirst = qMax<qint64>(0, nSize - nSuffix);
        *pLast = nSize - 1;
    } else {
        *pFirst = baFirst.toLongLong(&bOk);
        // The end is then clipped to the last byte: with nSize 1000, both "500-" and "500-4000"
        // give 500 to 999.
        if (!bOk)
            return false;
        *pLast = baLast.isEmpty() ? nSize - 1 : qMin(nSize - 1, baLast.toLongLong(&bOk));
        if (!bOk)
            return false;
    }
    // Refuses reversed ranges and starts beyond the end. An empty file has no valid range, as
    // nSize - 1 is -1.
    return *pFirst <= *pLast && *pFirst < nSize;
}

} // namespace

class HttpWorker : public QObject
{
public:
    explicit HttpWorker(TestHttpServer* pServer) : m_pServer(pServer) {}

    // Has to run on the worker's thread, since a socket object belongs to the thread that creates
    // it. Port 0 lets the system choose; the result is 0 on failure.
    quint16 listen()
    {
        m_pTcpServer = new QTcpServer(this);
        if (!m_pTcpServer->listen(QHostAddress::LocalHost, 0))
            return 0;
        QObject::connect(m_pTcpServer, &QTcpServer::newConnection, this, [this]() { onNewConnection(); });
        return m_pTcpServer->serverPort();
    }

private:
    void onNewConnection()
    {
        while (QTcpSocket* pSocket = m_pTcpServer->nextPendingConnection()) {
            QObject::connect(pSocket, &QTcpSocket::readyRead, this,
                             [this, pSocket]() { onReadyRead(pSocket); });
            QObject::connect(pSocket, &QTcpSocket::disconnected, this, [this, pSocket]() {
                m_hashBuffers.remove(pSocket);
                pSocket->deleteLater();
            });
        }
    }

    void onReadyRead(QTcpSocket* pSocket)
    {
        // A head may arrive in pieces, or several in one read, so bytes are kept until no complete
        // head is left.
        QByteArray& baBuffer = m_hashBuffers[pSocket];
        baBuffer += pSocket->readAll();
        Request request;
        while (takeRequest(baBuffer, &request)) {
            ++m_pServer->m_nRequests;
            if (request.hashHeaders.contains("range"))
                ++m_pServer->m_nRangeRequests;
            if (m_pServer->m_bStalled)
                continue;
            if (!answer(pSocket, request)) {
                // Closes once pending data is written. The disconnected signal may fire within
                // this call and remove the buffer that baBuffer refers to, so the loop must end
                // here.
                pSocket->disconnectFromHost();
                break;
            }
            // takeRequest() adds headers without clearing the hash, so a Range from this request
            // would otherwise apply to the next one.
            request = Request();
        }
    }

    // False when the connection is to be closed.
    bool answer(QTcpSocket* pSocket, const Request& request)
    {
        const bool bHead = request.baMethod == "HEAD";
        const bool bClose = request.hashHeaders.value("connection").toLower() == "close";
        if (request.baMethod != "GET" && !bHead)
            return reply(pSocket, "405 Method Not Allowed", {}, QByteArray(), false, bClose);
        const QString strRelative = QUrl::fromPercentEncoding(request.baPath.split('?').value(0));
        const QString strPath = QDir::cleanPath(m_pServer->m_strRoot + QLatin1Char('/') + strRelative);
        QFile file(strPath);
        // cleanPath() has resolved ".." by now: for root /srv/a, "/../b/x" has become /srv/b/x and
        // gets 404. The slash in the prefix also excludes a sibling such as /srv/ab.
        if (!strPath.startsWith(QDir::cleanPath(m_pServer->m_strRoot) + QLatin1Char('/')) ||
            !QFileInfo(strPath).isFile() || !file.open(QIODevice::ReadOnly))
            return reply(pSocket, "404 Not Found", {}, QByteArray(), bHead, bClose);
        const qint64 nSize = file.size();
        const bool bRanges = m_pServer->m_bByteRanges;
        QList<QByteArray> listHeaders{"Content-Type: " + contentType(strPath)};
        // With ranges off, the connection closes after the answer, whatever the client's
        // Connection header asked for.
        if (bRanges)
            listHeaders << "Accept-Ranges: bytes";
        else
            return reply(pSocket, "200 OK", listHeaders, file.readAll(), bHead, true, "HTTP/1.0");
        qint64 nFirst = 0;
        qint64 nLast = nSize - 1;
        QByteArray baStatus = "200 OK";
        if (request.hashHeaders.contains("range")) {
            if (!parseRange(request.hashHeaders.value("range"), nSize, &nFirst, &nLast)) {
                listHeaders << "Content-Range: bytes */" + QByteArray::number(nSize);
                return reply(pSocket, "416 Range Not Satisfiable", listHeaders, QByteArray(), bHead, bClose);
            }
            baStatus = "206 Partial Content";
            listHeaders << "Content-Range: bytes " + QByteArray::number(nFirst) + '-' +
                               QByteArray::number(nLast) + '/' + QByteArray::number(nSize);
        }
        file.seek(nFirst);
        // The end is inclusive, hence + 1: 500 to 999 is 500 bytes. For an empty file without
        // Range, nLast is -1 and zero bytes are read.
        return reply(pSocket, baStatus, listHeaders, file.read(nLast - nFirst + 1), bHead, bClose);
    }

    bool reply(QTcpSocket* pSocket, const QByteArray& baStatus, const QList<QByteArray>& listHeaders,
               const QByteArray& baBody, bool bHead, bool bClose, const QByteArray& baProtocol = "HTTP/1.1")
    {
        QByteArray baHead = baProtocol + ' ' + baStatus + "\r\n";
        for (const QByteArray& baHeader : listHeaders)
            baHead += baHeader + "\r\n";
        baHead += "Content-Length: " + QByteArray::number(baBody.size()) + "\r\n";
        baHead += bClose ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        pSocket->write(baHead);
        if (!bHead)
            pSocket->write(baBody);
        return !bClose;
    }

    TestHttpServer* m_pServer;
    QTcpServer* m_pTcpServer = nullptr;
    QHash<QTcpSocket*, QByteArray> m_hashBuffers;
};

TestHttpServer::TestHttpServer(const QString& strRoot, QObject* pParent)
    : QObject(pParent), m_strRoot(QDir(strRoot).absolutePath())
{
}

TestHttpServer::~TestHttpServer()
{
    if (m_pThread) {
        // The worker is deleted on its own thread, where its sockets live, and while the event
        // loop still runs; after quit() this blocking call would never return.
        QMetaObject::invokeMethod(
            m_pWorker, [this]() { delete m_pWorker; }, Qt::BlockingQueuedConnection);
        m_pThread->quit();
        m_pThread->wait();
        delete m_pThread;
    }
}

bool TestHttpServer::start()
{
    // A second call starts nothing new and reports the first result, even a failure.
    if (m_pThread)
        return m_nPort != 0;
    m_pThread = new QThread;
    m_pThread->setObjectName(QStringLiteral("TestHttpServer"));
    m_pWorker = new HttpWorker(this);
    m_pWorker->moveToThread(m_pThread);
    m_pThread->start();
    quint16 nPort = 0;
    // Blocks until listen() has run, so nPort can be captured by reference. The thread has to be
    // started before this, or the call would wait forever.
    QMetaObject::invokeMethod(
        m_pWorker, [this, &nPort]() { nPort = m_pWorker->listen(); }, Qt::BlockingQueuedConnection);
    m_nPort = nPort;
    return m_nPort != 0;
}

QString TestHttpServer::url(const QString& strPath) const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_nPort) + strPath;
}

quint16 TestHttpServer::closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 nPort = server.serverPort();
    server.close();
    return nPort;
}

} // namespace rhtest
