#pragma once
#include <QList>
#include <QString>

struct RigModel
{
    int number;
    QString name; // maker and model
};

// Every rig model Hamlib knows, sorted by name.
QList<RigModel> hamlibRigModels();
