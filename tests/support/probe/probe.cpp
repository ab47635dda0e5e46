// Test-only inspection hook, preloaded into the real player by end-to-end
// tests (LD_PRELOAD). When the application object is created it listens on
// the local socket named by RH_PROBE_SOCKET and answers one JSON request per
// line about the widgets and actions of the running program, and records
// what the engine announces.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// Records what the engine announces: its states with the time they arrived,
// its last position and length. Attached to the first QVlcPlayer found, after
// the window connected its own slots: a state the window's handling of
// another one causes (Idle after Ended) is heard first, and an announcement
// that the window answers with a modal message is heard once it closes.
class EngineRecorder : public QObject
{
    Q_OBJECT
public:
    explicit EngineRecorder(QObject* pParent) : QObject(pParent) {}

    // Looks for the engine among the descendants of all top-level widgets and connects to it once;
    // later calls return at once while it lives. When the engine has been destroyed, the QPointer
    // is null and the next call searches again. Announcements made before the connection are not
    // recorded.
    bool attach()
    {
        if (m_pEngine)
            return true;
        const QWidgetList listTop = QApplication::topLevelWidgets();
        for (QWidget* pTop : listTop) {
            const QList<QObject*> listAll = pTop->findChildren<QObject*>();
            for (QObject* pObj : listAll) {
                // Compared by class name because the hook has no declaration of the player's
                // types. The match is exact, so a derived class would not be found.
                if (qstrcmp(pObj->metaObject()->className(), "QVlcPlayer") != 0)
                    continue;
                m_pEngine = pObj;
                // Signals are connected by their text for the same reason. A signature that no
                // longer matches the player's compiles all the same and shows up as a runtime
                // warning and missing records.
                connect(pObj, SIGNAL(stateChanged(int)), this, SLOT(onStateChanged(int)));
                connect(pObj, SIGNAL(timeChanged(float)), this, SLOT(onTimeChanged(float)));
                connect(pObj, SIGNAL(lengthChanged(float)), this, SLOT(onLengthChanged(float)));
                connect(pObj, SIGNAL(errorOccurred()), this, SLOT(onErrorOccurred()));
                return true;
            }
        }
        return false;
    }

    // Turns the records into the answer to "engine". Each state is a pair of arrival time in
    // milliseconds and number, oldest first, such as [[1000,3],[5000,5]]; "state" repeats the last
    // number, or is -1 when none arrived. "ok" turns false when the engine is gone, although the
    // records stay.
    QJsonObject report() const
    {
        QJsonArray arrStates;
        for (const auto& entry : m_listStates)
            arrStates.append(QJsonArray{static_cast<double>(entry.first), entry.second});
        QJsonObject o;
        o.insert(QStringLiteral("ok"), m_pEngine != nullptr);
        o.insert(QStringLiteral("states"), arrStates);
        o.insert(QStringLiteral("state"), m_listStates.isEmpty() ? -1 : m_listStates.last().second);
        o.insert(QStringLiteral("time"), static_cast<double>(m_fTime));
        o.insert(QStringLiteral("length"), static_cast<double>(m_fLength));
        o.insert(QStringLiteral("errors"), m_nErrors);
        return o;
    }

public slots:
    // The sequence 3, 5, 5, 5 is stored as 3, 5, while 5, 0, 5 keeps all three entries. Repeats of
    // other states are stored each time.
    void onStateChanged(int nState)
    {
        // The end state repeats every poll; one entry per run of it.
        if (!m_listStates.isEmpty() && m_listStates.last().second == nState && nState == 5)
            return;
        m_listStates.append(qMakePair(QDateTime::currentMSecsSinceEpoch(), nState));
    }
    void onTimeChanged(float fTime) { m_fTime = fTime; }
    void onLengthChanged(float fLength) { m_fLength = fLength; }
    void onErrorOccurred() { ++m_nErrors; }

private:
    // Not owned: the player creates and destroys the engine, and the pointer clears itself then.
    QPointer<QObject> m_pEngine;
    // Arrival time in milliseconds since the epoch, and state. The list grows for the life of the
    // process and is kept when another engine is attached.
    QList<QPair<qint64, int>> m_listStates;
    float m_fTime = 0;
    float m_fLength = 0;
    int m_nErrors = 0;
};

