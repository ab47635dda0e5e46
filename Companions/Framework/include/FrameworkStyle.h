#pragma once

class QWidget;

// Looks the frame gives to widgets (in the widget library Framework).
class FrameworkStyle
{
public:
    // Removes the etched frame look from a dialog's client frame.
    static void customStyleNoEtchWin8(QWidget* pWidget);
};
