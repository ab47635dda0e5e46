// Widget looks belong to the widget library.
#include "Framework.h"

void probeStyle()
{
    Framework::customStyleNoEtchWin8(nullptr);
}
