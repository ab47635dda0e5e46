/*
 * Shows modal message boxes and logs both the message and the answer, so that a log alone tells
 * what the user saw and chose. The public calls differ only in icon and kind word; both hand
 * everything to showBox(), which builds the box on the stack, runs it and returns the button
 * pressed. No state is kept between calls. Being built on widgets, the calls need a QApplication
 * and have to come from its GUI thread.
 */
#include "NyMessageBox.h"

#include "Log.h"
#include "NyProductInfo.h"

#include <QAbstractButton>

namespace {

QString buttonName(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return QStringLiteral("Ok");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancel");
    case QMessageBox::Yes:
        return QStringLiteral("Yes");
    case QMessageBox::No:
        return QStringLiteral("No");
    case QMessageBox::Close:
        return QStringLiteral("Close");
    case QMessageBox::Retry:
        return QStringLiteral("Retry");
    case QMessageBox::Ignore:
        return QStringLiteral("Ignore");
    case QMessageBox::Abort:
        return QStringLiteral("Abort");
    case QMessageBox::NoButton:
        return QStringLiteral("none");
    default:
        // A button without a name above is logged as its enum value in hexadecimal:
        // QMessageBox::Save, 0x800, appears as "800".
        return QString::number(static_cast<int>(button), 16);
    }
}

QMessageBox::StandardButton showBox(const char* strKind, QMessageBox::Icon icon, QWidget* pParent,
                                    const QString& strTitle, const QString& strText,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escapeButton, bool bRichText)
{
    // An empty title falls back to the product's native name, asked for without a language, so no
    // language variant is picked.
    const QString strCaption =
        strTitle.isEmpty() ? NyProductInfo::instance()->productNativeName(QString()) : strTitle;
    // End-to-end checks read the log to see what the user was told.
    Log("NyMessageBox", 1, "%s [%s] %s", strKind, strCaption.toUtf8().constData(),
        strText.toUtf8().constData());

    QMessageBox box(icon, strCaption, strText, buttons, pParent);
    box.setObjectName(QStringLiteral("nyMessageBox"));
    // Set explicitly because Qt's default, AutoText, guesses the format and could render a plain
    // message that contains tags as markup.
    box.setTextFormat(bRichText ? Qt::RichText : Qt::PlainText);
    // A button that is not among those shown is ignored, which leaves the choice to Qt; the escape
    // button gets the same test.
    if (defaultButton != QMessageBox::NoButton && (buttons & defaultButton))
        box.setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton && (buttons & escapeButton))
        box.setEscapeButton(escapeButton);
    box.exec();

    // Gives NoButton, logged as "none", when the box ended without a standard button.
    const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
    Log("NyMessageBox", 1, "%s answered: %s", strKind, buttonName(answer).toUtf8().constData());
    return answer;
}

} // namespace

QMessageBox::StandardButton
NyMessageBox::information(QWidget* pParent, const QString& strTitle, const QString& strText,
                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                          QMessageBox::StandardButton escapeButton, bool bRichText)
{
    return showBox("information", QMessageBox::Information, pParent, strTitle, strText, buttons,
                   defaultButton, escapeButton, bRichText);
}

QMessageBox::StandardButton NyMessageBox::question(QWidget* pParent, const QString& strTitle,
                                                   const QString& strText,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   QMessageBox::StandardButton escapeButton, bool bRichText)
{
    return showBox("question", QMessageBox::Question, pParent, strTitle, strText, buttons, defaultButton,
                   escapeButton, bRichText);
}
