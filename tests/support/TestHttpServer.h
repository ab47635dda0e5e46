#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace rhtest {

class HttpWorker;

// A small HTTP/1.1 file server on 127.0.0.1 for progressive HTTP and HLS:
// GET and HEAD of the files under one folder, byte ranges, persistent
// connections. Without byte ranges it answers as simple servers do
// (python3 -m http.server): HTTP/1.0, the whole file, Range ignored, one
// request per connection. It runs on its own thread, so a test's GUI thread may block
// (in a stop, for example) without starving the engine's reads.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit TestHttpServer(const QString& strRoot, QObject* pParent = nullptr);
    ~TestHttpServer() override;

    // Listens on a free port; false when that failed.
    bool start();
    quint16 port() const { return m_nPort; }
    // "http://127.0.0.1:<port>/" + strPath.
    QString url(const QString& strPath) const;
    // When stalled, connections are accepted and requests read, but nothing
    // is ever answered.
    void setStalled(bool bStalled) { m_bStalled = bStalled; }
    int requestCount() const { return m_nRequests; }
    void setByteRanges(bool bByteRanges) { m_bByteRanges = bByteRanges; }
    // Requests that asked for a range (answered or not).
    int rangeRequestCount() const { return m_nRangeRequests; }

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 closedPort();

private:
    friend class HttpWorker;
    QString m_strRoot;
    QThread* m_pThread = nullptr;
    HttpWorker* m_pWorker = nullptr;
    quint16 m_nPort = 0;
    std::atomic<bool> m_bStalled{false};
    std::atomic<int> m_nRequests{0};
    std::atomic<bool> m_bByteRanges{true};
    std::atomic<int> m_nRangeRequests{0};
};

} // namespace rhtest