// Stays null until startProbe() creates the recorder, so users check it first. The application
// object owns it.
EngineRecorder* g_pRecorder = nullptr;

// Declared early because the two lookups call each other. The recursion ends after one round: the
// first part of a split path holds no slash.
QObject* findByName(const QString& strName);

// "Outer/inner": the object named inner inside the one named outer (and so
// on), so that a name the full-screen panel repeats can be asked of the main
// window.
QObject* findByPath(const QString& strPath)
{
    const QStringList listNames = strPath.split(QLatin1Char('/'));
    QObject* pObj = findByName(listNames.first());
    // Each further name is searched at any depth below the object found so far, and the first
    // unknown name ends the walk with null. "a/b/c" is c somewhere below b, somewhere below a.
    // Visibility plays no part in these steps.
    for (int i = 1; pObj && i < listNames.size(); ++i)
        pObj = pObj->findChild<QObject*>(listNames.at(i));
    return pObj;
}

// Finds a widget, action or other object by its object name. A top-level widget of that name is
// returned at once, and so is a visible widget inside a window. Hidden widgets and objects that
// are not widgets are just remembered, the first of them being the result when nothing visible
// turns up in any window.
QObject* findByName(const QString& strName)
{
    if (strName.contains(QLatin1Char('/')))
        return findByPath(strName);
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

// The common form of a failed answer: "ok" is false and "error" holds the reason for the test's
// log.
QJsonObject error(const QString& strText)
{
    QJsonObject o;
    o.insert(QStringLiteral("ok"), false);
    o.insert(QStringLiteral("error"), strText);
    return o;
}

// The state of an object as a test sees it. Actions and widgets have different fields, so an
// action is finished early; an object that is neither yields its class alone. Fields that do not
// apply are left out rather than set to a default.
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
        // For an action with a submenu the entries are plain texts. Asking for the QMenu itself
        // gives a full object per entry, further down.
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
    // The widget's top left corner in screen coordinates, whatever its nesting, for tests that
    // send a real pointer there.
    const QPoint ptGlobal = pWidget->mapToGlobal(QPoint(0, 0));
    o.insert(QStringLiteral("globalX"), ptGlobal.x());
    o.insert(QStringLiteral("globalY"), ptGlobal.y());
    o.insert(QStringLiteral("accessibleName"), pWidget->accessibleName());
    // The name of the window the widget is in tells which of two widgets with the same name was
    // found.
    o.insert(QStringLiteral("window"), pWidget->window()->objectName());
    o.insert(QStringLiteral("cursorShape"), static_cast<int>(pWidget->cursor().shape()));
    // The "text" field exists for labels, buttons and line edits; other widgets answer without it.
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
        // Separators and hidden entries are listed too, so a position in this array is the same
        // "index" that menuEntry() accepts.
        for (QAction* pEntry : listActions) {
            QJsonObject e;
            e.insert(QStringLiteral("text"), pEntry->text());
            e.insert(QStringLiteral("enabled"), pEntry->isEnabled());
            e.insert(QStringLiteral("visible"), pEntry->isVisible());
            e.insert(QStringLiteral("checked"), pEntry->isChecked());
            e.insert(QStringLiteral("separator"), pEntry->isSeparator());
            e.insert(QStringLiteral("toolTip"), pEntry->toolTip());
            e.insert(QStringLiteral("data"), pEntry->data().toString());
            entries.append(e);
        }
        o.insert(QStringLiteral("entries"), entries);
        // What the parent menu shows for this menu.
        o.insert(QStringLiteral("menuActionEnabled"), pMenu->menuAction()->isEnabled());
        o.insert(QStringLiteral("menuActionVisible"), pMenu->menuAction()->isVisible());
    }
    return o;
}

// The rows of an item view's model, depth first: {"text", "children"}.
QJsonArray modelRows(const QAbstractItemModel* pModel, const QModelIndex& parent)
{
    // Walks the model by recursion and reads column 0 of each row. A row that reports children
    // gets a "children" array of the same form; a leaf has no such key. For a list of two rows
    // without children the result is two objects with "text" and "toolTip".
    QJsonArray rows;
    for (int nRow = 0; nRow < pModel->rowCount(parent); ++nRow) {
        const QModelIndex index = pModel->index(nRow, 0, parent);
        QJsonObject row;
        row.insert(QStringLiteral("text"), index.data(Qt::DisplayRole).toString());
        row.insert(QStringLiteral("toolTip"), index.data(Qt::ToolTipRole).toString());
        if (pModel->hasChildren(index))
            row.insert(QStringLiteral("children"), modelRows(pModel, index));
        rows.append(row);
    }
    return rows;
}

