#include "radio/omnirig/rig_setup_dialog.h"

#include "platform/guard.h"
#include "platform/settings.h"
#include "radio/omnirig/rig_models.h"
#include "radio/omnirig/rig_target.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RigSetupDialog::RigSetupDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle("Configurar CAT");
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Model = new QComboBox(this);
    for (const RigModel &m : hamlibRigModels())
        Model->addItem(QStringLiteral("%1 (%2)").arg(m.name).arg(m.number), m.number);
    Port = new QLineEdit(this);
    Port->setToolTip("Para el modelo 2 (rigctld) servidor:puerto; para los demás, el puerto serie");
    Speed = new QComboBox(this);
    Speed->setEditable(true);
    Speed->addItems({"", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    Speed->setValidator(new QIntValidator(1, 10000000, Speed));
    form->addRow("Modelo:", Model);
    form->addRow("Puerto:", Port);
    form->addRow("Velocidad:", Speed);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    Aceptar = buttons->addButton("Aceptar", QDialogButtonBox::AcceptRole);
    Cancelar = buttons->addButton("Cancelar", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    onEvent(Aceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    onEvent(Cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void RigSetupDialog::load()
{
    const RigTarget t = rigTargetFromSettings(readSetting);
    int index = Model->findData(t.model);
    if (index < 0) {
        Model->addItem(QStringLiteral("(%1)").arg(t.model), t.model);
        index = Model->count() - 1;
    }
    Model->setCurrentIndex(index);
    Port->setText(t.port);
    Speed->setCurrentText(t.speed);
}

void RigSetupDialog::AceptarClick()
{
    writeSetting("RigModel", QString::number(Model->currentData().toInt()));
    writeSetting("RigPort", Port->text().trimmed());
    writeSetting("RigSpeed", Speed->currentText().trimmed());
    accept();
}
