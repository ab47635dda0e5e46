#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

namespace rhtest {

// Answers every message box that comes up with one button and records the
// texts it saw, so that a test can press a button whose slot asks.
class ModalAnswer
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton press) : m_press(press)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { onTick(); });
        m_timer.start(20);
    }

    QStringList texts() const { return m_listTexts; }
    QStringList titles() const { return m_listTitles; }
    QMessageBox::StandardButton lastDefault() const { return m_default; }
    void setPress(QMessageBox::StandardButton press) { m_press = press; }

private:
    void onTick()
    {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox || !pBox->isVisible() || pBox->property("rhAnswered").toBool())
            return;
        pBox->setProperty("rhAnswered", true);
        m_listTexts.append(pBox->text());
        m_listTitles.append(pBox->windowTitle());
        m_default = pBox->standardButton(pBox->defaultButton());
        if (QAbstractButton* pButton = pBox->button(m_press))
            pButton->click();
        else
            QTest::keyClick(pBox, Qt::Key_Escape);
    }

    QTimer m_timer;
    QMessageBox::StandardButton m_press;
    QStringList m_listTexts;
    QStringList m_listTitles;
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
};

} // namespace rhtest
