/*
 * Finds out from a single small GET whether a server honours byte ranges. start sends the request,
 * onHead judges the first status that is not a redirect, and onFinished picks up requests that
 * ended without one. A non-null m_pReply means a question is open, and cancel is the one place
 * that closes it.
 */
#include "StreamRangeProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

StreamRangeProbe::StreamRangeProbe(QObject* pParent) : QObject(pParent) {}

StreamRangeProbe::~StreamRangeProbe()
{
    cancel();
}

bool StreamRangeProbe::applies(const QString& strUrl)
{
    const QUrl url(strUrl);
    const QString strScheme = url.scheme();
    if (strScheme != QLatin1String("http") && strScheme != QLatin1String("https"))
        return false;
    // Only the path is tested, so "/live.m3u8?id=1" is still recognised as a playlist.
    return !url.path().endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive) &&
           !url.path().endsWith(QLatin1String(".mpd"), Qt::CaseInsensitive);
}

void StreamRangeProbe::start(const QString& strUrl)
{
    cancel();
    if (!applies(strUrl))
        return;
    if (!m_pManager)
        m_pManager = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(strUrl)};
    request.setRawHeader("Range", "bytes=0-0");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_pReply = m_pManager->get(request);
    connect(m_pReply, &QNetworkReply::metaDataChanged, this, &StreamRangeProbe::onHead);
    connect(m_pReply, &QNetworkReply::finished, this, &StreamRangeProbe::onFinished);
}

void StreamRangeProbe::cancel()
{
    m_eAnswer = Answer::None;
    if (!m_pReply)
        return;
    QNetworkReply* pReply = m_pReply;
    // Cleared and disconnected first, because abort() emits finished() at once and would lead back
    // into onFinished.
    m_pReply = nullptr;
    pReply->disconnect(this);
    pReply->abort();
    pReply->deleteLater();
}

void StreamRangeProbe::onHead()
{
    if (!m_pReply)
        return;
    const QVariant vStatus = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!vStatus.isValid())
        return;
    const int nStatus = vStatus.toInt();
    // A redirect is followed; its own head says nothing yet.
    if (nStatus >= 300 && nStatus < 400)
        return;
    const Answer eAnswer = nStatus == 206 ? Answer::Ranges : nStatus == 200 ? Answer::NoRanges : Answer::None;
    // cancel() resets the answer to None, so the new one is stored after it. A 404 gives None, yet
    // answered() is still emitted.
    cancel();
    m_eAnswer = eAnswer;
    emit answered();
}

// No head came (refused, unreachable, TLS failure): libVLC's own answer stands.
void StreamRangeProbe::onFinished()
{
    if (!m_pReply)
        return;
    onHead();
    // Still set when onHead found no usable status: the question closes without answered().
    if (m_pReply)
        cancel();
}