// Local files dragged onto a widget and dropped, as a file manager does: like
// Qt, the events go to the first widget from there upwards that takes drops.
QJsonObject dropFiles(QWidget* pOver, const QJsonArray& arrPaths)
{
    QWidget* pTarget = pOver;
    // The search stops at the window: a dialog that takes no drops does not pass them to the
    // window it belongs to.
    while (pTarget && !pTarget->acceptDrops())
        pTarget = pTarget->isWindow() ? nullptr : pTarget->parentWidget();
    if (!pTarget)
        return QJsonObject{{QStringLiteral("ok"), false},
                           {QStringLiteral("error"), QStringLiteral("drops refused")}};
    QList<QUrl> listUrls;
    for (const QJsonValue& value : arrPaths)
        listUrls.append(QUrl::fromLocalFile(value.toString()));
    // The events below hold a pointer to this object. It may live on the stack because sendEvent()
    // delivers them before it returns.
    QMimeData data;
    data.setUrls(listUrls);
    const QPoint ptCentre = pTarget->rect().center();
    // The order enter, move, drop is required: Qt sends the later two to the widget that accepted
    // the enter event. The position is the centre of the target in its own coordinates.
    QDragEnterEvent enter(ptCentre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &enter);
    // Ends the drag properly for a widget that refuses the files: it gets a leave event and no
    // drop.
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(pTarget, &leave);
        return QJsonObject{{QStringLiteral("ok"), false},
                           {QStringLiteral("error"), QStringLiteral("enter refused")}};
    }
    QDragMoveEvent move(ptCentre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &move);
    QDropEvent drop(ptCentre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &drop);
    QJsonObject o;
    // Success is the acceptance of the drop itself. The actions of the move and of the drop are
    // reported separately, because a handler may change the proposed copy.
    o.insert(QStringLiteral("ok"), drop.isAccepted());
    o.insert(QStringLiteral("moveAction"), static_cast<int>(move.dropAction()));
    o.insert(QStringLiteral("dropAction"), static_cast<int>(drop.dropAction()));
    o.insert(QStringLiteral("target"), pTarget->objectName());
    return o;
}

// Calls a slot or invokable method by name, queued, with no argument or one
// string argument.
QJsonObject invoke(QObject* pObj, const QString& strMethod, const QJsonValue& vArg)
{
    // The argument decides which overload is called: a JSON string gives "name(QString)"; a
    // missing value or another type gives "name()". A slot taking const QString& is found as well,
    // since Qt drops the const reference from signatures.
    const QByteArray baName = strMethod.toLatin1();
    const bool bWithArg = vArg.isString();
    const QByteArray baSignature =
        baName + (bWithArg ? QByteArrayLiteral("(QString)") : QByteArrayLiteral("()"));
    // Checked beforehand so that a misspelt name reaches the test as an error with the signature
    // that was looked for.
    if (pObj->metaObject()->indexOfMethod(baSignature.constData()) < 0)
        return error(QStringLiteral("no method ") + QString::fromLatin1(baSignature));
    const QString strArg = vArg.toString();
    // Queued, so that a slot that opens a modal dialog does not hold up the answer. Qt copies the
    // argument into the queued call, so strArg may go out of scope. "ok" tells that the call was
    // queued, not that it has run.
    const bool bQueued = bWithArg ? QMetaObject::invokeMethod(pObj, baName.constData(), Qt::QueuedConnection,
                                                              Q_ARG(QString, strArg))
                                  : QMetaObject::invokeMethod(pObj, baName.constData(), Qt::QueuedConnection);
    return QJsonObject{{QStringLiteral("ok"), bQueued}};
}

