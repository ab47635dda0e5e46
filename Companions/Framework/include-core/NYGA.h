#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

// Usage events, written as JSON lines to a file in the product data folder.
// Nothing is ever sent anywhere.
class NYGA : public QObject
{
    Q_OBJECT
public:
    static NYGA* instance();

    void startService(int nMode);
    void stopService();
    void startOneceTimeCheck();
    void CEIP(const QString& strCategory, const QString& strAction, int nType, const QString& strLabel,
              int nValue);
    QString eventFilePath() const;

private:
    explicit NYGA(QObject* parent = nullptr);
    QMutex m_mutex;
    int m_nMode = 0;
    bool m_bRunning = false;
    bool m_bOnceChecked = false;
};
