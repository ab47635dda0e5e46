/*
 * Strips the border from a QFrame; null or any other kind of widget is left alone.
 */
#include "FrameworkStyle.h"

#include <QFrame>

void FrameworkStyle::customStyleNoEtchWin8(QWidget* pWidget)
{
    if (auto* pFrame = qobject_cast<QFrame*>(pWidget)) {
        pFrame->setFrameShape(QFrame::NoFrame);
        pFrame->setFrameShadow(QFrame::Plain);
        pFrame->setLineWidth(0);
    }
}
