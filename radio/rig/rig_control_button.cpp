#include "app/main_window.h"

#include "platform/radio_group.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_panel.h"

#include <QPushButton>

void TForm1::ControlTransceptorClick()
{
    if (Form12->RadioGroup1->ItemIndex() != 2)
        return;
    Form13->show();
    Form13->conecta->setChecked(true);
    Form13->conectaClick();
}
