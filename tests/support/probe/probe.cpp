// Test-only inspection hook, preloaded into the real player by end-to-end
// tests (LD_PRELOAD). When the application object is created it listens on
// the local socket named by RH_PROBE_SOCKET and answers one JSON request per
// line about the widgets and actions of the running program.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QObject* findByName(const QString& strName)
{
    QObject* pFound = nullptr;
    const QWidgetList listTop = QApplication::topLevelWidgets();
    for (QWidget* pTop : listTop) {
        if (pTop->objectName() == strName)
            return pTop;
        const QList<QObject*> listAll = pTop->findChildren<QObject*>(strName);
        for (QObject* pObj : listAll) {
            // A visible widget wins over a hidden one of the same name (the
            // full-screen panel repeats the main window's names).
            if (auto* pWidget = qobject_cast<QWidget*>(pObj)) {
                if (pWidget->isVisible())
                    return pObj;
            }
            if (!pFound)
                pFound = pObj;
        }
    }
    return pFound;
}

QJsonObject describe(QObject* pObj)
{
    QJsonObject o;
    o.insert(QStringLiteral("ok"), true);
    o.insert(QStringLiteral("class"), QString::fromLatin1(pObj->metaObject()->className()));
    if (auto* pAction = qobject_cast<QAction*>(pObj)) {
        o.insert(QStringLiteral("text"), pAction->text());
        o.insert(QStringLiteral("visible"), pAction->isVisible());
        o.insert(QStringLiteral("enabled"), pAction->isEnabled());
        o.insert(QStringLiteral("checked"), pAction->isChecked());
        o.insert(QStringLiteral("toolTip"), pAction->toolTip());
        if (QMenu* pMenu = pAction->menu()) {
            QJsonArray entries;
            const QList<QAction*> listActions = pMenu->actions();
            for (QAction* pEntry : listActions)
                entries.append(pEntry->text());
            o.insert(QStringLiteral("entries"), entries);
        }
        return o;
    }
    auto* pWidget = qobject_cast<QWidget*>(pObj);
    if (!pWidget)
        return o;
    o.insert(QStringLiteral("visible"), pWidget->isVisible());
    o.insert(QStringLiteral("enabled"), pWidget->isEnabled());
    o.insert(QStringLiteral("toolTip"), pWidget->toolTip());
    o.insert(QStringLiteral("windowTitle"), pWidget->windowTitle());
    o.insert(QStringLiteral("width"), pWidget->width());
    o.insert(QStringLiteral("height"), pWidget->height());
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        o.insert(QStringLiteral("text"), pLabel->text());
    else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        o.insert(QStringLiteral("text"), pButton->text());
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        o.insert(QStringLiteral("text"), pEdit->text());
    if (auto* pSlider = qobject_cast<QAbstractSlider*>(pWidget)) {
        o.insert(QStringLiteral("value"), pSlider->value());
        o.insert(QStringLiteral("minimum"), pSlider->minimum());
        o.insert(QStringLiteral("maximum"), pSlider->maximum());
    }
    if (auto* pMenu = qobject_cast<QMenu*>(pWidget)) {
        QJsonArray entries;
        const QList<QAction*> listActions = pMenu->actions();
        for (QAction* pEntry : listActions) {
            QJsonObject e;
            e.insert(QStringLiteral("text"), pEntry->text());
            e.insert(QStringLiteral("enabled"), pEntry->isEnabled());
            e.insert(QStringLiteral("data"), pEntry->data().toString());
            entries.append(e);
        }
        o.insert(QStringLiteral("entries"), entries);
    }
    return o;
}

QJsonObject error(const QString& strText)
{
    QJsonObject o;
    o.insert(QStringLiteral("ok"), false);
    o.insert(QStringLiteral("error"), strText);
    return o;
}

QJsonObject messageBoxes(bool bClose)
{
    QJsonArray boxes;
    const QWidgetList listTop = QApplication::topLevelWidgets();
    for (QWidget* pTop : listTop) {
        auto* pBox = qobject_cast<QMessageBox*>(pTop);
        if (!pBox || !pBox->isVisible())
            continue;
        boxes.append(pBox->text());
        if (bClose) {
            QPointer<QMessageBox> guard(pBox);
            QTimer::singleShot(0, pBox, [guard] {
                if (guard)
                    guard->done(QMessageBox::Ok);
            });
        }
    }
    QJsonObject o;
    o.insert(QStringLiteral("ok"), true);
    o.insert(QStringLiteral("boxes"), boxes);
    return o;
}

