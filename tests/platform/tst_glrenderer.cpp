#include "platform/GlRenderer.h"
#include "testenv.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Shared objects of a GL driver mapped into this process.
QStringList loadedGlDrivers()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList listDrivers;
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("maps unreadable")};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("_dri.so") || line.contains("libgallium") || line.contains("libLLVM"))
            listDrivers << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    }
    listDrivers.removeDuplicates();
    return listDrivers;
}

} // namespace

class TestGlRenderer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    // The child's answer, for probes that misbehave in every way one can.
    void probes_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("timeoutMs");

        // The answering probes have all the time they need; the hanging ones
        // outlive a short limit by far.
        QTest::newRow("first line") << QByteArray("printf 'llvmpipe (LLVM 15)\\nmore\\n'")
                                    << "llvmpipe (LLVM 15)" << 10000;
        QTest::newRow("no newline") << QByteArray("printf 'Mesa Intel(R) UHD'") << "Mesa Intel(R) UHD"
                                    << 10000;
        QTest::newRow("stderr ignored") << QByteArray("echo noise >&2; echo AMD") << "AMD" << 10000;
        QTest::newRow("failure") << QByteArray("echo half; exit 1") << QString() << 10000;
        QTest::newRow("killed by a signal") << QByteArray("echo x; kill -SEGV $$") << QString() << 10000;
        QTest::newRow("silent") << QByteArray("true") << QString() << 10000;
        QTest::newRow("hangs") << QByteArray("echo early; exec sleep 30") << QString() << 500;
        QTest::newRow("hangs holding the pipe") << QByteArray("sleep 5 & echo x; wait") << QString() << 500;
    }

    void probes()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, expected);
        QFETCH(int, timeoutMs);
        const QString strProgram = m_dir.filePath(
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QFile file(strProgram);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + '\n');
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(Platform::runRendererProbe(strProgram, timeoutMs), expected);
    }

    void missingProgram()
    {
        QCOMPARE(Platform::runRendererProbe(m_dir.filePath(QStringLiteral("none")), 2000), QString());
    }

    // The real probe beside the application names the display's renderer,
    // and no GL driver comes into this process for it.
    void realProbe()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X display");
        QCOMPARE(loadedGlDrivers(), QStringList());
        Platform::startOpenGLRendererQuery();
        const QString strRenderer = Platform::openGLRenderer();
        QVERIFY2(!strRenderer.isEmpty(), "GlProbe gave no renderer");
        // Asked once: the answer stays.
        QCOMPARE(Platform::openGLRenderer(), strRenderer);
        QCOMPARE(loadedGlDrivers(), QStringList());
    }
};

RH_TEST_MAIN(TestGlRenderer)
#include "tst_glrenderer.moc"
