#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Asks an HTTP server whether it serves byte ranges, without blocking: one
// request for the first byte, dropped as soon as its answer's head is in.
// libVLC reports a progressive stream from a server without ranges
// (python3 -m http.server) as seekable, and ends it when asked to seek back.
class StreamRangeProbe : public QObject
{
    Q_OBJECT
public:
    enum class Answer
    {
        None,     // not an HTTP address, or no answer (yet)
        Ranges,   // 206 Partial Content
        NoRanges, // the whole file (200)
    };

    explicit StreamRangeProbe(QObject* pParent = nullptr);
    ~StreamRangeProbe() override;

    // Whether strUrl is a progressive HTTP stream worth asking about
    // (playlists such as HLS are seekable by their segments).
    static bool applies(const QString& strUrl);
    // Drops a question in progress; asks about strUrl when it applies.
    void start(const QString& strUrl);
    void cancel();
    Answer answer() const { return m_eAnswer; }
    bool isAsking() const { return m_pReply != nullptr; }

signals:
    void answered();

private:
    void onHead();
    void onFinished();

    QNetworkAccessManager* m_pManager = nullptr;
    QNetworkReply* m_pReply = nullptr;
    Answer m_eAnswer = Answer::None;
};
