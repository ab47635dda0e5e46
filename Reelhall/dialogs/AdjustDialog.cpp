#include "AdjustDialog.h"

#include "FrameworkStyle.h"
#include "NySettings.h"
#include "engine/QVlcPlayer.h"
#include "ui_AdjustDialog.h"

#include <QEvent>

namespace {

const char* const kHueKey = "hue";
const char* const kBrightnessKey = "brightness";
const char* const kContrastKey = "contrast";
const char* const kSaturationKey = "saturation";
const char* const kGammaKey = "gamma";

float storedValue(const char* strKey, float fDefault)
{
    bool bOk = false;
    const float fValue =
        NySettings::instance()->applicationParam(QLatin1String(strKey), fDefault).toFloat(&bOk);
    return bOk ? fValue : fDefault;
}

} // namespace

AdjustDialog::AdjustDialog(QWidget* pParent) : NyDialogBase(pParent), m_pUi(new Ui::AdjustDialog)
{
    m_pUi->setupUi(this);
    FrameworkStyle::customStyleNoEtchWin8(m_pUi->nyDialogExClient);
    connect(m_pUi->hueSlider, &NyPlaySeekingBar::valueChanged, this, &AdjustDialog::onHueSlider);
    connect(m_pUi->brightnessSlider, &NyPlaySeekingBar::valueChanged, this,
            &AdjustDialog::onBrightnessSlider);
    connect(m_pUi->contrastSlider, &NyPlaySeekingBar::valueChanged, this, &AdjustDialog::onContrastSlider);
    connect(m_pUi->saturationSlider, &NyPlaySeekingBar::valueChanged, this,
            &AdjustDialog::onSaturationSlider);
    connect(m_pUi->gammaSlider, &NyPlaySeekingBar::valueChanged, this, &AdjustDialog::onGammaSlider);
    connect(m_pUi->btnClose, &QPushButton::clicked, this, &AdjustDialog::onCloseButtonChanged);
    connect(m_pUi->btnRestore, &QPushButton::clicked, this, &AdjustDialog::onRestoreButtonChanged);
    postCreateDerivedDialog(true, false, nullptr);
}

AdjustDialog::~AdjustDialog() = default;

AdjustDialog::EngineAdjust AdjustDialog::engineAdjust(int nHue, int nBrightness, int nContrast,
                                                      int nSaturation, int nGamma)
{
    EngineAdjust adjust;
    adjust.fContrast = nContrast / 100.0f;
    adjust.fBrightness = nBrightness / 100.0f;
    // The engine takes the angle 0..360: the neutral 0 is 360.
    adjust.nHue = nHue > 0 ? nHue : nHue + 360;
    adjust.fSaturation = nSaturation / 100.0f;
    adjust.fGamma = nGamma / 10.0f;
    return adjust;
}

bool AdjustDialog::setPlayer(QVlcPlayer* pPlayer)
{
    m_pPlayer = pPlayer;
    // Each slider clamps what was stored; the slots keep the clamped value.
    m_pUi->hueSlider->setValue(int(storedValue(kHueKey, 0.0f)));
    m_pUi->brightnessSlider->setValue(int(storedValue(kBrightnessKey, 100.0f)));
    m_pUi->contrastSlider->setValue(int(storedValue(kContrastKey, 100.0f)));
    m_pUi->saturationSlider->setValue(int(storedValue(kSaturationKey, 100.0f)));
    m_pUi->gammaSlider->setValue(int(storedValue(kGammaKey, 10.0f)));
    m_fHue = float(m_pUi->hueSlider->value());
    m_fBrightness = float(m_pUi->brightnessSlider->value());
    m_fContrast = float(m_pUi->contrastSlider->value());
    m_fSaturation = float(m_pUi->saturationSlider->value());
    m_fGamma = float(m_pUi->gammaSlider->value());
    return applyToEngine();
}

bool AdjustDialog::applyToEngine()
{
    if (!m_pPlayer)
        return false;
    const EngineAdjust adjust = engineAdjust(m_pUi->hueSlider->value(), m_pUi->brightnessSlider->value(),
                                             m_pUi->contrastSlider->value(), m_pUi->saturationSlider->value(),
                                             m_pUi->gammaSlider->value());
    const bool bResult = m_pPlayer->setAdjust(adjust.fContrast, adjust.fBrightness, adjust.nHue,
                                              adjust.fSaturation, adjust.fGamma);
    emit adjustApplied(adjust.fContrast, adjust.fBrightness, adjust.nHue, adjust.fSaturation, adjust.fGamma);
    return bResult;
}

// Without a player the sliders move and their values are kept, but nothing
// reaches an engine.
void AdjustDialog::onHueSlider(int nValue)
{
    m_fHue = float(nValue);
    applyToEngine();
}

void AdjustDialog::onBrightnessSlider(int nValue)
{
    m_fBrightness = float(nValue);
    applyToEngine();
}

void AdjustDialog::onContrastSlider(int nValue)
{
    m_fContrast = float(nValue);
    applyToEngine();
}

void AdjustDialog::onSaturationSlider(int nValue)
{
    m_fSaturation = float(nValue);
    applyToEngine();
}

void AdjustDialog::onGammaSlider(int nValue)
{
    m_fGamma = float(nValue);
    applyToEngine();
}

void AdjustDialog::onRestoreButtonChanged()
{
    m_pUi->gammaSlider->setValue(10);
    m_pUi->hueSlider->setValue(0);
    m_pUi->brightnessSlider->setValue(100);
    m_pUi->contrastSlider->setValue(100);
    m_pUi->saturationSlider->setValue(100);
    if (m_pPlayer)
        m_pPlayer->resetAdjust();
}

void AdjustDialog::onCloseButtonChanged()
{
    {
        // One change of the settings file for the five values.
        NySettingsBatch batch;
        NySettings* pSettings = NySettings::instance();
        pSettings->setApplicationParam(QLatin1String(kGammaKey), m_fGamma);
        pSettings->setApplicationParam(QLatin1String(kHueKey), m_fHue);
        pSettings->setApplicationParam(QLatin1String(kBrightnessKey), m_fBrightness);
        pSettings->setApplicationParam(QLatin1String(kContrastKey), m_fContrast);
        pSettings->setApplicationParam(QLatin1String(kSaturationKey), m_fSaturation);
    }
    reject();
}

void AdjustDialog::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    NyDialogBase::changeEvent(pEvent);
}
