#include "Framework.h"

#include <QFrame>

// Built into the widget library: the frame core needs no widget module.
void Framework::customStyleNoEtchWin8(QWidget* pWidget)
{
    if (auto* pFrame = qobject_cast<QFrame*>(pWidget)) {
        pFrame->setFrameShape(QFrame::NoFrame);
        pFrame->setFrameShadow(QFrame::Plain);
        pFrame->setLineWidth(0);
    }
}
