// Asks the single-instance guard the way the player's start-up does and
// prints the answers, for the guard test.
//   fw_instance_helper ask [arguments...]   two answers (and a refusal, if any), then exit
//   fw_instance_helper hold [arguments...]  one answer, then hold the guard until
//                                           "quit" arrives on standard input; prints
//                                           "raised" for every bring-to-front request
//                                           and "asked" for every request signalled
//   fw_instance_helper folder               the session folder, then exit
#include "Framework.h"
#include "NySingleInstance.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

void say(const char* strText)
{
    std::fputs(strText, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* answer(bool b)
{
    return b ? "true" : "false";
}

// Reports every request to come to the front instead of showing itself.
class HolderWindow : public QWidget
{
public:
    void setVisible(bool bVisible) override
    {
        if (bVisible)
            say("raised");
    }
};

// Ends the event loop when "quit" or the end of standard input arrives.
class InputWatch : public QObject
{
    Q_OBJECT
public:
    InputWatch() : m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_notifier, SIGNAL(activated(int)), this, SLOT(onInputActivated()));
    }

private slots:
    void onInputActivated()
    {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || std::memchr(buffer, 'q', static_cast<size_t>(n))) {
            m_notifier.setEnabled(false);
            QCoreApplication::quit();
        }
    }

private:
    QSocketNotifier m_notifier;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    const bool bHold = std::strcmp(argv[1], "hold") == 0;

    std::vector<char*> listArgs{argv[0]};
    for (int i = 2; i < argc; ++i)
        listArgs.push_back(argv[i]);
    listArgs.push_back(nullptr);
    Framework::init(0, static_cast<int>(listArgs.size()) - 1, listArgs.data());
    // The framework's log lines, for the test to read.
    Framework::m_pLog = [](const char* strText) { std::fprintf(stderr, "log %s\n", strText); };

    NySingleInstance* pGuard = NySingleInstance::instance();
    if (std::strcmp(argv[1], "folder") == 0) {
        std::printf("folder %s\n", NySingleInstance::sessionFolder().toLocal8Bit().constData());
        return 0;
    }
    if (!bHold) {
        const bool bFirst = pGuard->isAppRunnabled();
        const bool bSecond = pGuard->isAppRunnabled();
        std::printf("answers %s %s\n", answer(bFirst), answer(bSecond));
        if (!pGuard->refusal().isEmpty())
            std::printf("refused %s\n", pGuard->refusal().toUtf8().constData());
        std::fflush(stdout);
        pGuard->release();
        Framework::uninit();
        return 0;
    }

    const bool bRunnable = pGuard->isAppRunnabled();
    std::printf("holding %s\n", answer(bRunnable));
    std::fflush(stdout);

    HolderWindow window;
    pGuard->setTopLevelWidget(&window);
    QObject::connect(pGuard, &NySingleInstance::secondInstanceAsked, [] { say("asked"); });
    InputWatch watch;
    const int nResult = app.exec();
    pGuard->release();
    Framework::uninit();
    say("released");
    return nResult;
}

#include "fw_instance_helper.moc"
