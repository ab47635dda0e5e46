/*
 * Declares the splash widget, which keeps its own copy of the options, so the caller's object need
 * not outlive the constructor call; the two pointers stay null until the label and timer are
 * assigned.
 */
#pragma once

#include "CurtainOptions.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

// The splash panel: drawn in code, centred on the screen, without frame.
class CurtainWindow : public QWidget
{
    Q_OBJECT
public:
    CurtainWindow(const CurtainOptions& options, const QString& strProductName, const QString& strIconPath,
                  QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private slots:
    void onMessageTimerTimeout();

private:
    int scaled(int nPixels) const;
    void centreOnScreen();

    CurtainOptions m_options;
    QPixmap m_pixIcon;
    QLabel* m_pLblMessage = nullptr;
    QTimer* m_pMessageTimer = nullptr;
    int m_nMessage = 0;
};