// The entry of a menu chosen by tool tip, text or position.
QAction* menuEntry(QMenu* pMenu, const QJsonObject& req)
{
    // Returns the first entry that meets any given criterion. Empty strings are ignored, and a
    // missing index becomes -1, which no position equals. Separators count as positions but cannot
    // be chosen: in the list A, separator, B, index 2 gives B and index 1 gives null.
    const QList<QAction*> listActions = pMenu->actions();
    const QString strToolTip = req.value(QStringLiteral("toolTip")).toString();
    const QString strText = req.value(QStringLiteral("text")).toString();
    const int nIndex = req.value(QStringLiteral("index")).toInt(-1);
    for (int i = 0; i < listActions.size(); ++i) {
        QAction* pAction = listActions.at(i);
        if (pAction->isSeparator())
            continue;
        if ((!strToolTip.isEmpty() && pAction->toolTip() == strToolTip) ||
            (!strText.isEmpty() && pAction->text() == strText) || i == nIndex)
            return pAction;
    }
    return nullptr;
}

// Lists the texts of the visible message boxes and, with bClose, has them answered with OK
// afterwards. The texts are read before anything closes, so the answer names the boxes being
// dismissed.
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
            // Done from the event loop, after the answer is written: ending one box may let the
            // player run on and open the next. The guard covers a box that is destroyed before
            // that.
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

// Lists hidden top-level widgets as well, so a test must look at "visible". "state" is the numeric
// value of the window state flags.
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

