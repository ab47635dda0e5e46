#pragma once

#include "NyDialogBase.h"

#include <QPointer>

#include <memory>

class QVlcPlayer;

namespace Ui {
class AdjustDialog;
}

// Hue, brightness, contrast, saturation and gamma of the playing video. Every
// slider move reaches the engine at once; only Close stores the values, which
// the engine gets again the next time the dialog opens.
class AdjustDialog : public NyDialogBase
{
    Q_OBJECT
public:
    // The engine's values for one set of slider positions.
    struct EngineAdjust
    {
        float fContrast = 1.0f;
        float fBrightness = 1.0f;
        int nHue = 360;
        float fSaturation = 1.0f;
        float fGamma = 1.0f;
    };

    explicit AdjustDialog(QWidget* pParent = nullptr);
    ~AdjustDialog() override;

    // Binds the player, shows the stored values (clamped by the sliders) and
    // applies them; the engine call's result.
    bool setPlayer(QVlcPlayer* pPlayer);

    static EngineAdjust engineAdjust(int nHue, int nBrightness, int nContrast, int nSaturation, int nGamma);

signals:
    // The values just handed to the engine.
    void adjustApplied(float fContrast, float fBrightness, int nHue, float fSaturation, float fGamma);

private slots:
    void onHueSlider(int nValue);
    void onBrightnessSlider(int nValue);
    void onContrastSlider(int nValue);
    void onSaturationSlider(int nValue);
    void onGammaSlider(int nValue);
    void onRestoreButtonChanged();
    void onCloseButtonChanged();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    bool applyToEngine();

    std::unique_ptr<Ui::AdjustDialog> m_pUi;
    QPointer<QVlcPlayer> m_pPlayer;
    float m_fHue = 0.0f;
    float m_fBrightness = 100.0f;
    float m_fContrast = 100.0f;
    float m_fSaturation = 100.0f;
    float m_fGamma = 10.0f;
};
