/*
 * Drives the picture adjustment dialog against a real libvlc player and checks three places at
 * once: the sliders, the adjustApplied signal and the values the engine holds. One player serves
 * the whole run, so before each case the stored settings are cleared and the engine is reset. A
 * case stores what it needs, builds a dialog and hands it the player, which applies the stored
 * values. Slider moves then reach the engine directly, but the settings change only through the
 * Close button.
 */
#include "NyPlaySeekingBar.h"
#include "NySettings.h"
#include "dialogs/AdjustDialog.h"
#include "engine/QVlcPlayer.h"
#include "testenv.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <vlc/vlc.h>

#include <memory>

namespace {

// Runs parallel to kKeys, and form() uses the same index for its labels, ranges and start values,
// so an order change must be made in all of them. The signal has another order, with contrast
// first.
const char* const kSliders[] = {"hueSlider", "brightnessSlider", "contrastSlider", "saturationSlider",
                                "gammaSlider"};
const char* const kKeys[] = {"hue", "brightness", "contrast", "saturation", "gamma"};

// The members follow the argument order of adjustApplied, which lastApplied() relies on when it
// fills them by position.
struct Applied
{
    float fContrast, fBrightness;
    int nHue;
    float fSaturation, fGamma;
};

// The spy must have recorded at least one signal, because last() may not be called on an empty
// list. Callers check the count beforehand.
Applied lastApplied(const QSignalSpy& spy)
{
    const QList<QVariant> args = spy.last();
    return {args.at(0).toFloat(), args.at(1).toFloat(), args.at(2).toInt(), args.at(3).toFloat(),
            args.at(4).toFloat()};
}

// Looks the slider up by object name and gives null if there is none. The dialog owns the result,
// so it must not be used after the dialog is gone.
NyPlaySeekingBar* slider(const AdjustDialog& dlg, const char* strName)
{
    return dlg.findChild<NyPlaySeekingBar*>(QLatin1String(strName));
}

QPushButton* button(const AdjustDialog& dlg, const char* strName)
{
    return dlg.findChild<QPushButton*>(QLatin1String(strName));
}

// Gives an invalid QVariant for a key with nothing stored, which differs from a stored zero.
QVariant stored(const char* strKey)
{
    return NySettings::instance()->applicationParam(QLatin1String(strKey));
}

} // namespace

class TestAdjustDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void form();
    void openingAppliesStoredValues_data();
    void openingAppliesStoredValues();
    void sliderMovesApplyAtOnce();
    void onlyCloseStores_data();
    void onlyCloseStores();
    void resetThenClose();
    void withoutPlayer();

private:
    // Reads the value back from libvlc itself, so a test can tell a signal that was merely sent
    // from a setting that took effect.
    float engineValue(libvlc_video_adjust_option_t option) const
    {
        return libvlc_video_get_adjust_float(m_pPlayer->mediaPlayer(), option);
    }

    std::unique_ptr<QVlcPlayer> m_pPlayer;
};

void TestAdjustDialog::initTestCase()
{
    // Set before the player exists, so that it is in place whenever the engine starts. The dummy
    // outputs let the test run without a sound device or a video window.
    qputenv("REELHALL_VLC_EXTRA_ARGS", "--aout=adummy --vout=dummy --no-lua --no-interact");
    m_pPlayer.reset(new QVlcPlayer);
    QVERIFY(m_pPlayer->initVLCLibrary());
    QVERIFY(m_pPlayer->createEnginePlayer());
}

void TestAdjustDialog::cleanupTestCase()
{
    // Taken down in reverse order: the engine player goes before the library it was created from.
    m_pPlayer->releaseEnginePlayer();
    m_pPlayer->releaseVLCLibrary();
    m_pPlayer.reset();
}

void TestAdjustDialog::init()
{
    // Nothing stored: every case states what it needs.
    for (const char* strKey : kKeys)
        NySettings::instance()->setApplicationParam(QLatin1String(strKey), QVariant());
    // Clearing the settings is not enough, as the shared engine would keep the values of the case
    // before. withoutPlayer() depends on this when it expects a contrast of 1.0.
    QVERIFY(m_pPlayer->resetAdjust());
}