// Carries out one request and returns exactly one answer. Operations that need no object come
// first; then the object is looked up, and the rest work on it. An unknown operation with an
// unknown name is therefore reported as a missing object. Whatever may start a modal loop is
// queued with a zero timer, so the answer leaves first; "ok" then means accepted, not finished.
QJsonObject answer(const QJsonObject& req)
{
    const QString strOp = req.value(QStringLiteral("op")).toString();
    const QString strName = req.value(QStringLiteral("name")).toString();
    if (strOp == QLatin1String("windows"))
        return windows();
    if (strOp == QLatin1String("engine")) {
        // Tries to attach once more in case no engine existed when the windows were shown.
        if (!g_pRecorder || !g_pRecorder->attach())
            return error(QStringLiteral("no engine"));
        return g_pRecorder->report();
    }
    if (strOp == QLatin1String("answerFileDialog")) {
        // Chooses a path in the visible file dialog and accepts it.
        const QString strPath = req.value(QStringLiteral("path")).toString();
        const QWidgetList listTop = QApplication::topLevelWidgets();
        for (QWidget* pTop : listTop) {
            auto* pDialog = qobject_cast<QFileDialog*>(pTop);
            if (!pDialog || !pDialog->isVisible())
                continue;
            QPointer<QFileDialog> guard(pDialog);
            // Accepting the dialog lets the player go on with the chosen file, which may take long
            // or open a message box, so it happens after the answer.
            QTimer::singleShot(0, qApp, [guard, strPath] {
                if (!guard)
                    return;
                // As typed: the whole path in the name field, then Enter.
                guard->setDirectory(QFileInfo(strPath).absolutePath());
                // Qt's own dialog has a name field called "fileNameEdit"; where it is not found,
                // selectFile() has to do.
                if (auto* pEdit = guard->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    pEdit->setText(strPath);
                else
                    guard->selectFile(strPath);
                // Called by name because QFileDialog declares accept() as protected.
                QMetaObject::invokeMethod(guard, "accept");
            });
            return QJsonObject{{QStringLiteral("ok"), true}};
        }
        return error(QStringLiteral("no file dialog"));
    }
    if (strOp == QLatin1String("boxes"))
        return messageBoxes(false);
    if (strOp == QLatin1String("closeBoxes"))
        return messageBoxes(true);
    if (strOp == QLatin1String("quit")) {
        // Closing may ask a question or end the program, so the answer goes out first. Menus are
        // left out, being visible top-level widgets but not windows to close. A window may still
        // refuse.
        QTimer::singleShot(0, qApp, [] {
            const QWidgetList listTop = QApplication::topLevelWidgets();
            for (QWidget* pTop : listTop) {
                if (pTop->isVisible() && !qobject_cast<QMenu*>(pTop))
                    pTop->close();
            }
        });
        return QJsonObject{{QStringLiteral("ok"), true}};
    }
    // The operations below all need a named object, so a failed lookup ends the request here and
    // they can use pObj without a null check.
    QObject* pObj = findByName(strName);
    if (!pObj)
        return error(QStringLiteral("no object named ") + strName);
    if (strOp == QLatin1String("get"))
        return describe(pObj);
    if (strOp == QLatin1String("property")) {
        const QByteArray prop = req.value(QStringLiteral("property")).toString().toLatin1();
        QJsonObject o;
        o.insert(QStringLiteral("ok"), true);
        // An unknown property gives an invalid variant and so the value null, with "ok" still
        // true.
        o.insert(QStringLiteral("value"), QJsonValue::fromVariant(pObj->property(prop.constData())));
        return o;
    }
    if (strOp == QLatin1String("click") || strOp == QLatin1String("trigger")) {
        // Queued, so that a modal loop started by the click does not hold the answer.
        QPointer<QObject> guard(pObj);
        // The guard turns null when the object is destroyed before the timer fires; both casts
        // then fail and nothing happens. The same holds for an object that is neither a button nor
        // an action.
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
            // Emits the menu's signal by hand. Slots connected directly run before the call
            // returns, so describe() sees the entries they have just filled in.
            QMetaObject::invokeMethod(pMenu, "aboutToShow");
            return describe(pMenu);
        }
        return error(QStringLiteral("not a menu"));
    }
    if (strOp == QLatin1String("triggerEntry")) {
        // Opens the menu the way a click does, then chooses an entry (queued).
        auto* pMenu = qobject_cast<QMenu*>(pObj);
        if (!pMenu)
            return error(QStringLiteral("not a menu"));
        // Must come before the search: a menu filled on opening may hold old entries or none until
        // then.
        QMetaObject::invokeMethod(pMenu, "aboutToShow");
        QAction* pEntry = menuEntry(pMenu, req);
        if (!pEntry)
            return error(QStringLiteral("no such entry"));
        // Triggering a disabled action does nothing and says nothing, so the test is told instead.
        if (!pEntry->isEnabled() || !pEntry->isVisible())
            return error(QStringLiteral("entry not available"));
        // The menu may be filled again before the timer fires, which can delete this entry.
        QPointer<QAction> guard(pEntry);
        QTimer::singleShot(0, qApp, [guard] {
            if (guard)
                guard->trigger();
        });
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("text"), pEntry->text()}};
    }
    if (strOp == QLatin1String("actionRect")) {
        // Where a menu's entry is on screen, in the menu bar or the open
        // menu that holds it, so that a pointer can be sent there.
        auto* pMenu = qobject_cast<QMenu*>(pObj);
        if (!pMenu)
            return error(QStringLiteral("not a menu"));
        const QList<QWidget*> listHolders = pMenu->menuAction()->associatedWidgets();
        // The menu's action can sit in several widgets; the first visible one that has a place for
        // it is used. For a holder that is neither a menu bar nor a menu, rc stays empty and the
        // holder is skipped.
        for (QWidget* pHolder : listHolders) {
            QRect rc;
            if (auto* pBar = qobject_cast<QMenuBar*>(pHolder))
                rc = pBar->actionGeometry(pMenu->menuAction());
            else if (auto* pParentMenu = qobject_cast<QMenu*>(pHolder))
                rc = pParentMenu->actionGeometry(pMenu->menuAction());
            if (!pHolder->isVisible() || rc.isEmpty())
                continue;
            // The rectangle is relative to its holder, so the corner is moved to screen
            // coordinates while the size stays. With the bar at (100, 50) and an entry at (40, 0),
            // the answer is x 140, y 50.
            const QPoint ptGlobal = pHolder->mapToGlobal(rc.topLeft());
            return QJsonObject{{QStringLiteral("ok"), true},
                               {QStringLiteral("x"), ptGlobal.x()},
                               {QStringLiteral("y"), ptGlobal.y()},
                               {QStringLiteral("width"), rc.width()},
                               {QStringLiteral("height"), rc.height()}};
        }
        return error(QStringLiteral("entry not on screen"));
    }
    if (strOp == QLatin1String("items")) {
        auto* pView = qobject_cast<QAbstractItemView*>(pObj);
        if (!pView || !pView->model())
            return error(QStringLiteral("not an item view"));
        QJsonObject o = describe(pView);
        // Starts at the view's root index, so a view that shows part of a model reports that part.
        o.insert(QStringLiteral("rows"), modelRows(pView->model(), pView->rootIndex()));
        // -1 when no row is current.
        o.insert(QStringLiteral("currentRow"), pView->currentIndex().row());
        return o;
    }
    if (strOp == QLatin1String("drop")) {
        auto* pWidget = qobject_cast<QWidget*>(pObj);
        if (!pWidget)
            return error(QStringLiteral("not a widget"));
        // Paths missing from the request become an empty array, and the widget is then offered a
        // drag without files.
        return dropFiles(pWidget, req.value(QStringLiteral("paths")).toArray());
    }
    if (strOp == QLatin1String("invoke"))
        return invoke(pObj, req.value(QStringLiteral("method")).toString(), req.value(QStringLiteral("arg")));
    if (strOp == QLatin1String("moveSlider")) {
        // Moves the handle as a drag does: the slider reports a user action
        // before its value changes (programmatic setValue does not).
        auto* pSlider = qobject_cast<QAbstractSlider*>(pObj);
        if (!pSlider)
            return error(QStringLiteral("not a slider"));
        if (!pSlider->isEnabled())
            return error(QStringLiteral("slider disabled"));
        // Press, move and release, as with a mouse. A slider with tracking changes its value at
        // the move, one without it at the release; both are over when describe() reads the value.
        // Qt limits the position to the slider's range.
        pSlider->setSliderDown(true);
        pSlider->setSliderPosition(req.value(QStringLiteral("value")).toInt());
        pSlider->setSliderDown(false);
        return describe(pSlider);
    }
    if (strOp == QLatin1String("clickRow")) {
        // A left click on a row of an item view, as the mouse gives it
        // (press and release on the row's centre in the viewport).
        auto* pView = qobject_cast<QAbstractItemView*>(pObj);
        if (!pView || !pView->model())
            return error(QStringLiteral("not an item view"));
        // The row counts below the view's root index. A number outside the model yields an invalid
        // index, which is caught next.
        const QModelIndex index =
            pView->model()->index(req.value(QStringLiteral("row")).toInt(), 0, pView->rootIndex());
        if (!index.isValid())
            return error(QStringLiteral("no such row"));
        if (!pView->isVisible())
            return error(QStringLiteral("view not visible"));
        // Scroll first: the rectangle of a row is relative to the visible area and changes with
        // the scroll position.
        pView->scrollTo(index);
        const QPoint ptAt = pView->visualRect(index).center();
        // An item view receives its mouse events through the viewport, and the position is in the
        // viewport's coordinates.
        QWidget* pViewport = pView->viewport();
        QPointer<QWidget> guard(pViewport);
        QTimer::singleShot(0, qApp, [guard, ptAt] {
            for (QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                // Checked for each event, since the press may already have destroyed the view.
                if (!guard)
                    return;
                // The last button argument is the set of buttons still held, hence the left one at
                // the press and none at the release.
                QMouseEvent event(eType, ptAt, guard->mapToGlobal(ptAt), Qt::LeftButton,
                                  eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(guard, &event);
            }
        });
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("text"), index.data().toString()}};
    }
    if (strOp == QLatin1String("key")) {
        // A key press and release sent to the named widget.
        auto* pWidget = qobject_cast<QWidget*>(pObj);
        if (!pWidget)
            return error(QStringLiteral("not a widget"));
        const int nKey = req.value(QStringLiteral("key")).toInt();
        QPointer<QWidget> guard(pWidget);
        // Press and release are sent after the answer, and the guard is looked at before each
        // because the press may close the widget.
        QTimer::singleShot(0, qApp, [guard, nKey] {
            for (QEvent::Type eType : {QEvent::KeyPress, QEvent::KeyRelease}) {
                if (!guard)
                    return;
                // The event carries a key code without text, so it suits shortcuts and control
                // keys but does not type a character into an edit field.
                QKeyEvent event(eType, nKey, Qt::NoModifier);
                QApplication::sendEvent(guard, &event);
            }
        });
        return QJsonObject{{QStringLiteral("ok"), true}};
    }
    if (strOp == QLatin1String("setValue")) {
        if (auto* pSlider = qobject_cast<QAbstractSlider*>(pObj)) {
            // A change by program: unlike "moveSlider" it gives no press, move or release signals.
            pSlider->setValue(req.value(QStringLiteral("value")).toInt());
            return describe(pSlider);
        }
        return error(QStringLiteral("not a slider"));
    }
    return error(QStringLiteral("unknown op ") + strOp);
}

