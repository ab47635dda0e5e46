/*
 * Parses the command line once into a single process-wide record, which the static getters then
 * read until the frame is torn down. init fills that record and, in pop-up address mode, also
 * hands the address to the desktop. uninit flushes the settings and puts the record back to its
 * defaults. Diagnostic lines from here go to the installed hook, or to the default log when there
 * is none.
 */
#include "Framework.h"

#include "Log.h"
#include "NySettings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

struct FrameworkState
{
    bool bInitialized = false;
    bool bPopUrl = false;
    bool bStartedWithFile = false;
    bool bAboutIconShow = true;
    QString strSkin;
    QString strLanguage;
    QString strPopupUrl;
};

FrameworkState& fw()
{
    static FrameworkState s;
    return s;
}

const QString kOptSkin = QStringLiteral("-s");
const QString kOptLanguage = QStringLiteral("-l");
const QString kOptPopupUrl = QStringLiteral("--popup-url");

// Mirrors the player's own file-list rule: an option word that has a value
// after it removes every entry equal to the word and every entry equal to the
// value; a trailing option word without value stays as a file name.
bool hasFileArgument(const QStringList& listArgs)
{
    QStringList listFiles = listArgs;
    // Walks the untouched copy, so removals from listFiles cannot shift the index. With "-s dark
    // dark" both the option and every "dark" go, which leaves no file; with "-s dark a.avi" the
    // entry "a.avi" remains.
    for (int i = 0; i + 1 < listArgs.size(); ++i) {
        const QString& strArg = listArgs.at(i);
        if (strArg == kOptSkin || strArg == kOptLanguage || strArg == kOptPopupUrl) {
            listFiles.removeAll(strArg);
            listFiles.removeAll(listArgs.at(i + 1));
        }
    }
    return !listFiles.isEmpty();
}

} // namespace

Framework::LogHook Framework::m_pLog = nullptr;

void Framework::init(int nFlags, int argc, char** argv)
{
    Q_UNUSED(nFlags); // no flags are defined
    FrameworkState& s = fw();
    // A repeated init keeps nothing from the one before. This also resets the About icon flag, so
    // setAboutIcnShow has to be called after init to last.
    s = FrameworkState();

    QStringList listArgs;
    for (int i = 1; argv && i < argc; ++i) {
        if (argv[i])
            listArgs.append(QString::fromLocal8Bit(argv[i]));
    }
    // The index moves on by one, so a value is itself looked at as an option: "-s -l x" gives skin
    // "-l" and language "x". When an option is repeated, the last value wins.
    for (int i = 0; i + 1 < listArgs.size(); ++i) {
        const QString& strArg = listArgs.at(i);
        if (strArg == kOptSkin)
            s.strSkin = listArgs.at(i + 1);
        else if (strArg == kOptLanguage)
            s.strLanguage = listArgs.at(i + 1);
        else if (strArg == kOptPopupUrl) {
            s.bPopUrl = true;
            s.strPopupUrl = listArgs.at(i + 1);
        }
    }
    // A trailing option word has no value and is not seen by the loop above; it still selects
    // pop-up mode, with an empty address.
    if (!listArgs.isEmpty() && listArgs.constLast() == kOptPopupUrl)
        s.bPopUrl = true;
    s.bStartedWithFile = !s.bPopUrl && hasFileArgument(listArgs);
    s.bInitialized = true;

    if (s.bPopUrl) {
        // Only web addresses are handed to the desktop; anything else is refused.
        const QUrl url(s.strPopupUrl, QUrl::StrictMode);
        const bool bWeb = url.isValid() &&
                          (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
        // QDesktopServices needs a QGuiApplication, so the application object must exist before
        // init for an address to be opened.
        if (bWeb && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QDesktopServices::openUrl(url);
        else
            log("pop-up address refused: not a web address");
    }

    log(QStringLiteral("init: %1 argument(s)%2%3")
            .arg(listArgs.size())
            .arg(s.bStartedWithFile ? QStringLiteral(", with file") : QString(),
                 s.bPopUrl ? QStringLiteral(", pop-up address mode") : QString())
            .toUtf8()
            .constData());
}

void Framework::uninit()
{
    if (!fw().bInitialized)
        return;
    NySettings::instance()->sync();
    log("uninit");
    fw() = FrameworkState();
}

bool Framework::isInitialized()
{
    return fw().bInitialized;
}

void Framework::startService()
{
    log("services started");
}

bool Framework::isAppUsedToPopUrl()
{
    return fw().bPopUrl;
}

QString Framework::popupUrl()
{
    return fw().strPopupUrl;
}

bool Framework::startedWithFileArgument()
{
    return fw().bStartedWithFile;
}

QString Framework::commandLineSkin()
{
    return fw().strSkin;
}

QString Framework::commandLineLanguage()
{
    return fw().strLanguage;
}

void Framework::setAboutIcnShow(bool bShow)
{
    fw().bAboutIconShow = bShow;
}

bool Framework::isAboutIcnShow()
{
    return fw().bAboutIconShow;
}

// The callback runs synchronously, before this returns, and is told that no update was started.
bool Framework::forceUpdatedCheck(NyUpdateCallback callback)
{
    if (callback)
        callback(false);
    return true;
}

void Framework::log(const char* strText)
{
    if (!strText)
        return;
    // The hook replaces the default log instead of adding to it. Callers here pass temporary
    // buffers, so a hook that keeps the text must copy it.
    if (m_pLog)
        m_pLog(strText);
    else
        Log("Framework", 1, "%s", strText);
}
