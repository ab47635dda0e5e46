#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A chapter of a disc title, as the engine describes it.
class QVlcChapterInfo
{
public:
    QVlcChapterInfo() = default;
    ~QVlcChapterInfo() = default;

    int m_nId = -1;
    QString m_strName;
    qint64 m_nStart = -1; // ms from the title start, -1 when unknown
};

// A disc title with its chapters; owns the chapter records.
class QVlcTitleInfo
{
public:
    QVlcTitleInfo() = default;
    ~QVlcTitleInfo() { qDeleteAll(m_listChapters); }
    QVlcTitleInfo(const QVlcTitleInfo&) = delete;
    QVlcTitleInfo& operator=(const QVlcTitleInfo&) = delete;

    int m_nId = -1;
    bool m_bMenu = false;
    QString m_strName;
    qint64 m_nLength = 0; // ms, 0 when unknown
    QList<QVlcChapterInfo*> m_listChapters;
};
