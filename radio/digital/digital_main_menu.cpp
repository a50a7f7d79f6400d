/*
 * Opens the digital-mode window from the main menu, or brings it forward if it is already showing.
 * Showing it clears esmgm and switches the modem on as if ON Digi were pressed.
 */
#include "app/main_window.h"

#include "radio/digital/digital_window.h"

#include <QPushButton>

void TForm1::ModosDigitalesClick()
{
    if (!Form11)
        return;
    if (Form11->isVisible()) {
        Form11->raise();
        Form11->activateWindow();
        return;
    }
    Form11->show();
    esmgm = 0;
    Form11->BtnActive->setChecked(true);
    Form11->BtnActiveClick();
}