// Appends one line per window shown to the file named by RH_PROBE_SHOWLOG
// (when set):
// a program that must end without a window (a second instance) is checked
// with it.
// The engine recorder is attached when the first window shows, which is
// after the window has built its engine and before anything is opened.
class ShowLog : public QObject
{
public:
    // An empty file name switches the log off; attaching the recorder goes on regardless.
    ShowLog(const QString& strFile, QObject* pParent) : QObject(pParent), m_strFile(strFile) {}

protected:
    // Installed on the application object, this sees every event for objects in its thread before
    // they do, so the cheap test of the type comes first. It returns false throughout, which lets
    // each event go on to its receiver.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pWatched->isWidgetType()) {
            auto* pWidget = static_cast<QWidget*>(pWatched);
            const Qt::WindowType type = pWidget->windowType();
            // Called at each widget shown; once the engine is attached the call returns
            // immediately.
            if (g_pRecorder)
                g_pRecorder->attach();
            // Child widgets, tool tips and popups such as menus are not counted as windows.
            if (pWidget->isWindow() && type != Qt::ToolTip && type != Qt::Popup && !m_strFile.isEmpty()) {
                QFile file(m_strFile);
                // Opened and closed for each line, so a line is on disk even if the program ends
                // abruptly soon after. Append mode keeps the lines of earlier windows. A line
                // holds time, class and object name, with nothing after the last blank for an
                // unnamed window.
                if (file.open(QIODevice::Append)) {
                    const QString strLine = QStringLiteral("%1 %2 %3\n")
                                                .arg(QDateTime::currentMSecsSinceEpoch())
                                                .arg(QString::fromLatin1(pWidget->metaObject()->className()),
                                                     pWidget->objectName());
                    file.write(strLine.toUtf8());
                }
            }
        }
        return false;
    }