void TestAdjustDialog::form()
{
    AdjustDialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Effects"));
    QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("nyDialogExClient")));
    dlg.show();
    QCOMPARE(dlg.size(), QSize(400, 200));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    const QStringList listLabels = {QStringLiteral("Hue"), QStringLiteral("Brightness"),
                                    QStringLiteral("Contrast"), QStringLiteral("Saturation"),
                                    QStringLiteral("Gamma")};
    const QList<QPair<int, int>> listRanges = {{-180, 180}, {0, 200}, {0, 200}, {0, 300}, {0, 100}};
    // These are the neutral positions. Four sliders show 100 or 0 for no change, but gamma counts
    // in tenths, so its 10 means 1.0.
    const QList<int> listInitial = {0, 100, 100, 100, 10};
    for (int i = 0; i < 5; ++i) {
        NyPlaySeekingBar* pSlider = slider(dlg, kSliders[i]);
        QVERIFY2(pSlider, kSliders[i]);
        QCOMPARE(pSlider->orientation(), Qt::Horizontal);
        QCOMPARE(pSlider->minimum(), listRanges.at(i).first);
        QCOMPARE(pSlider->maximum(), listRanges.at(i).second);
        QCOMPARE(pSlider->value(), listInitial.at(i));
        // Its label names it for a screen reader.
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pSlider);
        QVERIFY(pAccessible);
        QCOMPARE(pAccessible->text(QAccessible::Name), listLabels.at(i));
        // WA_SetCursor tells whether a widget has a cursor of its own. The shape alone would not,
        // since cursor() otherwise returns the inherited one. Only hue, brightness and contrast
        // have their own.
        QCOMPARE(pSlider->testAttribute(Qt::WA_SetCursor), i < 3);
        if (i < 3)
            QCOMPARE(pSlider->cursor().shape(), Qt::ArrowCursor);
    }
    QCOMPARE(button(dlg, "btnRestore")->text(), QStringLiteral("Reset"));
    QCOMPARE(button(dlg, "btnClose")->text(), QStringLiteral("Close"));
    for (const char* strName : {"btnRestore", "btnClose"}) {
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(button(dlg, strName));
        QCOMPARE(pAccessible->text(QAccessible::Name), button(dlg, strName)->text());
    }
}

// Each row stores one setting and leaves the other four at their defaults. Position is in slider
// units and the last five columns are what the signal carries: hundredths for contrast, brightness
// and saturation, tenths for gamma, so 150 becomes 1.5 and gamma 10 becomes 1.0.
void TestAdjustDialog::openingAppliesStoredValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("contrast");
    QTest::addColumn<float>("brightness");
    QTest::addColumn<int>("hue");
    QTest::addColumn<float>("saturation");
    QTest::addColumn<float>("gamma");

    // clang-format off
    QTest::newRow("nothing stored")   << "hue"        << QVariant()      << "hueSlider"        << 0   << 1.0f << 1.0f << 360 << 1.0f << 1.0f;
    QTest::newRow("brightness 150")   << "brightness" << QVariant(150.0f) << "brightnessSlider" << 150 << 1.0f << 1.5f << 360 << 1.0f << 1.0f;
    // The signal carries hue as 1 to 360: zero and negative angles get 360 added, so -1 becomes
    // 359, 0 becomes 360 and -180 becomes 180. Positive angles such as 90 stay as they are.
    QTest::newRow("hue -1")           << "hue"        << QVariant(-1.0f)  << "hueSlider"        << -1  << 1.0f << 1.0f << 359 << 1.0f << 1.0f;
    QTest::newRow("hue 90")           << "hue"        << QVariant(90.0f)  << "hueSlider"        << 90  << 1.0f << 1.0f << 90  << 1.0f << 1.0f;
    QTest::newRow("hue -180")         << "hue"        << QVariant(-180.0f) << "hueSlider"       << -180 << 1.0f << 1.0f << 180 << 1.0f << 1.0f;
    // The fraction is dropped, not rounded, so 45.9 gives 45.
    QTest::newRow("hue 45.9 cut")     << "hue"        << QVariant(45.9f)  << "hueSlider"        << 45  << 1.0f << 1.0f << 45  << 1.0f << 1.0f;
    QTest::newRow("contrast 50")      << "contrast"   << QVariant(50.0f)  << "contrastSlider"   << 50  << 0.5f << 1.0f << 360 << 1.0f << 1.0f;
    QTest::newRow("saturation 300")   << "saturation" << QVariant(300.0f) << "saturationSlider" << 300 << 1.0f << 1.0f << 360 << 3.0f << 1.0f;
    // The slider range limits the stored value before it is scaled: 150 becomes 100, which is
    // gamma 10.0. In the next row -20 becomes 0 in the same way.
    QTest::newRow("gamma 150 clamps") << "gamma"      << QVariant(150.0f) << "gammaSlider"      << 100 << 1.0f << 1.0f << 360 << 1.0f << 10.0f;
    QTest::newRow("brightness -20")   << "brightness" << QVariant(-20.0f) << "brightnessSlider" << 0   << 1.0f << 0.0f << 360 << 1.0f << 1.0f;
    // Text that is no number falls back to the default of 100. Taking it as 0 would give a picture
    // without contrast.
    QTest::newRow("not a number")     << "contrast"   << QVariant(QStringLiteral("bright")) << "contrastSlider" << 100 << 1.0f << 1.0f << 360 << 1.0f << 1.0f;
    // clang-format on
}