QJsonObject windows()
{
    QJsonArray list;
    const QWidgetList listTop = QApplication::topLevelWidgets();
    for (QWidget* pTop : listTop) {
        QJsonObject w;
        w.insert(QStringLiteral("class"), QString::fromLatin1(pTop->metaObject()->className()));
        w.insert(QStringLiteral("name"), pTop->objectName());
        w.insert(QStringLiteral("title"), pTop->windowTitle());
        w.insert(QStringLiteral("visible"), pTop->isVisible());
        w.insert(QStringLiteral("state"), static_cast<int>(pTop->windowState()));
        list.append(w);
    }
    QJsonObject o;
    o.insert(QStringLiteral("ok"), true);
    o.insert(QStringLiteral("windows"), list);
    return o;
}

QJsonObject answer(const QJsonObject& req)
{
    const QString strOp = req.value(QStringLiteral("op")).toString();
    const QString strName = req.value(QStringLiteral("name")).toString();
    if (strOp == QLatin1String("windows"))
        return windows();
    if (strOp == QLatin1String("boxes"))
        return messageBoxes(false);
    if (strOp == QLatin1String("closeBoxes"))
        return messageBoxes(true);
    if (strOp == QLatin1String("quit")) {
        QTimer::singleShot(0, qApp, [] {
            const QWidgetList listTop = QApplication::topLevelWidgets();
            for (QWidget* pTop : listTop) {
                if (pTop->isVisible() && !qobject_cast<QMenu*>(pTop))
                    pTop->close();
            }
        });
        return QJsonObject{{QStringLiteral("ok"), true}};
    }
    QObject* pObj = findByName(strName);
    if (!pObj)
        return error(QStringLiteral("no object named ") + strName);
    if (strOp == QLatin1String("get"))
        return describe(pObj);
    if (strOp == QLatin1String("property")) {
        const QByteArray prop = req.value(QStringLiteral("property")).toString().toLatin1();
        QJsonObject o;
        o.insert(QStringLiteral("ok"), true);
        o.insert(QStringLiteral("value"), QJsonValue::fromVariant(pObj->property(prop.constData())));
        return o;
    }
    if (strOp == QLatin1String("click") || strOp == QLatin1String("trigger")) {
        // Queued, so that a modal loop started by the click does not hold the answer.
        QPointer<QObject> guard(pObj);
        QTimer::singleShot(0, qApp, [guard] {
            if (auto* pButton = qobject_cast<QAbstractButton*>(guard.data()))
                pButton->click();
            else if (auto* pAction = qobject_cast<QAction*>(guard.data()))
                pAction->trigger();
        });
        return QJsonObject{{QStringLiteral("ok"), true}};
    }
    if (strOp == QLatin1String("showMenu")) {
        // Fills a menu the way opening it does, without showing a popup.
        if (auto* pMenu = qobject_cast<QMenu*>(pObj)) {
            QMetaObject::invokeMethod(pMenu, "aboutToShow");
            return describe(pMenu);
        }
        return error(QStringLiteral("not a menu"));
    }
    if (strOp == QLatin1String("setValue")) {
        if (auto* pSlider = qobject_cast<QAbstractSlider*>(pObj)) {
            pSlider->setValue(req.value(QStringLiteral("value")).toInt());
            return describe(pSlider);
        }
        return error(QStringLiteral("not a slider"));
    }
    return error(QStringLiteral("unknown op ") + strOp);
}

void startProbe()
{
    const QString strSocket = qEnvironmentVariable("RH_PROBE_SOCKET");
    if (strSocket.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Child programs (the splash) inherit the preload: only the player answers.
    if (!QCoreApplication::applicationFilePath().endsWith(QLatin1String("/Loader")))
        return;
    auto* pServer = new QLocalServer(QCoreApplication::instance());
    if (!pServer->listen(strSocket)) {
        delete pServer;
        return;
    }
    QObject::connect(pServer, &QLocalServer::newConnection, pServer, [pServer] {
        while (QLocalSocket* pSocket = pServer->nextPendingConnection()) {
            QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
            QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket] {
                while (pSocket->canReadLine()) {
                    const QJsonObject req = QJsonDocument::fromJson(pSocket->readLine()).object();
                    pSocket->write(QJsonDocument(answer(req)).toJson(QJsonDocument::Compact) + '\n');
                    pSocket->flush();
                }
            });
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