private:
    QString m_strFile;
};

// Runs once while the application object is being built, before the player has windows. Programs
// without a QApplication are left alone. Recorder and event filter are set up before the socket is
// looked at, so the window log works without RH_PROBE_SOCKET.
void startProbe()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Child programs (the splash) inherit the preload: only the player answers.
    if (!QCoreApplication::applicationFilePath().endsWith(QLatin1String("/Loader")))
        return;
    g_pRecorder = new EngineRecorder(qApp);
    qApp->installEventFilter(new ShowLog(qEnvironmentVariable("RH_PROBE_SHOWLOG"), qApp));
    const QString strSocket = qEnvironmentVariable("RH_PROBE_SOCKET");
    if (strSocket.isEmpty())
        return;
    auto* pServer = new QLocalServer(QCoreApplication::instance());
    // When the name cannot be used, the player runs on without answering, and the test notices by
    // its timeout.
    if (!pServer->listen(strSocket)) {
        delete pServer;
        return;
    }
    QObject::connect(pServer, &QLocalServer::newConnection, pServer, [pServer] {
        // One signal may stand for several connections, so all pending ones are taken. Each socket
        // deletes itself after it disconnects.
        while (QLocalSocket* pSocket = pServer->nextPendingConnection()) {
            QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
            QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket] {
                // Data arrives in arbitrary pieces. An incomplete line stays in the buffer until
                // the rest comes, and several lines in one piece are answered in order. A line
                // that is not a JSON object becomes an empty request and gets an error answer.
                while (pSocket->canReadLine()) {
                    const QJsonObject req = QJsonDocument::fromJson(pSocket->readLine()).object();
                    // The compact form holds no line breaks, so the newline added here marks the
                    // end of the answer. The flush after it hands the answer over before queued
                    // actions run.
                    pSocket->write(QJsonDocument(answer(req)).toJson(QJsonDocument::Compact) + '\n');
                    pSocket->flush();
                }
            });
        }
    });
}

} // namespace

// Registers startProbe() when the library is loaded; Qt calls it from the constructor of the
// application object. This is how a preloaded library gets to run without any call from the
// player.
Q_COREAPP_STARTUP_FUNCTION(startProbe)

#include "probe.moc"