void TestAdjustDialog::openingAppliesStoredValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, sliderName);
    QFETCH(int, position);
    QFETCH(float, contrast);
    QFETCH(float, brightness);
    QFETCH(int, hue);
    QFETCH(float, saturation);
    QFETCH(float, gamma);

    NySettings::instance()->setApplicationParam(key, value);
    AdjustDialog dlg;
    // The spy must exist before setPlayer(), because the signal is sent during that call.
    QSignalSpy spyApplied(&dlg, SIGNAL(adjustApplied(float, float, int, float, float)));
    QVERIFY(dlg.setPlayer(m_pPlayer.get()));
    QCOMPARE(slider(dlg, qPrintable(sliderName))->value(), position);
    QVERIFY(!spyApplied.isEmpty());
    const Applied applied = lastApplied(spyApplied);
    QCOMPARE(applied.fContrast, contrast);
    QCOMPARE(applied.fBrightness, brightness);
    QCOMPARE(applied.nHue, hue);
    QCOMPARE(applied.fSaturation, saturation);
    QCOMPARE(applied.fGamma, gamma);

    // The engine holds them (its hue is the signed angle).
    QCOMPARE(engineValue(libvlc_adjust_Contrast), contrast);
    QCOMPARE(engineValue(libvlc_adjust_Brightness), brightness);
    // Turns the signal's hue back into a signed angle: 359 gives -1 and 360 gives 0. 180 is not
    // above the limit and stays, so a stored -180 reaches the engine as +180.
    QCOMPARE(engineValue(libvlc_adjust_Hue), float(hue > 180 ? hue - 360 : hue));
    QCOMPARE(engineValue(libvlc_adjust_Saturation), saturation);
    QCOMPARE(engineValue(libvlc_adjust_Gamma), gamma);
}

void TestAdjustDialog::sliderMovesApplyAtOnce()
{
    AdjustDialog dlg;
    QVERIFY(dlg.setPlayer(m_pPlayer.get()));
    // Created after setPlayer() so that the signals of the opening are not counted and each move
    // below adds exactly one.
    QSignalSpy spyApplied(&dlg, SIGNAL(adjustApplied(float, float, int, float, float)));

    slider(dlg, "hueSlider")->setValue(-1);
    QCOMPARE(spyApplied.count(), 1);
    QCOMPARE(lastApplied(spyApplied).nHue, 359);
    QCOMPARE(engineValue(libvlc_adjust_Hue), -1.0f);

    // The other values travel along unchanged.
    slider(dlg, "saturationSlider")->setValue(250);
    QCOMPARE(spyApplied.count(), 2);
    const Applied applied = lastApplied(spyApplied);
    QCOMPARE(applied.nHue, 359);
    QCOMPARE(applied.fSaturation, 2.5f);
    QCOMPARE(applied.fBrightness, 1.0f);
    QCOMPARE(engineValue(libvlc_adjust_Saturation), 2.5f);

    // A user drag lands the same way.
    NyPlaySeekingBar* pGamma = slider(dlg, "gammaSlider");
    // Goes through the slider's action handling instead of setValue(). One step takes gamma from
    // 10 to 11, which is 1.1.
    pGamma->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(lastApplied(spyApplied).fGamma, 1.1f);
}

void TestAdjustDialog::onlyCloseStores_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stores");

    QTest::newRow("close button") << "close button" << true;
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("window closed") << "window closed" << false;
}

void TestAdjustDialog::onlyCloseStores()
{
    QFETCH(QString, how);
    QFETCH(bool, stores);

    AdjustDialog dlg;
    QVERIFY(dlg.setPlayer(m_pPlayer.get()));
    dlg.show();
    // The click and the key press below need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    slider(dlg, "brightnessSlider")->setValue(130);
    slider(dlg, "hueSlider")->setValue(-40);
    if (how == QLatin1String("close button"))
        QTest::mouseClick(button(dlg, "btnClose"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else
        dlg.close();
    QVERIFY(!dlg.isVisible());
    // Even the Close button ends with Rejected, so a caller cannot learn from the result whether
    // anything was stored.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));

    // The picture stays as adjusted in every case.
    QCOMPARE(engineValue(libvlc_adjust_Brightness), 1.3f);
    if (stores) {
        // Slider positions are stored, not engine values: 130 and not 1.3. All five are written,
        // also the three that were not moved.
        QCOMPARE(stored("brightness").toFloat(), 130.0f);
        QCOMPARE(stored("hue").toFloat(), -40.0f);
        QCOMPARE(stored("gamma").toFloat(), 10.0f);
        QCOMPARE(stored("contrast").toFloat(), 100.0f);
        QCOMPARE(stored("saturation").toFloat(), 100.0f);
    } else {
        for (const char* strKey : kKeys)
            QVERIFY2(!stored(strKey).isValid(), strKey);
    }

    // The next opening brings back what was stored, not what was shown.
    AdjustDialog next;
    // The engine still holds 1.3 from the first dialog. Without stored values, setPlayer() must
    // put it back to 1.0.
    QVERIFY(next.setPlayer(m_pPlayer.get()));
    QCOMPARE(slider(next, "brightnessSlider")->value(), stores ? 130 : 100);
    QCOMPARE(engineValue(libvlc_adjust_Brightness), stores ? 1.3f : 1.0f);
}

void TestAdjustDialog::resetThenClose()
{
    // Both values differ from the defaults, so the case can tell a reset to the defaults from a
    // return to what was stored.
    NySettings::instance()->setApplicationParam(QStringLiteral("contrast"), 180.0f);
    NySettings::instance()->setApplicationParam(QStringLiteral("gamma"), 35.0f);
    AdjustDialog dlg;
    QVERIFY(dlg.setPlayer(m_pPlayer.get()));
    slider(dlg, "hueSlider")->setValue(120);
    QCOMPARE(engineValue(libvlc_adjust_Contrast), 1.8f);

    QTest::mouseClick(button(dlg, "btnRestore"), Qt::LeftButton);
    QCOMPARE(slider(dlg, "hueSlider")->value(), 0);
    QCOMPARE(slider(dlg, "contrastSlider")->value(), 100);
    QCOMPARE(slider(dlg, "gammaSlider")->value(), 10);
    QCOMPARE(engineValue(libvlc_adjust_Contrast), 1.0f);
    QCOMPARE(engineValue(libvlc_adjust_Gamma), 1.0f);
    QCOMPARE(engineValue(libvlc_adjust_Hue), 0.0f);

    QTest::mouseClick(button(dlg, "btnClose"), Qt::LeftButton);
    // Closing after a reset writes the defaults as real entries. The 180 and 35 from the start are
    // replaced, not removed.
    const QList<QPair<const char*, float>> listStored = {{"gamma", 10.0f},
                                                         {"hue", 0.0f},
                                                         {"brightness", 100.0f},
                                                         {"contrast", 100.0f},
                                                         {"saturation", 100.0f}};
    for (const auto& entry : listStored) {
        QVERIFY2(stored(entry.first).isValid(), entry.first);
        QCOMPARE(stored(entry.first).toFloat(), entry.second);
    }
}

void TestAdjustDialog::withoutPlayer()
{
    AdjustDialog dlg;
    QSignalSpy spyApplied(&dlg, SIGNAL(adjustApplied(float, float, int, float, float)));
    QVERIFY(!dlg.setPlayer(nullptr));
    slider(dlg, "brightnessSlider")->setValue(160);
    // The order matters for the values stored at the end: Reset takes brightness from 160 back to
    // 100, and contrast moves to 70 only afterwards. Both work on the sliders without an engine.
    QTest::mouseClick(button(dlg, "btnRestore"), Qt::LeftButton);
    slider(dlg, "contrastSlider")->setValue(70);
    QCOMPARE(spyApplied.count(), 0);
    // The shared player was never given to this dialog, so it must still have the value that
    // init() set.
    QCOMPARE(engineValue(libvlc_adjust_Contrast), 1.0f);

    // Close still stores and closes.
    dlg.show();
    QTest::mouseClick(button(dlg, "btnClose"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(stored("contrast").toFloat(), 70.0f);
    QCOMPARE(stored("brightness").toFloat(), 100.0f);
}

RH_TEST_MAIN(TestAdjustDialog)
#include "tst_adjustdialog.moc"
